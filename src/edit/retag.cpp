/*
 * Applies a path template to many songs and saves the results in batches. ReadRetagSongs first
 * collects the songs, from a statement or from a list of ids; RetagSongs then reads each row
 * again, works out its new fields and hands old and new to the saver. Refused songs are gathered
 * in the outcome while the loop goes on, until the songs run out, the command is aborted or the
 * batches take no more.
 */
#include "edit/retag.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "browse/sqlite_rows.h"
#include "browse/statement.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "edit/edit_log.h"

namespace {

constexpr int kProgressStep = 250;

// Columns of RetagSelect, in order.
enum { Id, Serial, Path, Title, Artist, Album, Track, Length };

// A NULL number becomes an empty text, which keeps it distinct from a stored 0.
QString numberText(const SqliteRows& rows, int column) {
  return rows.isNull(column) ? QString() : QString::number(rows.integer(column));
}

}  // namespace

// A table without a track column yields NULL in its place, so the column positions of the enum
// hold for both kinds of table.
QString RetagSelect(const SongTable& table) {
  return QStringLiteral(
             "select skladba_id, serial, subor, skladba, interpret, album, %1, sekundy from songs d")
      .arg(table.hasTrack() ? QStringLiteral("track") : QStringLiteral("NULL"));
}

// Songs are appended to what `songs` already holds, and those read before a failure stay in it.
bool ReadRetagSongs(SongTable& table, const Statement& statement, std::vector<RetagSong>& songs,
                    QString* error) {
  SqliteRows rows(table.database(), statement);
  while (rows.next()) {
    RetagSong song;
    song.id = int(rows.integer(Id));
    song.serial = rows.isNull(Serial) ? -1 : qint32(rows.integer(Serial));
    song.path = rows.text(Path);
    song.fields = {rows.text(Title), rows.text(Artist), rows.text(Album), numberText(rows, Track),
                   numberText(rows, Length)};
    songs.push_back(std::move(song));
  }
  if (!rows.ok()) {
    qCWarning(lcEdit) << "songs to apply to not read from" << table.filePath() << rows.error();
    if (error) *error = rows.error();
    return false;
  }
  return true;
}

bool ReadRetagSongs(SongTable& table, const QList<int>& ids, std::vector<RetagSong>& songs, QString* error) {
  QSqlQuery query(table.database());
  query.setForwardOnly(true);
  if (!query.prepare(RetagSelect(table) + QStringLiteral(" where skladba_id = :m_id"))) {
    if (error) *error = query.lastError().text();
    return false;
  }
  for (const int id : ids) {
    // The statement is prepared once and run per id; its only placeholder is bound by position.
    query.bindValue(0, id);
    if (!query.exec()) {
      qCWarning(lcEdit) << "marked song" << id << "not read from" << table.filePath()
                        << query.lastError().text();
      if (error) *error = query.lastError().text();
      return false;
    }
    RetagSong song;
    song.id = id;
    if (query.next()) {
      song.serial = query.isNull(Serial) ? -1 : query.value(Serial).toInt();
      song.path = query.value(Path).toString();
      song.fields = {query.value(Title).toString(), query.value(Artist).toString(),
                     query.value(Album).toString(), query.value(Track).toString(),
                     query.value(Length).toString()};
    } else {
      song.found = false;
    }
    // Ends the read before the next id is bound, so no open result lingers on the connection.
    query.finish();
    songs.push_back(std::move(song));
  }
  return true;
}

