#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include "core/song_info.h"

// The song table of one database file (data/<name>.db, table `songs`). Owns the one
// SQLite connection to that file; every query on the file (the song list, Query1,
// the work queries of long commands) runs on database(). Queries and models made on
// the connection must be gone before the SongTable is destroyed.
class SongTable {
 public:
  static constexpr int kDiskLabelWidth = 15;
  static constexpr int kTextWidth = 128;
  static constexpr int kOldTextWidth = 50;

  explicit SongTable(const QString& filePath);
  ~SongTable();
  SongTable(const SongTable&) = delete;
  SongTable& operator=(const SongTable&) = delete;

  // Creates the file with an empty song table. False when a file of that name exists
  // already (whatever it holds: it is never touched) or the file cannot be made.
  static bool CreateSongTable(const QString& filePath);

  // Opens the connection and recognises the song table from its column definitions,
  // without writing to the file. False for a missing file, a folder, a file that is not
  // SQLite or that holds no song table: such a file stays byte for byte as it was.
  bool open();
  bool isOpen() const { return m_recognised; }
  const QString& filePath() const { return m_filePath; }

  // The table's form: text columns 128 wide, or 50 in the older form; with or without
  // the track column (AddTrackField adds it).
  int textWidth() const { return m_textWidth; }
  bool hasTrack() const { return m_hasTrack; }

  QSqlDatabase database() const;
  // The work query; each use replaces what the previous use left in it.
  QSqlQuery& Query1() { return m_query1; }

  // Adds the track column to a table of the older form. False when it cannot.
  bool AddTrackField();
  // Inserts one song; texts longer than their column are cut to the column's width.
  // A failure is swallowed: the answer says whether the row went in.
  bool InsertSong(const TSongInfo& song);
  // Deletes the song with this skladba_id, or every song when id is negative.
  bool DeleteSongs(int id);
  int CountSongs();

  bool transaction();
  bool commit();
  void rollback();

  // The song list's select with the table alias d, before filter and ordering.
  static QString songListSelect();

 private:
  bool readForm();
  void enableWal();

  QString m_filePath;
  QString m_connectionName;
  bool m_recognised = false;
  int m_textWidth = kTextWidth;
  bool m_hasTrack = true;
  QSqlQuery m_query1;
  QSqlQuery m_insert;
};

// Commits at commit(), rolls back when left without it.
class ScopedTransaction {
 public:
  explicit ScopedTransaction(SongTable& table) : m_table(table), m_active(table.transaction()) {}
  ~ScopedTransaction() {
    if (m_active) m_table.rollback();
  }
  ScopedTransaction(const ScopedTransaction&) = delete;
  ScopedTransaction& operator=(const ScopedTransaction&) = delete;
  bool commit() {
    if (!m_active) return false;
    m_active = false;
    return m_table.commit();
  }

 private:
  SongTable& m_table;
  bool m_active;
};
