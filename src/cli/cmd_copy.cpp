/*
 * Reads the songs of a selection from a database and copies them into one existing folder, without
 * asking anything. The arguments are checked first, then the table is opened and the drive list
 * built, because the selection needs that list before the songs are read. copySongs does the work
 * and calls back through the hooks to locate a file or to decide about an absent disk. Its summary
 * becomes the output line and the exit status.
 */
#include <QFileInfo>

#include "browse/song_grid.h"
#include "cli/cli_command.h"
#include "cli/no_dialogs.h"
#include "cli/node_arguments.h"
#include "cli/song_selection.h"
#include "cli/stop_signals.h"
#include "copy/copy_songs.h"
#include "copy/song_locator.h"
#include "core/catalogue.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "import/disk_identity.h"
#include "import/volumes.h"

namespace {

// Copies the songs of a node into a folder as "Kopíruj na disk" does. A disk that is in
// no drive cannot be asked for: it is reported and its songs are skipped.
int copySongsToFolder(CliContext& context, const QStringList& arguments) {
  const NodeArguments parsed =
      parseCommandArguments(context, arguments, {"--pattern"}, {"--keep-names", "--keep-folders"});
  if (parsed.status) return parsed.status;
  SongSelection selection = parsed.selection;
  const QString& database = parsed.database;
  // An optional keeps a missing --pattern apart from an empty one, so that each gets its own
  // message below.
  const std::optional<QString> pattern =
      parsed.has("--pattern") ? std::optional<QString>(parsed.value("--pattern")) : std::nullopt;
  const bool keepNames = parsed.flag("--keep-names");
  const bool keepFolders = parsed.flag("--keep-folders");
  const QStringList& targets = parsed.files;
  if (database.isEmpty()) return usageError(context, QStringLiteral("--database is missing"));
  // Equality holds when both were given or neither was, and exactly one of them is needed.
  if (keepNames == pattern.has_value())
    return usageError(context, QStringLiteral("give either --keep-names or --pattern"));
  if (pattern) {
    if (pattern->isEmpty()) return usageError(context, QStringLiteral("--pattern is empty"));
    // Every character is checked before the database is opened, so an unusable pattern is refused
    // before any song is copied.
    for (const QChar c : *pattern) {
      if (!isNameCharacter(c))
        return usageError(context, QStringLiteral("--pattern cannot hold %1 (nor * / : ? \\ |)").arg(c));
    }
  }
  if (targets.size() != 1) return usageError(context, QStringLiteral("give one target folder"));
  const QString target = QFileInfo(targets.first()).absoluteFilePath();
  if (!QFileInfo(target).isDir())
    return usageError(context, QStringLiteral("no such folder: %1").arg(target));

  QString file;
  const std::unique_ptr<SongTable> table = openSongTable(context, database, &file);
  if (!table) return 1;
  // The catalogue serves here only to hold the drive list and the CD drive letter; the songs come
  // from the table opened above. dialogs is declared first and so outlives it.
  NoDialogs dialogs;
  Catalogue catalogue(dialogs);
  const Volumes volumes = Volumes::load(context.settings);
  // Fills catalogue.DriveList, which the next line copies into the selection and the locate hook
  // uses again, so it must run before both.
  BuildDriveList(catalogue, volumes);
  selection.options.driveList = catalogue.DriveList;

  QString error;
  // The database node takes its text from the file found and not from the argument: with Rock.db,
  // "--database rock" still gives the node "Rock".
  const std::optional<QList<CopySong>> songs =
      readCopySongs(*table, selection.path(QFileInfo(file).completeBaseName()), selection.options, &error);
  if (!songs) {
    context.err << "sonarch-cli copy: the database refused the list of songs: " << error << "\n";
    return 1;
  }

  CopyOptions options;
  options.target = target;
  options.keepFolders = keepFolders;
  options.keepNames = keepNames;
  if (pattern) options.pattern = *pattern;

  CopyHooks hooks;
  // The drive context is built anew for each call from the catalogue and volumes, which are
  // captured by reference and must stay alive while copySongs runs.
  hooks.locate = [&](const CopySong& song) {
    return locateSong(song,
                      DriveContext{catalogue.CDDriveLetter(), catalogue.DriveList, volumeFileExists(volumes)},
                      volumes);
  };
  hooks.rebuildDrives = [] {};  // nobody changes disks here
  // Answers Ignore, with a message, only when the song has no file and its disk is absent as well.
  // If the disk is present or a file is known, the answer is Retry.
  hooks.askForDisk = [&](const CopySong& song, const SongLocation& location) {
    if (!location.file.isEmpty() || location.diskPresent) return DiskAnswer::Retry;
    context.err << "sonarch-cli copy: the disk " << song.disklab
                << " is in no drive; its songs are skipped\n";
    return DiskAnswer::Ignore;
  };
  hooks.showFile = [](const QString&) {};

  StopSignals stopSignals("sonarch-cli copy: stopped while still copying\n");
  // Presents the stop signals to copySongs as the long command it expects, so that a signal can
  // end the copying.
  SignalStoppedCommand command(stopSignals);
  const CopySummary summary = copySongs(*songs, options, hooks, command);
  for (const QString& reason : summary.reasons) context.err << "sonarch-cli copy: " << reason << "\n";
  context.out << "copied " << summary.copied << ", existing " << summary.existing << ", name clashes "
              << summary.clashes << ", missing " << summary.missing << ", failed " << summary.failed << "\n";
  // Tested ahead of the counts, so an interrupted run answers with the signal's status even if
  // some songs also failed.
  if (stopSignals.raised()) {
    context.err << "sonarch-cli copy: interrupted; every file copied is complete\n";
    return stopSignals.exitStatus();
  }
  // Files already there are no failure: "copied 0, existing 12" with the other counts at 0 answers
  // 0, while a single name clash answers 1.
  return summary.missing > 0 || summary.failed > 0 || summary.clashes > 0 ? 1 : 0;
}

const CliCommand command("copy",
                         "copy --database NAME [--node KIND=TEXT]... [--artist P] [--title P] [--album P] "
                         "(--keep-names | --pattern P) [--keep-folders] TARGET"
                         "   copy the songs of a node into the folder TARGET disk by disk, never replacing a "
                         "file; P takes %1 artist, %2 title, %3 album, %4 track, %% a percent sign",
                         copySongsToFolder);

}  // namespace