// `next` is the index of the first song not attempted, and the count of leftovers rests on it. A
// stop before a song is tried leaves it as it is; a stop after a try raises it first. With 10
// songs, an abort before index 3 leaves 7 not attempted, while a database stop after trying index
// 3 leaves 6.
RetagOutcome RetagSongs(SongTable& table, const std::vector<RetagSong>& songs, const RetagRequest& request,
                        LongCommand& command) {
  RetagOutcome outcome;
  BatchedTransaction batches(table, request.batchSize);
  // The callback holds a reference to `outcome`, which is declared before `batches` and so
  // outlives it.
  batches.batchLost = [&outcome](int rows, const QString&) { outcome.lost += rows; };
  SongSaver saver(table);
  QSqlQuery current(table.database());
  current.setForwardOnly(true);
  const bool prepared = current.prepare(RetagSelect(table) + QStringLiteral(" where skladba_id = :r_id"));
  const EditLocks& locks = request.pattern.locks;
  size_t next = 0;
  for (; next < songs.size(); ++next) {
    if (command.aborted()) {
      outcome.aborted = true;
      break;
    }
    const RetagSong& listed = songs[next];
    if (!listed.found) {
      outcome.refused.append({listed.id, {SaveRefusal::NoSuchSong, QString::number(listed.id)}});
      continue;
    }
    if (!batches.begin()) break;
    // The row as it is now, inside the batch that writes it.
    RetagSong song = listed;
    current.bindValue(0, listed.id);
    // A failed prepare takes the same path as a failed read: the song is refused with the engine's
    // error, and the batch decides whether the loop may go on.
    if (!prepared || !current.exec()) {
      const SaveResult failed{SaveRefusal::DatabaseError, current.lastError().text(), table.lastErrorCode()};
      outcome.refused.append({listed.id, failed});
      if (!batches.rowDone(false, failed.code, failed.detail)) {
        ++next;
        break;
      }
      continue;
    }
    // The row was deleted after the list was read, so nothing is written for it.
    if (!current.next()) {
      current.finish();
      outcome.refused.append({listed.id, {SaveRefusal::NoSuchSong, QString::number(listed.id)}});
      continue;
    }
    song.serial = current.isNull(Serial) ? -1 : current.value(Serial).toInt();
    song.path = current.value(Path).toString();
    song.fields = {current.value(Title).toString(), current.value(Artist).toString(),
                   current.value(Album).toString(), current.value(Track).toString(),
                   current.value(Length).toString()};
    current.finish();

    EditFields fields = song.fields;
    // A kept text that is empty still replaces the song's own value; only an unset optional leaves
    // it. This comes before ApplyTemplate, which passes over locked fields when copying but still
    // re-cases the title, artist and album.
    if (locks.title && request.keptTitle) fields.title = *request.keptTitle;
    if (locks.artist && request.keptArtist) fields.artist = *request.keptArtist;
    if (locks.album && request.keptAlbum) fields.album = *request.keptAlbum;
    if (locks.track && request.keptTrack) fields.track = *request.keptTrack;
    ApplyTemplate(request.pattern, request.pathOf ? request.pathOf(song) : song.path, fields);
    // song.fields holds the row as just read, not as first listed, so the saver compares the new
    // texts with current values.
    const SaveResult result = saver.saveChanges(song.id, song.fields, fields);
    bool going = true;
    if (result.saved()) {
      going = batches.rowDone(true);
    } else {
      outcome.refused.append({song.id, result});
      // Other refusals concern this song alone and are not reported to the batch.
      if (result.refusal == SaveRefusal::DatabaseError)
        going = batches.rowDone(false, result.code, result.detail);
    }
    if (!going || !batches.commitIfDue()) {
      ++next;
      break;
    }
    // After a commit nothing waits on this command's lock while the progress is shown.
    if (!batches.inBatch() || (next + 1) % kProgressStep == 0)
      command.reportProgress(int(next + 1));
    else
      command.keepAlive();
  }
  // The last batch is closed before the report is read, so that `updated` takes in its rows too.
  batches.finish();
  outcome.written = batches.report();
  outcome.updated = outcome.written.stored;
  outcome.notAttempted = int(songs.size() - next);
  command.reportProgress(int(next));
  if (outcome.written.ended)
    qCWarning(lcEdit) << "applying to" << songs.size() << "songs of" << table.filePath() << "stopped after"
                      << outcome.updated << "saved:" << outcome.written.endReason;
  return outcome;
}
