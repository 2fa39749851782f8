/*
 * Works in two directions: it writes the songs of a database node to an M3U file, or with --read
 * prints the entries that playlist files give. playlistCommand parses the arguments, loads the
 * volumes once for either way and refuses options that belong to the other one. Writing stops at
 * the first error, while reading goes on to the next file and remembers the failure in its status.
 */
#include <QDir>
#include <QFileInfo>

#include "cli/cli_command.h"
#include "cli/node_arguments.h"
#include "cli/song_selection.h"
#include "core/song_table.h"
#include "import/volumes.h"
#include "playback/m3u_file.h"
#include "playback/playlist_songs.h"
#include "settings/settings.h"

namespace {

// The drive state of this machine as the program builds it at start: a line serial "="
// letter per drive (-1 for one without a readable disk) and the first CD drive.
DriveContext machineDrives(const Volumes& volumes) {
  // A ready drive D with serial 1234 is listed as "1234=D", a drive E that is not ready as "-1=E".
  // The letter '?' means no CD drive so far, and testing for it keeps the first one found.
  DriveContext drives;
  drives.cdDriveLetter = QLatin1Char('?');
  for (const Drive& drive : volumes.drives()) {
    drives.driveList << QString::number(drive.ready ? drive.serial : -1) + QLatin1Char('=') + drive.letter;
    if (drive.type == DriveType::CdRom && drives.cdDriveLetter == QLatin1Char('?'))
      drives.cdDriveLetter = drive.letter;
  }
  drives.exists = volumeFileExists(volumes);
  return drives;
}

// playlist --read: the entries that loading each file takes, one line each.
int readPlaylists(CliContext& context, const QStringList& files, const std::unique_ptr<SongTable>& table,
                  const Volumes& volumes) {
  // Without --database the table is null and the lookup gives no lengths, so reading works with
  // the playlist alone. The table is held by reference and has to live through the loads below.
  const SongLengthLookup lengths = [&table](const QStringList& paths) {
    return table ? ReadSongLengths(*table, paths) : QHash<QString, QString>();
  };
  int status = 0;
  for (const QString& file : files) {
    const PlaylistFileRead read = LoadPlaylist(QFileInfo(file).absoluteFilePath(), volumes, lengths);
    for (const TPlaylistEntry& entry : read.entries)
      context.out << escapeField(entry.Seconds) << '\t' << escapeField(entry.Title) << '\t'
                  << escapeField(entry.Path) << '\n';
    // Puts this file's entries out before its messages, which go to the other stream.
    context.out.flush();
    if (read.outcome == PlaylistFileRead::Outcome::Unreadable) {
      context.err << "sonarch-cli playlist: cannot read " << file << ": " << read.error << "\n";
      status = 1;
    }
    // A line that cannot be resolved sets the status to 1, though the entries of the same file
    // have been printed.
    for (const QString& line : read.unresolved) {
      context.err << "sonarch-cli playlist: " << file << ": no drive holds " << line << "\n";
      status = 1;
    }
  }
  return status;
}

// playlist --database: the songs of a node, as adding the node and saving would write them.
int writeNodePlaylist(CliContext& context, const QString& database, const QString& file,
                      SongSelection selection, bool existingOnly, const Volumes& volumes) {
  QString tableFile;
  const std::unique_ptr<SongTable> table = openSongTable(context, database, &tableFile);
  if (!table) return 1;
  PlaylistSongRules rules;
  // True when the setting is absent: songs without a file are then left out.
  rules.onlyExistFiles =
      context.settings.readBool(QStringLiteral("Settings"), QStringLiteral("OnlyExistFiles"), true);
  rules.drives = machineDrives(volumes);
  // Adds a condition to the song selection itself, using the same drive list as the rules; it
  // works besides OnlyExistFiles and does not replace it. The selection is taken by value, so the
  // caller's copy stays as it was.
  if (existingOnly) {
    selection.options.onlyExistingDisks = true;
    selection.options.driveList = rules.drives.driveList;
  }
  const PlaylistSongs songs = ReadNodeSongs(*table, selection.path(QFileInfo(tableFile).completeBaseName()),
                                            selection.options, QString(), rules);
  if (!songs.error.isEmpty()) {
    context.err << "sonarch-cli playlist: the database refused the songs: " << songs.error << "\n";
    return 1;
  }
  // Returns before anything is saved, so an output file that already exists is not replaced by an
  // empty playlist.
  if (songs.entries.isEmpty()) {
    context.err << "sonarch-cli playlist: no songs to write (" << songs.skipped << " without a file)\n";
    return 1;
  }
  QString error;
  if (!SavePlaylist(songs.entries, QFileInfo(file).absoluteFilePath(), volumes, &error)) {
    context.err << "sonarch-cli playlist: cannot write " << file << ": " << error << "\n";
    return 1;
  }
  // Skipped songs are only mentioned and leave the status alone; paths that the format cannot
  // hold, reported next, make it 1 although the playlist has been written.
  if (songs.skipped > 0)
    context.err << "sonarch-cli playlist: " << songs.skipped
                << " songs left out: their files are in no drive\n";
  const QStringList left = PathsPlaylistCannotHold(songs.entries, volumes);
  for (const QString& path : left)
    context.err << "sonarch-cli playlist: left out, a line break in its path: " << escapeField(path) << "\n";
  return left.isEmpty() ? 0 : 1;
}

// Chooses between reading and writing. The volumes are needed by both, to match paths with drives.
int playlistCommand(CliContext& context, const QStringList& arguments) {
  const NodeArguments parsed = parseCommandArguments(context, arguments, {}, {"--read", "--existing-only"});
  if (parsed.status) return parsed.status;
  SongSelection selection = parsed.selection;
  const QString& database = parsed.database;
  const bool read = parsed.flag("--read");
  const bool existingOnly = parsed.flag("--existing-only");
  const QStringList& files = parsed.files;

  const Volumes volumes = Volumes::load(context.settings);
  if (read) {
    if (files.isEmpty())
      return usageError(context, QStringLiteral("--read needs at least one playlist file"));
    // below and searchActive show that a node or a search pattern was given; either has meaning
    // only when writing.
    if (existingOnly || !selection.below.isEmpty() || selection.options.searchActive)
      return usageError(context, QStringLiteral("--read takes no song selection"));
    std::unique_ptr<SongTable> table;
    // The table is optional here: no name leaves it null, but a name that cannot be opened ends
    // the command.
    if (!database.isEmpty() && !(table = openSongTable(context, database))) return 1;
    return readPlaylists(context, files, table, volumes);
  }
  if (database.isEmpty()) return usageError(context, QStringLiteral("--database is missing"));
  if (files.size() != 1) return usageError(context, QStringLiteral("give one output file"));
  return writeNodePlaylist(context, database, files.first(), selection, existingOnly, volumes);
}

const CliCommand command(
    "playlist",
    "playlist --database NAME [--node KIND=TEXT]... [--artist P] [--title P] [--album P] "
    "[--existing-only] OUT.m3u | playlist --read [--database NAME] FILE.m3u..."
    "   writes the songs of a node as an M3U playlist (only songs whose file is in a "
    "drive unless OnlyExistFiles=0); or prints the entries each playlist file gives, one "
    "line each: seconds, title, path (lengths missing from the file come from --database)",
    playlistCommand);

}  // namespace
