/*
 * Renames the node that the arguments lead to, or the whole database when they name no node.
 * renameNode opens the table and builds the path, whose length decides the way: a path of one
 * element goes to the renaming of the database files, a longer one to RenameLevelNode within the
 * open table. Each outcome becomes a line on the output or a refusal with status 1; a name that is
 * already in place counts as success.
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

// Returns the exit status, so a caller can report and leave in one statement.
int refuse(CliContext& context, const QString& why) {
  context.err << "sonarch-cli rename: " << why << "\n";
  return 1;
}

// The checks of a database node's new text, then the database set's own safe rename.
int renameDatabase(CliContext& context, std::unique_ptr<SongTable> opened, const QString& file,
                   const QString& newName) {
  // The old name comes from the file that was opened, not from the text typed for --database.
  const QString oldName = QFileInfo(file).completeBaseName();
  // Has to run before the table is closed below, since the check needs its text width.
  switch (CheckNodeName(NodeKind::Database, oldName, newName, opened->textWidth())) {
    case NodeNameCheck::Unchanged:
      context.out << "renamed 0\n";
      return 0;
    case NodeNameCheck::Empty:
      return refuse(context, QStringLiteral("a name cannot be empty"));
    case NodeNameCheck::TooLong:
      return refuse(context,
                    QStringLiteral("a database name has at most %1 characters").arg(kMaxDatabaseNameLength));
    default:
      break;
  }
  opened.reset();  // the files are renamed with no connection open on them
  NoDialogs dialogs;
  Catalogue catalogue(dialogs);
  // The folder and the current table tell the rename which files are meant; only the new name is
  // passed to it, so both must be set first.
  catalogue.DataFolder = context.dataFolder;
  catalogue.setCurrentTable(oldName + QStringLiteral(".db"));
  if (!SetDatabaseFileNames(catalogue, newName))
    return refuse(
        context,
        QStringLiteral("databases cannot share a name: %1 is taken or not a possible name").arg(newName));
  catalogue.setCurrentTable(QString());
  context.out << "renamed database " << oldName << " to " << newName << "\n";
  return 0;
}

// Renames the last node given (or the database itself when no node is given) as the
// tree's rename does, with its refusals and merges.
int renameNode(CliContext& context, const QStringList& arguments) {
  const NodeArguments parsed = parseNodeArguments(context, arguments, {"--to"});
  if (parsed.status) return parsed.status;
  // Only a missing --to is a usage error; an empty name is left to the name checks, which refuse
  // it with their own message.
  if (!parsed.has("--to")) return usageError(context, QStringLiteral("--to NEW is missing"));
  const QString newName = parsed.value("--to");

  QString file;
  std::unique_ptr<SongTable> opened = openSongTable(context, parsed.database, &file);
  if (!opened) return 1;
  const NodePath path = parsed.selection.path(QFileInfo(file).completeBaseName());
  // The path starts with the database itself, so one element means that no --node was given.
  if (path.size() == 1) {
    if (parsed.selection.options.searchActive)
      return usageError(
          context, QStringLiteral("a database is renamed whole: --artist, --title and --album need --node"));
    // Hands over the ownership of the table, so that renameDatabase can close it before the files
    // are renamed.
    return renameDatabase(context, std::move(opened), file, newName);
  }

  using Refusal = NodeRenameOutcome::Refusal;
  // The search patterns go along, so they narrow the songs that are renamed.
  const NodeRenameOutcome outcome = RenameLevelNode(*opened, path, newName, parsed.selection.options);
  switch (outcome.refusal) {
    case Refusal::None:
      context.out << "renamed " << outcome.renamed << "\n";
      // A merge is still a success; the extra line says that the new name was there before.
      if (outcome.merged) context.out << "merged into the existing " << newName << "\n";
      return 0;
    case Refusal::Unchanged:
      context.out << "renamed 0\n";
      return 0;
    case Refusal::Folder:
      return refuse(context, QStringLiteral("folder names cannot be renamed"));
    case Refusal::Empty:
      return refuse(context, QStringLiteral("a name cannot be empty"));
    case Refusal::TooLong:
      return refuse(context, QStringLiteral("a name has at most %1 characters here").arg(outcome.limit));
    case Refusal::DiskNameTaken:
      return refuse(context,
                    QStringLiteral("disks cannot share a name: another disk is named %1").arg(newName));
    case Refusal::Failed:
      return refuse(context, QStringLiteral("%1: nothing renamed: %2").arg(file, outcome.error));
  }
  // The cases listed all return, so this is reached only with a refusal value outside them.
  return 1;
}

const CliCommand command(
    "rename",
    "rename --database NAME [--node KIND=TEXT]... [--artist P] [--title P] [--album P] --to NEW"
    "   renames the last node given (artist, album or disk: the songs it shows; no node: the database);"
    " a name that songs there bear already merges the two, a disk name that another disk bears is refused",
    renameNode);

}  // namespace
