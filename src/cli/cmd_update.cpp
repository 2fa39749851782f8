/*
 * Brings the stored songs of one disk in line with what the disk holds now. The arguments, the
 * database and the path are checked first, so a wrong call or a damaged file ends the command
 * before UpdateDisk runs. UpdateDisk does the reading and polls the stop signals through a hook;
 * its outcome either ends the command with a message or leads on to the optional pruning, the list
 * of missing songs and the counts.
 */
#include <QDir>
#include <QFileInfo>

#include "cli/cli_arguments.h"
#include "cli/cli_command.h"
#include "cli/node_arguments.h"
#include "cli/stop_signals.h"
#include "core/song_table.h"
#include "import/disk_update.h"
#include "import/tag_code_page.h"
#include "import/volumes.h"

namespace {

// Reads a disk of the database again: new files added, files of another size read again,
// files gone listed (and removed with --prune). Prints each missing file, then the counts.
int updateDisk(CliContext& context, const QStringList& arguments) {
  // --prune is passed as a flag, so it does not swallow the argument after it: in "--prune
  // /mnt/cd" the path is still taken as a file.
  const NodeArguments parsed = parseCommandArguments(context, arguments, {}, {"--prune"});
  if (parsed.status) return parsed.status;
  if (parsed.database.isEmpty()) return usageError(context, QStringLiteral("--database NAME is missing"));
  if (parsed.files.size() != 1) return usageError(context, QStringLiteral("give one PATH"));
  // The shared parser accepts selection options for every command, so they have to be turned down
  // here; otherwise they would be ignored without a word.
  if (!parsed.selection.below.isEmpty() || parsed.selection.options.searchActive)
    return usageError(context, QStringLiteral("update takes no song selection"));

  const std::unique_ptr<SongTable> table = openSongTable(context, parsed.database);
  if (!table) return 1;
  // Rows written to a damaged file could be lost with it, and would spread the damage.
  if (const QString damage = table->damage(); !damage.isEmpty()) {
    context.err << "sonarch-cli update: " << table->filePath() << " is damaged: " << damage << "\n";
    return 1;
  }
  const Volumes volumes = Volumes::load(context.settings);
  const QString given = parsed.files.first();
  const QString path = cataloguePathArgument(given, volumes);
  // The argument as typed is printed, because the converted path is empty here.
  if (path.isEmpty()) {
    context.err << "sonarch-cli update: " << given << " lies on no drive\n";
    return 1;
  }

  StopSignals stopSignals;
  DiskUpdateHooks hooks;
  hooks.aborted = [&stopSignals] { return stopSignals.raised(); };
  DiskUpdateOptions options;
  options.callerReads = false;  // this thread only waits, so that a signal is seen at once
  const QString codePage = tagCodePageSetting(context.settings);
  if (IsTagCodePage(codePage)) options.tagCodePage = codePage;  // an unknown name keeps the default
  const DiskUpdateResult result = UpdateDisk(*table, volumes, path, hooks, options);

  switch (result.outcome) {
    case DiskUpdateOutcome::NotOnDrive:
      context.err << "sonarch-cli update: " << given << " lies on no drive\n";
      return 1;
    case DiskUpdateOutcome::DriveUnreadable:
      context.err << "sonarch-cli update: the drive " << result.drive
                  << ": is empty or cannot be read; nothing changed\n";
      return 1;
    case DiskUpdateOutcome::UnknownDisk:
      // The cast makes a negative serial print as its unsigned 32-bit pattern: -1 reads FFFFFFFF.
      // Leading zeros are not added, so 255 reads FF.
      context.err << "sonarch-cli update: the disk in drive " << result.drive << ": (serial "
                  << QString::number(quint32(result.serial), 16).toUpper()
                  << ") is not in this database; import it first\n";
      return 1;
    case DiskUpdateOutcome::FolderUnreadable:
      context.err << "sonarch-cli update: cannot read the folder " << given << "; nothing changed\n";
      return 1;
    case DiskUpdateOutcome::Done:
    // A stopped update goes on to the report as well, since its committed batches are kept and
    // their counts are worth printing.
    case DiskUpdateOutcome::Stopped:
      break;
  }

  // -1 stands for "not removed", either because pruning did not run or because it failed; 0 is a
  // pruning that found nothing to remove.
  int removed = -1;
  // Only a completed update may prune. After a stop the disk may not have been looked through to
  // the end, so the list of missing songs is no ground for deleting rows.
  if (parsed.flag("--prune") && result.outcome == DiskUpdateOutcome::Done) {
    QString error;
    removed = RemoveMissingSongs(*table, result.missing, &error);
    if (removed < 0)
      context.err << "sonarch-cli update: the missing songs were not removed: " << error << "\n";
  }
  for (const MissingSong& song : result.missing) context.out << "missing " << escapeField(song.path) << "\n";
  context.out << "added " << result.added << ", changed " << result.changed << ", unchanged "
              << result.unchanged << ", missing " << result.missing.size();
  // With --prune the field is printed even if nothing was removed, and qMax turns the -1 into 0,
  // so the line keeps its form.
  if (parsed.flag("--prune")) context.out << ", removed " << qMax(0, removed);
  context.out << "\n";
  if (result.skipped > 0) context.out << "skipped " << result.skipped << "\n";
  if (result.unreadableFolders > 0) context.out << "unreadable folders " << result.unreadableFolders << "\n";
  if (result.refused > 0) context.out << "refused " << result.refused << ": " << result.refusalReason << "\n";
  if (result.outcome == DiskUpdateOutcome::Stopped) {
    context.err << "sonarch-cli update: interrupted; every committed batch is kept\n";
    // Falls back to 1 when the update stopped without a signal, as exitStatus is meant for a
    // raised one.
    return stopSignals.raised() ? stopSignals.exitStatus() : 1;
  }
  // As the import does: a file or folder that could not be taken, or a row refused, is a failure.
  const bool failed = result.refused > 0 || result.skipped > 0 || result.unreadableFolders > 0 ||
                      (parsed.flag("--prune") && removed < 0);
  return failed ? 1 : 0;
}

const CliCommand command("update",
                         "update --database NAME [--prune] PATH   read a disk of the database again (PATH: "
                         "its root or a folder on it): add new files, read changed ones again, list the "
                         "missing ones (--prune removes them)",
                         updateDisk);

}  // namespace
