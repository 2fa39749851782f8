/*
 * Imports files, playlists and folders into a database, creating it when there is none.
 * importSongs reads the arguments and checks every path, then opens the table and refuses a
 * damaged one, and only then starts an ImportSession. The session reports back through hooks that
 * name a disk, ask about stopping and print what was skipped. Its counts are read after finish and
 * decide the output and the exit status.
 */
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

#include "cli/cli_command.h"
#include "cli/no_dialogs.h"
#include "cli/stop_signals.h"
#include "core/catalogue.h"
#include "core/database_set.h"
#include "core/song_table.h"
#include "import/disk_identity.h"
#include "import/import_session.h"
#include "import/tag_code_page.h"
#include "import/volumes.h"

namespace {

constexpr const char* kUsage = "import --database NAME [--disk-name NAME] [--type mp3|m3u] PATH...";

// Prints the synopsis alone, without naming the problem, and answers 2 so that a caller can return
// the result directly.
int usage(CliContext& context) {
  context.err << "usage: sonarch-cli " << kUsage << "\n";
  return 2;
}

// The table file of the database that `name` means (FindDatabase), creating the
// database when there is none; empty on failure (said on err).
QString openOrCreateDatabase(CliContext& context, const QString& name) {
  // The name returned for an existing database is the one found, which need not be spelt like the
  // argument; a new one gets the argument's spelling. Two passes suffice: the second either finds
  // the database or ends with a message.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DatabaseMatch match = FindDatabase(context.dataFolder, name);
    if (match.kind == DatabaseMatch::Kind::Found) return match.name + QStringLiteral(".db");
    if (match.kind == DatabaseMatch::Kind::Ambiguous) {
      context.err << "sonarch-cli import: the name " << name << " is ambiguous, databases "
                  << match.candidates.join(QStringLiteral(", ")) << " differ in letter case alone\n";
      return {};
    }
    QDir().mkpath(context.dataFolder);
    QString error;
    if (CreateDatabase(context.dataFolder, name, &error)) return name + QStringLiteral(".db");
    // Another command may have made it meanwhile: then it is found the second time.
    if (attempt == 1 || !DatabaseExists(context.dataFolder, name)) {
      context.err << "sonarch-cli import: cannot create the database " << name << " in " << context.dataFolder
                  << ": " << error << "\n";
      return {};
    }
  }
  // The second pass returns from inside the loop in every case; this line only gives the function
  // a result on all paths.
  return {};
}

// The text includes the subject. A value outside the list falls through to the bare subject, so
// something is still printed.
QString noticeText(ImportNotice notice, const QString& subject) {
  switch (notice) {
    case ImportNotice::BackslashInName:
      return QStringLiteral("skipped, a backslash in its name: %1").arg(subject);
    case ImportNotice::NotOnDrive:
      return QStringLiteral("skipped, on no drive: %1").arg(subject);
    case ImportNotice::NotRegularFile:
      return QStringLiteral("skipped, not a regular file: %1").arg(subject);
    case ImportNotice::NotMp3:
      return QStringLiteral("skipped, not a readable MP3 file: %1").arg(subject);
    case ImportNotice::NameNotUtf8:
      return QStringLiteral("skipped, its name is not UTF-8 and cannot be stored: %1").arg(subject);
    case ImportNotice::PlaylistUnreadable:
      return QStringLiteral("skipped, cannot read the playlist: %1").arg(subject);
    case ImportNotice::EntryNamesNothing:
      return QStringLiteral("skipped, a playlist entry names no file: %1").arg(subject);
    case ImportNotice::SongRefused:
      return QStringLiteral("refused by the database: %1").arg(subject);
    case ImportNotice::BatchRefused:
      return QStringLiteral("a batch of songs was refused by the database: %1").arg(subject);
  }
  return subject;
}

