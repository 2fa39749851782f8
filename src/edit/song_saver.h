#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>

#include "edit/edit_fields.h"

class SongTable;

// Why a save changed nothing.
enum class SaveRefusal {
  None,
  EmptyLength,    // the length field is empty
  BadLength,      // the length is not a number or lies beyond the integer range
  BadTrack,       // the track is not a number or lies beyond the integer range
  NoSuchSong,     // no row has that skladba_id (any more)
  DatabaseError,  // the statement failed; SaveResult::detail holds the engine's text
};

struct SaveResult {
  SaveRefusal refusal = SaveRefusal::None;
  QString detail;
  int code = 0;  // SQLite's primary result code of a DatabaseError
  bool saved() const { return refusal == SaveRefusal::None; }
};

// The song's values as texts for the edit window, read from the table by skladba_id (a
// NULL gives an empty text). False when the song cannot be read.
bool ReadEditFields(SongTable& table, int id, EditFields& fields);

// Writes edited songs into one table through one prepared statement:
//   update songs set track = :u_trk, skladba = :u_skl, interpret = :u_int,
//   album = :u_alb, sekundy = :u_dlz where skladba_id = :skl_id
// A table of the older form gets its track column first. The saver belongs to the
// caller's scope and must go before the table; it opens no transaction of its own.
class SongSaver {
 public:
  explicit SongSaver(SongTable& table);
  SongSaver(const SongSaver&) = delete;
  SongSaver& operator=(const SongSaver&) = delete;

  // Fills the defaults into `fields` (visible to the caller whatever follows), then
  // writes title, artist and album as they stand, the track and the length as integers.
  // A refusal changes nothing in the table.
  SaveResult save(int id, EditFields& fields);
  // As save(), but writes only the columns whose value differs from `stored` (the row as
  // read just before, in the same transaction): a change that another program made to
  // the other columns meanwhile stays. Nothing to write is a save.
  SaveResult saveChanges(int id, const EditFields& stored, EditFields& fields);

 private:
  SaveResult check(EditFields& fields, qint32& track, qint32& length);
  SaveResult run(QSqlQuery& update, int id);

  SongTable& m_table;
  QSqlQuery m_update;
  QHash<int, QSqlQuery> m_partialUpdates;  // by the set of changed columns
  QString m_prepareError;
};

// One save with a statement of its own (the edit window's "Ulož").
SaveResult SaveSong(SongTable& table, int id, EditFields& fields);
