/*
 * Deletes either the songs below a node or a whole database; the length of the node path decides
 * which. Both ways start by opening the table, which proves that the database exists and gives its
 * exact name. For a whole database the table is closed again before the files go, while songs are
 * deleted through the open table.
 */
#include <QFileInfo>

#include "browse/tree_edit.h"
#include "cli/cli_command.h"
#include "cli/no_dialogs.h"
#include "cli/node_arguments.h"
#include "core/catalogue.h"
#include "core/database_set.h"
#include "core/song_table.h"

namespace {

// Deletes the songs that a node shows, or the whole database when no node is given, as
// the tree's "Vymaž označené" does.
int deleteNode(CliContext& context, const QStringList& arguments) {
  const NodeArguments parsed = parseNodeArguments(context, arguments, {});
  if (parsed.status) return parsed.status;

  QString file;
  std::unique_ptr<SongTable> opened = openSongTable(context, parsed.database, &file);
  if (!opened) return 1;
  const QString name = QFileInfo(file).completeBaseName();
  const NodePath path = parsed.selection.path(name);
  // The path begins with the database node, so a length of 1 means that no --node was given. A
  // search pattern is then refused, since it would suggest that only matching songs go.
  if (path.size() == 1) {
    if (parsed.selection.options.searchActive)
      return usageError(
          context, QStringLiteral("a database is deleted whole: --artist, --title and --album need --node"));
    // Closes the table first, so that this command does not hold open the files it is about to
    // delete.
    opened.reset();
    NoDialogs dialogs;
    Catalogue catalogue(dialogs);
    catalogue.DataFolder = context.dataFolder;
    catalogue.setCurrentTable(name + QStringLiteral(".db"));
    DeleteDatabaseFiles(catalogue);
    // Success is judged by what is left in the folder: one remaining file of the database makes
    // the command fail.
    if (!DatabaseFiles(context.dataFolder, name).isEmpty()) {
      context.err << "sonarch-cli delete: some files of " << name << " could not be deleted\n";
      return 1;
    }
    context.out << "deleted database " << name << "\n";
    return 0;
  }

  // Takes the search patterns too, so with --node and --artist the deletion is narrowed by both.
  const TreeEditResult deleted = DeleteNodeSongs(*opened, path, parsed.selection.options);
  if (!deleted) {
    context.err << "sonarch-cli delete: " << file << ": nothing deleted: " << deleted.error << "\n";
    return 1;
  }
  context.out << "deleted " << deleted.changed << "\n";
  return 0;
}

const CliCommand command("delete",
                         "delete --database NAME [--node KIND=TEXT]... [--artist P] [--title P] [--album P]"
                         "   deletes the songs that the last node given shows (no node: the whole database)",
                         deleteNode);

}  // namespace
