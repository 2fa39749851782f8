#include <QFileInfo>

#include "browse/node_filter.h"
#include "browse/sqlite_rows.h"
#include "browse/statement.h"
#include "cli/cli_command.h"
#include "core/database_set.h"
#include "core/song_table.h"

namespace {

constexpr const char* kUsage =
    "list --database NAME [--node KIND=TEXT]... [--artist P] [--title P] [--album P]";

// Prints the songs of a node, in skladba_id order, one tab-separated line each; the node
// path and search patterns select exactly what the tree and the search window would.
int listSongs(CliContext& context, const QStringList& arguments) {
  QString database;
  NodePath below;
  FilterOptions options;
  for (qsizetype at = 0; at < arguments.size(); ++at) {
    const QString& option = arguments.at(at);
    if (at + 1 >= arguments.size()) {
      context.err << "usage: sonarch-cli " << kUsage << "\n";
      return 2;
    }
    const QString value = arguments.at(++at);
    if (option == QLatin1String("--database")) {
      database = value;
    } else if (option == QLatin1String("--node")) {
      const NodeKind kind = value.size() >= 2 && value.at(1) == QLatin1Char('=')
                                ? nodeKindFromChar(value.at(0))
                                : NodeKind::None;
      if (kind == NodeKind::None || kind == NodeKind::Database) {
        context.err << "sonarch-cli list: --node takes KIND=TEXT with KIND one of I, A, L, D\n";
        return 2;
      }
      below.append({kind, value.mid(2)});
    } else if (option == QLatin1String("--artist")) {
      options.searchActive = true;
      options.search.artist = value;
    } else if (option == QLatin1String("--title")) {
      options.searchActive = true;
      options.search.title = value;
    } else if (option == QLatin1String("--album")) {
      options.searchActive = true;
      options.search.album = value;
    } else {
      context.err << "usage: sonarch-cli " << kUsage << "\n";
      return 2;
    }
  }
  if (database.isEmpty()) {
    context.err << "usage: sonarch-cli " << kUsage << "\n";
    return 2;
  }

  const DatabaseMatch match = FindDatabase(context.dataFolder, database);
  if (match.kind == DatabaseMatch::Kind::Ambiguous) {
    context.err << "sonarch-cli list: the name " << database << " is ambiguous, databases "
                << match.candidates.join(QStringLiteral(", ")) << " differ in letter case alone\n";
    return 1;
  }
  if (match.kind == DatabaseMatch::Kind::Missing) {
    context.err << "sonarch-cli list: no database named " << database << " in " << context.dataFolder << "\n";
    return 1;
  }
  const QString file = context.dataFolder + QLatin1Char('/') + match.name + QStringLiteral(".db");
  SongTable table(file);
  if (!table.open()) {
    context.err << "sonarch-cli list: " << file
                << (table.openError().isEmpty() ? QStringLiteral(" holds no song table")
                                                : QStringLiteral(": ") + table.openError())
                << "\n";
    return 1;
  }

  NodePath path{{NodeKind::Database, match.name}};
  path += below;
  const QString track = table.hasTrack() ? QStringLiteral("track") : QStringLiteral("NULL");
  Statement statement(
      QStringLiteral(
          "select skladba_id, serial, disklab, interpret, skladba, album, sekundy, velkost, %1, subor"
          " from songs d")
          .arg(track));
  AddNodeFilter(path, options, statement);
  statement.addLine(QStringLiteral(" order by skladba_id"));

  SqliteRows rows(table.database(), statement);
  while (rows.next()) {
    QStringList fields;
    for (int column = 0; column < 10; ++column) fields << escapeField(rows.text(column));
    context.out << fields.join(QLatin1Char('\t')) << '\n';
  }
  if (!rows.ok()) {
    // The rows printed so far stay printed; the list is incomplete and says so.
    context.out.flush();
    context.err << "sonarch-cli list: " << file << ": " << rows.error() << "\n";
    return 1;
  }
  return 0;
}

const CliCommand command("list",
                         "list --database NAME [--node KIND=TEXT]... [--artist P] [--title P] [--album P]"
                         "   the songs of a node, one tab-separated line each",
                         listSongs);

}  // namespace