// Imports files, playlists and folders into one database, as "Načítaj skladby" does for
// marked files and "Prehľadaj adresár" for a folder. The disk-name prompt is answered by
// --disk-name; a prompt without it stops the import (exit status 2).
int importSongs(CliContext& context, const QStringList& arguments) {
  QString database;
  QString diskName;
  QString extension = QStringLiteral(".mp3");
  QStringList paths;
  bool optionsEnded = false;
  // Counts by index because an option also consumes the argument after it.
  for (qsizetype at = 0; at < arguments.size(); ++at) {
    const QString& argument = arguments.at(at);
    if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
      paths << argument;
      continue;
    }
    if (argument == QLatin1String("--")) {
      optionsEnded = true;
      continue;
    }
    // Comes before the option is recognised, so a last argument such as "--type" without a value,
    // or an unknown option there, ends in the usage. The value is taken as it stands, even when it
    // begins with two dashes.
    if (at + 1 >= arguments.size()) return usage(context);
    const QString value = arguments.at(++at);
    if (argument == QLatin1String("--database")) {
      database = value;
    } else if (argument == QLatin1String("--disk-name")) {
      diskName = value;
    } else if (argument == QLatin1String("--type")) {
      // Either type is accepted in any letter case, and the extension chosen applies to folders
      // only; files named directly are handed over without it.
      if (value.compare(QLatin1String("m3u"), Qt::CaseInsensitive) == 0) {
        extension = QStringLiteral(".m3u");
      } else if (value.compare(QLatin1String("mp3"), Qt::CaseInsensitive) != 0) {
        return usage(context);
      }
    } else {
      return usage(context);
    }
  }
  if (database.isEmpty() || paths.isEmpty()) return usage(context);
  if (!IsSafeDatabaseName(database)) {
    context.err << "sonarch-cli import: " << database << " cannot be a database name\n";
    return 2;
  }
  // All paths are checked before the database is opened or created, so a mistyped path neither
  // leaves a new empty database nor stops an import halfway.
  for (const QString& path : paths) {
    if (!QFileInfo::exists(path)) {
      context.err << "sonarch-cli import: no such file or folder: " << path << "\n";
      return 2;
    }
  }

  const QString tableFile = openOrCreateDatabase(context, database);
  if (tableFile.isEmpty()) return 1;
  NoDialogs dialogs;
  Catalogue catalogue(dialogs);
  catalogue.DataFolder = context.dataFolder;
  // The catalogue needs its folder and the current table set, in this order, before table() is
  // asked for.
  catalogue.setCurrentTable(tableFile);
  SongTable* table = catalogue.table();
  if (!table) {
    const QString error = catalogue.tableError();
    context.err << "sonarch-cli import: " << catalogue.currentTablePath()
                << (error.isEmpty() ? QStringLiteral(" holds no song table") : QStringLiteral(": ") + error)
                << "\n";
    return 1;
  }
  // Rows added to a damaged file could be lost with it, and would spread the damage.
  if (const QString damage = table->damage(); !damage.isEmpty()) {
    context.err << "sonarch-cli import: " << catalogue.currentTablePath() << " is damaged: " << damage
                << "\n";
    return 1;
  }
  const Volumes volumes = Volumes::load(context.settings);
  const QString codePage = tagCodePageSetting(context.settings);

  StopSignals stopSignals;
  ImportHooks hooks;
  // Names the disk in a drive for the session. The disk's own label is tried first, and
  // --disk-name only when that yields no name. If neither does, the reason is printed and nullopt
  // returned, which stands for the prompt that nobody can answer here.
  hooks.diskIdentity = [&](QChar letter) -> std::optional<TVolumeInfo> {
    TVolumeInfo disk = ReadVolumeInfo(volumes, letter);
    const QString label = disk.VolLabel;
    disk.VolLabel = FindDiskName(catalogue, disk.VolSerial, label);
    if (disk.VolLabel.isEmpty() && !diskName.isEmpty())
      disk.VolLabel = FindDiskName(catalogue, disk.VolSerial, diskName);
    if (!disk.VolLabel.isEmpty()) return disk;
    if (diskName.isEmpty()) {
      // The serial number -1 is tested first, because a drive that cannot be read may have no
      // label either, and "it has no label" would then mislead.
      context.err << "sonarch-cli import: the disk in drive " << letter << ": needs a disk name ("
                  << (disk.VolSerial == -1 ? QStringLiteral("the drive cannot be read")
                      : label.isEmpty()    ? QStringLiteral("it has no label")
                                           : QStringLiteral("its label %1 is another disk's").arg(label))
                  << "): give --disk-name NAME\n";
    } else {
      context.err << "sonarch-cli import: the disk name " << diskName
                  << " is another disk's in this database: give another --disk-name\n";
    }
    return std::nullopt;
  };
  hooks.aborted = [&stopSignals] { return stopSignals.raised(); };
  hooks.notice = [&context](ImportNotice notice, const QString& subject) {
    context.err << "sonarch-cli import: " << noticeText(notice, subject) << "\n";
    context.err.flush();
  };

  ImportOptions options;
  options.callerReads = false;  // this thread only waits, so that a signal is seen at once
  if (IsTagCodePage(codePage)) options.tagCodePage = codePage;  // an unknown name keeps the default
  ImportSession session(*table, volumes, hooks, options);
  // Files given one after another form one marking, as in the open dialog.
  QStringList marked;
  // Keeps the order of the command line. For "a.mp3 b.mp3 Rock c.mp3", with Rock a folder, a and b
  // are imported together when Rock is reached, then Rock itself, and c after the loop.
  for (const QString& path : paths) {
    if (QFileInfo(path).isDir()) {
      session.importMarkedFiles(marked);
      marked.clear();
      session.importFolder(path, extension);
    } else {
      marked << path;
    }
    // Without this the remaining paths would still be handed to a session that has already
    // stopped.
    if (session.stopped()) break;
  }
  if (!session.stopped()) session.importMarkedFiles(marked);
  // Called after an early stop as well, and before the report and the counts are read, so that
  // they describe the finished import.
  session.finish();
  const BatchReport& report = session.report();
  // Tested before any count is printed: nothing was kept, so an "imported" line would be wrong.
  if (report.fileGone) {
    context.err << "sonarch-cli import: " << report.endReason
                << " while the import ran; nothing of it is kept\n";
    return 1;
  }
  context.out << "imported " << session.ImportCount() << "\n";
  if (session.RefusedCount() > 0)
    context.out << "refused " << session.RefusedCount() << ": " << session.RefusalReason() << "\n";
  if (session.SkippedCount() > 0) context.out << "skipped " << session.SkippedCount() << "\n";
  // With a signal raised the block below reports instead, so one early end does not get two
  // explanations.
  if (report.ended && !stopSignals.raised()) {
    context.err << "sonarch-cli import: stopped, the database took no more songs: " << report.endReason
                << "; the songs after it were not imported\n";
    return 1;
  }
  if (stopSignals.raised()) {
    context.err << "sonarch-cli import: interrupted; every committed batch is kept\n";
    // _Exit runs no destructors, so text still held in the two streams would be lost without these
    // flushes.
    context.out.flush();
    context.err.flush();
    // A file still being read on a worker would hold the exit up; everything is committed.
    std::_Exit(stopSignals.exitStatus());
  }
  // A disk left without a name counts as wrong use and answers 2, even when songs were also
  // refused or skipped.
  if (session.identityRefused()) return 2;
  // A single refused or skipped item is enough for 1, although the other songs stay imported.
  return session.RefusedCount() > 0 || session.SkippedCount() > 0 ? 1 : 0;
}

const CliCommand command(
    "import",
    "import --database NAME [--disk-name NAME] [--type mp3|m3u] PATH...   import MP3 files, "
    "M3U playlists and folders (scanned for MP3 files, or playlists with --type m3u)",
    importSongs);

}  // namespace
