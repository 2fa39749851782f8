#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "browse/node_filter.h"
#include "browse/statement.h"
#include "cli/cli_command.h"
#include "cli/cli_selection.h"
#include "core/song_table.h"

namespace {

constexpr const char* kUsage =
    "list --database NAME [--node KIND=TEXT]... [--artist P] [--title P] [--album P]";

// Prints the songs of a node, in skladba_id order, one tab-separated line each; the node
// path and search patterns select exactly what the tree and the search window would.
int listSongs(CliContext& context, const QStringList& arguments) {
  CliSelection selection;
  for (qsizetype at = 0; at < arguments.size(); ++at) {
    const QString& option = arguments.at(at);
    if (at + 1 >= arguments.size()) {
      context.err << "usage: sonarch-cli " << kUsage << "\n";
      return 2;
    }
    QString problem;
    const CliSelection::Use use = selection.take(option, arguments.at(++at), problem);
    if (use == CliSelection::Use::Wrong) {
      context.err << "sonarch-cli list: " << problem << "\n";
      return 2;
    }
    if (use == CliSelection::Use::NotMine) {
      context.err << "usage: sonarch-cli " << kUsage << "\n";
      return 2;
    }
  }
  const QString& database = selection.database;
  if (database.isEmpty()) {
    context.err << "usage: sonarch-cli " << kUsage << "\n";
    return 2;
  }

  const QString file = findDatabase(context.dataFolder, database);
  if (file.isEmpty()) {
    context.err << "sonarch-cli list: no database named " << database << " in " << context.dataFolder << "\n";
    return 1;
  }
  SongTable table(file);
  if (!table.open()) {
    context.err << "sonarch-cli list: " << file << " holds no song table\n";
    return 1;
  }

  const NodePath path = selection.path(QFileInfo(file).completeBaseName());
  const QString track = table.hasTrack() ? QStringLiteral("track") : QStringLiteral("NULL");
  Statement statement(
      QStringLiteral(
          "select skladba_id, serial, disklab, interpret, skladba, album, sekundy, velkost, %1, subor"
          " from songs d")
          .arg(track));
  AddNodeFilter(path, selection.filter, statement);
  statement.addLine(QStringLiteral(" order by skladba_id"));

  QSqlQuery query(table.database());
  query.setForwardOnly(true);
  if (!statement.exec(query)) {
    context.err << "sonarch-cli list: " << query.lastError().text() << "\n";
    return 1;
  }
  while (query.next()) {
    QStringList fields;
    for (int column = 0; column < 10; ++column) fields << escapeField(query.value(column).toString());
    context.out << fields.join(QLatin1Char('\t')) << '\n';
  }
  return 0;
}

const CliCommand command("list",
                         "list --database NAME [--node KIND=TEXT]... [--artist P] [--title P] [--album P]"
                         "   the songs of a node, one tab-separated line each",
                         listSongs);

}  // namespace
