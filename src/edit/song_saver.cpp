/*
 * Reads one song's row as texts for editing and writes edited texts back, either all five columns
 * or just the changed ones. Both ways of saving start in check(), which fills defaults and turns
 * the track and the length into integers; they then bind their values and leave it to run() to
 * execute the statement and translate the outcome into a SaveResult. The full update is prepared
 * once in the constructor, while the partial ones are prepared on first use and kept. A failure in
 * the constructor is only remembered there and comes back as a refusal when a save is tried.
 */
#include "edit/song_saver.h"

#include <QSqlError>
#include <QVariant>
#include <limits>
#include <optional>

#include "core/song_table.h"
#include "edit/edit_log.h"

namespace {

// A field as a 32-bit integer: decimal digits with an optional sign, nothing else.
std::optional<qint32> integerField(const QString& text) {
  bool ok = false;
  // Parsed as 64 bits so that the range test sees the real value: 2147483648 is read correctly,
  // exceeds the 32-bit maximum and is refused instead of being narrowed to another number.
  const qlonglong value = text.toLongLong(&ok);
  if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
    return std::nullopt;
  return qint32(value);
}

}  // namespace

bool ReadEditFields(SongTable& table, int id, EditFields& fields) {
  if (!table.isOpen()) return false;
  QSqlQuery& query = table.Query1();
  // The query belongs to the table and may still hold an earlier result, so it is finished before
  // it gets a new text. Each path after a successful prepare finishes it again, which leaves no
  // read open on the table.
  query.finish();
  // Without a track column a literal NULL takes its place, so the result keeps five columns and
  // the positions read below stay the same.
  const QString track = table.hasTrack() ? QStringLiteral("track") : QStringLiteral("NULL");
  if (!query.prepare(
          QStringLiteral("select skladba, interpret, album, %1, sekundy from songs where skladba_id = :c_id")
              .arg(track)))
    return false;
  query.bindValue(QStringLiteral(":c_id"), id);
  if (!query.exec() || !query.next()) {
    query.finish();
    return false;
  }
  fields.title = query.value(0).toString();
  fields.artist = query.value(1).toString();
  fields.album = query.value(2).toString();
  fields.track = query.value(3).toString();
  fields.length = query.value(4).toString();
  query.finish();
  return true;
}

SongSaver::SongSaver(SongTable& table) : m_table(table), m_update(table.database()) {
  // The order of these steps matters: the track column must exist before the prepare, because
  // SQLite resolves column names when it compiles a statement.
  if (!table.isOpen()) {
    m_prepareError = QStringLiteral("no song table is open");
  } else if (!table.AddTrackField()) {
    m_prepareError = QStringLiteral("the track column cannot be added");
  } else if (!m_update.prepare(
                 QStringLiteral("update songs set track = :u_trk, skladba = :u_skl, interpret = :u_int, "
                                "album = :u_alb, sekundy = :u_dlz where skladba_id = :skl_id"))) {
    m_prepareError = m_update.lastError().text();
  }
  if (!m_prepareError.isEmpty())
    qCWarning(lcEdit) << "song update not prepared on" << table.filePath() << m_prepareError;
}

// Defaults go in first, so the tests judge the filled fields. The two integers are set only when
// everything passes; a length of "12a" gives BadLength with "12a" as detail and leaves both alone.
SaveResult SongSaver::check(EditFields& fields, qint32& track, qint32& length) {
  FillDefaults(fields);
  if (fields.length.isEmpty()) return {SaveRefusal::EmptyLength, {}};
  const std::optional<qint32> lengthValue = integerField(fields.length);
  if (!lengthValue) return {SaveRefusal::BadLength, fields.length};
  const std::optional<qint32> trackValue = integerField(fields.track);
  if (!trackValue) return {SaveRefusal::BadTrack, fields.track};
  // Tested after the fields, so a mistyped number is reported first. It also holds back
  // saveChanges(), whose own statements need the same open table and track column.
  if (!m_prepareError.isEmpty()) return {SaveRefusal::DatabaseError, m_prepareError};
  track = *trackValue;
  length = *lengthValue;
  return {};
}

