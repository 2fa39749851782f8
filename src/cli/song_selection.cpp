/*
 * Turns command-line options into a song selection. Each --node adds one level to a node path and
 * each search option fills one pattern; path() later puts the database node in front of those
 * levels.
 */
#include "cli/song_selection.h"

bool SongSelection::take(const QString& option, const QString& value, QString* problem) {
  if (option == QLatin1String("--node")) {
    // The text is all that follows the second character: "A=Live=1" gives "Live=1", and "A=" is
    // taken with an empty text.
    const NodeKind kind =
        value.size() >= 2 && value.at(1) == QLatin1Char('=') ? nodeKindFromChar(value.at(0)) : NodeKind::None;
    if (kind == NodeKind::None || kind == NodeKind::Database)
      *problem = QStringLiteral("--node takes KIND=TEXT with KIND one of I, A, L, D");
    else
      below.append({kind, value.mid(2)});
    // True after a wrong value too, since the option was recognised; the error shows in *problem
    // alone.
    return true;
  }
  QString* pattern = option == QLatin1String("--artist")  ? &options.search.artist
                     : option == QLatin1String("--title") ? &options.search.title
                     : option == QLatin1String("--album") ? &options.search.album
                                                          : nullptr;
  if (!pattern) return false;
  options.searchActive = true;
  *pattern = value;
  return true;
}

NodePath SongSelection::path(const QString& database) const {
  NodePath path{{NodeKind::Database, database}};
  path += below;
  return path;
}
