/*
 * Builds playlist entries from rows of the song table and looks up lengths for paths. The two
 * readers of entries share one column list and pass each row through rowEntry and songEntry, where
 * the drive is resolved and a song without a file is either dropped or given the CD drive's
 * letter. Dropped songs are counted, and a database error ends the reading but keeps the entries
 * read so far.
 */
#include "playback/playlist_songs.h"

#include "browse/sqlite_rows.h"
#include "browse/statement.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "playback/playback_log.h"

namespace {

const QString kSongColumns = QStringLiteral(
    "select skladba_id, serial, disklab, skladba, interpret, album, sekundy, subor from songs d");
// The positions of the columns in kSongColumns; a change to the order there must be made here too.
enum Column { Id, Serial, Disklab, Skladba, Interpret, Album, Sekundy, Subor };

// Ids per statement when reading marked songs.
constexpr int kIdsPerStatement = 500;

std::optional<TPlaylistEntry> rowEntry(const SqliteRows& rows, const PlaylistSongRules& rules) {
  const QString resolved = ResolveDrive(rows.text(Subor), rows.text(Serial), rules.drives);
  return songEntry(rows.text(Interpret), rows.text(Skladba), resolved, rows.text(Sekundy), rules);
}

}  // namespace

// A path that starts with "?" had no drive holding its file. With onlyExistFiles the song is
// dropped; otherwise only that first character changes, so with CD drive E "?:\Rock\a.mp3" becomes
// "E:\Rock\a.mp3".
std::optional<TPlaylistEntry> songEntry(const QString& interpret, const QString& skladba,
                                        const QString& resolvedPath, const QString& sekundy,
                                        const PlaylistSongRules& rules) {
  TPlaylistEntry entry;
  entry.Title = TitleOnOneLine(interpret + QStringLiteral(" - ") + skladba);
  entry.Path = resolvedPath;
  entry.Seconds = sekundy;
  if (resolvedPath.startsWith(QLatin1Char('?'))) {
    if (rules.onlyExistFiles) return std::nullopt;
    // Without a CD drive the path keeps "?": it plays once its disk is mapped.
    if (!rules.drives.cdDriveLetter.isNull() && !entry.Path.isEmpty())
      entry.Path[0] = rules.drives.cdDriveLetter;
  }
  return entry;
}

PlaylistSongs ReadNodeSongs(SongTable& table, const NodePath& node, const FilterOptions& options,
                            const QString& sortClause, const PlaylistSongRules& rules, LongCommand* command) {
  PlaylistSongs result;
  Statement statement(kSongColumns);
  AddNodeFilter(node, options, statement);
  if (!sortClause.isEmpty()) statement.addLine(sortClause);
  SqliteRows rows(table.database(), statement);
  while (rows.next()) {
    if (std::optional<TPlaylistEntry> entry = rowEntry(rows, rules)) {
      result.entries << *entry;
      // Tested only after an entry was added, so skipped rows do not repeat a report. An abort is
      // noticed only here, which means up to ten more entries may be read first.
      if (command && result.entries.size() % 10 == 0) {
        command->reportProgress(int(result.entries.size()));
        if (command->aborted()) {
          result.stopped = true;
          break;
        }
      }
    } else {
      ++result.skipped;
    }
  }
  if (!rows.ok()) {
    result.error = rows.error();
    qCWarning(lcPlayback) << "songs of the node not read:" << result.error;
  }
  return result;
}

PlaylistSongs ReadMarkedSongs(SongTable& table, const QList<int>& ids, const PlaylistSongRules& rules) {
  PlaylistSongs result;
  // Read by groups of ids, then put in the order asked.
  QHash<int, std::optional<TPlaylistEntry>> found;
  // 1200 ids make three statements, of 500, 500 and 200 ids. An error ends the loop before the
  // next group.
  for (qsizetype from = 0; from < ids.size() && result.error.isEmpty(); from += kIdsPerStatement) {
    QStringList numbers;
    for (qsizetype at = from; at < qMin(ids.size(), from + kIdsPerStatement); ++at)
      numbers << QString::number(ids.at(at));
    Statement statement(kSongColumns);
    statement.addLine(QStringLiteral(" where skladba_id in (%1)").arg(numbers.join(QLatin1Char(','))));
    SqliteRows rows(table.database(), statement);
    while (rows.next()) found.insert(int(rows.integer(Id)), rowEntry(rows, rules));
    if (!rows.ok()) result.error = rows.error();
  }
  // Walking the ids, not the hash, restores the order asked for, and an id given twice yields its
  // entry twice. After an error, ids that were not reached are absent from the hash and do not
  // count as skipped.
  for (const int id : ids) {
    const auto at = found.constFind(id);
    if (at == found.constEnd()) continue;  // deleted meanwhile
    if (*at)
      result.entries << **at;
    else
      ++result.skipped;
  }
  if (!result.error.isEmpty()) qCWarning(lcPlayback) << "marked songs not read:" << result.error;
  return result;
}

// The result is keyed by the paths as asked, not as stored; a path without a matching row has no
// key.
QHash<QString, QString> ReadSongLengths(SongTable& table, const QStringList& paths) {
  QHash<QString, QString> lengths;
  if (paths.isEmpty()) return lengths;
  QHash<QString, QStringList> byRest;  // path without its drive letter -> the paths asked
  // "E:\Rock\a.mp3" and "F:\Rock\a.mp3" share the key ":\Rock\a.mp3", so each key holds a list and
  // one row can answer several paths. If several rows match, the last one read wins.
  for (const QString& path : paths) byRest[path.mid(1)] << path;
  SqliteRows rows(table.database(), Statement(QStringLiteral("select subor, sekundy from songs")));
  while (rows.next()) {
    const auto at = byRest.constFind(rows.text(0).mid(1));
    if (at == byRest.constEnd()) continue;
    for (const QString& path : *at) lengths.insert(path, rows.text(1));
  }
  if (!rows.ok()) qCWarning(lcPlayback) << "song lengths not read:" << rows.error();
  return lengths;
}