SaveResult SongSaver::run(QSqlQuery& update, int id) {
  if (!update.exec()) {
    // Text and code are read before finish(), which can reset the query's last error.
    const QString error = update.lastError().text();
    qCWarning(lcEdit) << "song" << id << "not saved in" << m_table.filePath() << error;
    // The low byte of an extended SQLite code is its primary code: 2067 (a unique constraint)
    // gives 19. Without a native number toInt() yields 0 and the table's last code is used.
    const int native = update.lastError().nativeErrorCode().toInt() & 0xFF;
    const int code = native != 0 ? native : m_table.lastErrorCode();
    update.finish();
    return {SaveRefusal::DatabaseError, error, code};
  }
  // Read before finish(), since an inactive query reports -1. SQLite also counts a matched row
  // whose values stay the same, so less than one means that no row has this id.
  const int affected = update.numRowsAffected();
  update.finish();
  if (affected < 1) return {SaveRefusal::NoSuchSong, QString::number(id)};
  return {};
}

SaveResult SongSaver::save(int id, EditFields& fields) {
  qint32 track = 0, length = 0;
  if (SaveResult checked = check(fields, track, length); !checked.saved()) return checked;
  // Bound by position, in the order of the placeholders: the same statement runs once
  // per song of a long command.
  m_update.bindValue(0, track);
  m_update.bindValue(1, fields.title);
  m_update.bindValue(2, fields.artist);
  m_update.bindValue(3, fields.album);
  m_update.bindValue(4, length);
  m_update.bindValue(5, id);
  return run(m_update, id);
}

SaveResult SongSaver::saveChanges(int id, const EditFields& stored, EditFields& fields) {
  qint32 track = 0, length = 0;
  if (SaveResult checked = check(fields, track, length); !checked.saved()) return checked;
  // A change is judged on the texts, but the value bound is the integer: "07" against a stored "7"
  // counts as changed and writes 7. A default that check() filled in counts as well when it
  // differs from the stored text.
  const struct {
    const char* column;
    bool changed;
    QVariant value;
  } columns[] = {
      {"track", fields.track != stored.track, track},
      {"skladba", fields.title != stored.title, fields.title},
      {"interpret", fields.artist != stored.artist, fields.artist},
      {"album", fields.album != stored.album, fields.album},
      {"sekundy", fields.length != stored.length, length},
  };
  int mask = 0;
  QStringList assignments;
  for (int i = 0; i < 5; ++i) {
    if (!columns[i].changed) continue;
    // Bit i stands for columns[i]. With title and length changed the mask is 2 + 16 = 18, the text
    // sets skladba and sekundy, and their values are bound at 0 and 1 with the id at 2.
    mask |= 1 << i;
    assignments << QStringLiteral("%1 = ?").arg(QLatin1String(columns[i].column));
  }
  if (mask == 0) return {};
  // One mask always gives the same columns in the same order, so it identifies the statement text.
  // Only a successful prepare is kept; after a failure the next save with this mask prepares
  // again.
  auto prepared = m_partialUpdates.find(mask);
  if (prepared == m_partialUpdates.end()) {
    QSqlQuery update(m_table.database());
    if (!update.prepare(QStringLiteral("update songs set %1 where skladba_id = ?")
                            .arg(assignments.join(QStringLiteral(", ")))))
      return {SaveRefusal::DatabaseError, update.lastError().text(), m_table.lastErrorCode()};
    prepared = m_partialUpdates.insert(mask, update);
  }
  // The values are bound in the same walk over the columns that built the text; changing the order
  // of one loop alone would put values into the wrong columns.
  int position = 0;
  for (const auto& column : columns) {
    if (column.changed) prepared->bindValue(position++, column.value);
  }
  prepared->bindValue(position, id);
  return run(*prepared, id);
}

// Each call checks the track column and prepares the update anew, so a loop over many songs does
// better with one SongSaver.
SaveResult SaveSong(SongTable& table, int id, EditFields& fields) {
  SongSaver saver(table);
  return saver.save(id, fields);
}
