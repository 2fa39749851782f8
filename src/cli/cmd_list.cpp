/*
 * Runs one select over the songs of a database and streams the rows to standard output as
 * tab-separated lines. The arguments are read first, in option and value pairs; SongSelection
 * turns them into a node path and filter options, which AddNodeFilter adds to the statement before
 * the order clause. Bad arguments end with status 2, a database that cannot be opened or read with
 * 1.
 */
#include <QFileInfo>

#include "browse/node_filter.h"
#include "browse/sqlite_rows.h"
#include "browse/statement.h"
#include "cli/cli_command.h"
#include "cli/song_selection.h"
#include "core/song_table.h"

namespace {

constexpr const char* kUsage =
    "list --database NAME [--node KIND=TEXT]... [--artist P] [--title P] [--album P]";

// Prints the songs of a node, in skladba_id order, one tab-separated line each; the node
// path and search patterns select exactly what the tree and the search window would.
int listSongs(CliContext& context, const QStringList& arguments) {
  QString database;
  SongSelection selection;
  for (qsizetype at = 0; at < arguments.size(); ++at) {
    const QString& option = arguments.at(at);
    // Every option here takes a value, so a last word standing alone is a usage error.
    if (at + 1 >= arguments.size()) {
      context.err << "usage: sonarch-cli " << kUsage << "\n";
      return 2;
    }
    const QString value = arguments.at(++at);
    if (option == QLatin1String("--database")) {
      database = value;
    } else if (QString problem; selection.take(option, value, &problem)) {
      // The selection knew the option but may still refuse its value; then problem holds the text
      // to show.
      if (!problem.isEmpty()) {
        context.err << "sonarch-cli list: " << problem << "\n";
        return 2;
      }
    } else {
      context.err << "usage: sonarch-cli " << kUsage << "\n";
      return 2;
    }
  }
  if (database.isEmpty()) {
    context.err << "usage: sonarch-cli " << kUsage << "\n";
    return 2;
  }

  QString file;
  const std::unique_ptr<SongTable> opened = openSongTable(context, database, &file);
  if (!opened) return 1;
  SongTable& table = *opened;

  const NodePath path = selection.path(QFileInfo(file).completeBaseName());
  // The select stays at ten columns for a table without a track column; that field then comes from
  // a NULL.
  const QString track = table.hasTrack() ? QStringLiteral("track") : QStringLiteral("NULL");
  Statement statement(
      QStringLiteral(
          "select skladba_id, serial, disklab, interpret, skladba, album, sekundy, velkost, %1, subor"
          " from songs d")
          .arg(track));
  AddNodeFilter(path, selection.options, statement);
  statement.addLine(QStringLiteral(" order by skladba_id"));

  SqliteRows rows(table.database(), statement);
  while (rows.next()) {
    QStringList fields;
    // The bound must equal the number of columns in the select above.
    for (int column = 0; column < 10; ++column) fields << escapeField(rows.text(column));
    context.out << fields.join(QLatin1Char('\t')) << '\n';
  }
  // The loop ends both at the last row and on an error; only ok() tells them apart.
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
