/*
 * Turns the selection options of the command line into the node path and the search filter that
 * the browsing code takes, and finds a database's table file by name. take is fed one option with
 * its value at a time and gathers the result in the struct; path is asked afterwards, since it
 * puts the database node in front of what take has collected.
 */
#include "cli/cli_selection.h"

#include <QDir>
#include <QFileInfo>

CliSelection::Use CliSelection::take(const QString& option, const QString& value, QString& problem) {
  if (option == QLatin1String("--database")) {
    database = value;
  } else if (option == QLatin1String("--node")) {
    // "A=Queen" has its equals sign at index 1, so A is looked up as the kind and mid(2) leaves
    // "Queen". "A=" passes too, with an empty text.
    const NodeKind kind =
        value.size() >= 2 && value.at(1) == QLatin1Char('=') ? nodeKindFromChar(value.at(0)) : NodeKind::None;
    // path() supplies the one database node itself, so a second one below it is refused.
    if (kind == NodeKind::None || kind == NodeKind::Database) {
      problem = QStringLiteral("--node takes KIND=TEXT with KIND one of I, A, L, D");
      return Use::Wrong;
    }
    below.append({kind, value.mid(2)});
  } else if (option == QLatin1String("--artist")) {
    filter.searchActive = true;
    filter.search.artist = value;
  } else if (option == QLatin1String("--title")) {
    filter.searchActive = true;
    filter.search.title = value;
  } else if (option == QLatin1String("--album")) {
    filter.searchActive = true;
    filter.search.album = value;
  } else {
    return Use::NotMine;
  }
  return Use::Taken;
}

NodePath CliSelection::path(const QString& databaseName) const {
  NodePath path{{NodeKind::Database, databaseName}};
  path += below;
  return path;
}

QString findDatabase(const QString& dataFolder, const QString& name) {
  const QFileInfoList files =
      QDir(dataFolder).entryInfoList({QStringLiteral("*.db")}, QDir::Files | QDir::Readable, QDir::Name);
  // completeBaseName drops only the last suffix: "a.b.db" is compared as "a.b".
  for (const QFileInfo& file : files) {
    if (file.completeBaseName().compare(name, Qt::CaseInsensitive) == 0) return file.absoluteFilePath();
  }
  return {};
}
