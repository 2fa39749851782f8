#pragma once

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/song_info.h"

struct sqlite3;

// What InsertSong did with one row: stored, or refused with SQLite's reason.
struct InsertResult {
  bool stored = false;
  QString error;  // empty when stored
  int code = 0;   // SQLite's primary result code of the refusal
  explicit operator bool() const { return stored; }
};

// The song table of one database file (data/<name>.db, table `songs`). Owns the one
// SQLite connection to that file; every query on the file (the song list, Query1,
// the work queries of long commands) runs on database(). Queries and models made on
// the connection must be gone before the SongTable is destroyed.
class SongTable {
 public:
  static constexpr int kDiskLabelWidth = 15;
  static constexpr int kTextWidth = 128;
  static constexpr int kOldTextWidth = 50;
  // How long a statement waits for a lock that another connection or program holds.
  static constexpr int kBusyTimeoutMs = 5000;
  // The wait of tables opened from now on (kBusyTimeoutMs unless changed, for tests).
  static void setBusyTimeout(int ms);
  static int busyTimeout();
  // Asked every few milliseconds while a statement of any table waits for a lock: true
  // gives the wait up at once (the statement fails as "database is locked"). Set by
  // whoever stops commands on a signal; empty: only the timeout ends a wait.
  static void setWaitStop(std::function<bool()> stop);
  // One look of a statement's wait for another connection's lock (SQLite's busy handler:
  // `count` looks so far, `since` when the first was): sleeps a step and answers whether
  // to look again, within the busy timeout and until `stopped`.
  static bool waitForLock(QElapsedTimer& since, int count, const std::function<bool()>& stopped);
  // Whether this table's statements wait for another program's lock (as they do from
  // open()) or give up at once.
  void setLockWait(bool wait);

  explicit SongTable(const QString& filePath);
  ~SongTable();
  SongTable(const SongTable&) = delete;
  SongTable& operator=(const SongTable&) = delete;

  // Creates the file with an empty song table. The table is made in a temporary file of
  // the same folder that takes its name only when complete, so the name never shows a
  // half-made file, and a name that another creator took meanwhile is left to it. False
  // when a file of that name exists already (whatever it holds: it is never touched) or
  // the file cannot be made; *error (when given) then says why.
  static bool CreateSongTable(const QString& filePath, QString* error = nullptr);

  // Stages of CreateSongTable, for tests that stop a creation half-way.
  enum class CreationStage { TemporaryFileMade, TableMade, Renamed };
  static void setCreationHook(void (*hook)(CreationStage));

  // Opens the connection and recognises the song table from its column definitions.
  // The recognition only reads (the file as immutable, then with its -wal through an
  // -shm that it never writes): the file, its -wal and its -shm stay byte for byte as
  // they were when it holds no song table (a missing file, a folder, a
  // FIFO, a file that is not SQLite or another program's database). Only then is the
  // file opened for writing. False when the file holds no song table, or when the song
  // table cannot be used: openError() then holds SQLite's reason.
  bool open();
  bool isOpen() const { return m_recognised; }
  // Why the last open() failed on a file that holds a song table (its -wal or -shm
  // cannot be made, a damaged file); empty when it simply holds none.
  const QString& openError() const { return m_openError; }
  const QString& filePath() const { return m_filePath; }

  // The table's form: text columns 128 wide, or 50 in the older form; with or without
  // the track column (AddTrackField adds it).
  int textWidth() const { return m_textWidth; }
  bool hasTrack() const { return m_hasTrack; }
  // The table has the alphabetical sort key columns (core/sort_keys.h); InsertSong fills them.
  bool hasSortKeys() const { return m_hasSortKeys; }

  QSqlDatabase database() const;
  // The work query; each use replaces what the previous use left in it.
  QSqlQuery& Query1() { return m_query1; }

  // SQLite's word on the file's structure (a quick check that reads every page): empty
  // when whole, else the first fault or the error that stopped the check.
  QString damage();

  // Adds the track column to a table of the older form. False when it cannot.
  bool AddTrackField();
  // Inserts one song; texts longer than their column are cut to the column's width.
  // A refused row is logged and answered with SQLite's reason.
  InsertResult InsertSong(const TSongInfo& song);
  // Deletes the song with this skladba_id, or every song when id is negative.
  bool DeleteSongs(int id);
  int CountSongs();

  // For filling a table in bulk: SQLite builds an index from all rows at once far faster
  // than it grows it row by row. dropIndexes() drops the song table's indexes and gives
  // the statements that make them again, for createIndexes() when the rows are in. An
  // index that a crash left missing is made again by the next open(). Both need the
  // connection free of other transactions; an index that cannot be dropped stays.
  QStringList dropIndexes();
  bool createIndexes(const QStringList& statements);

  bool transaction();
  bool commit();
  void rollback();
  // Whether a transaction is open on the connection. SQLite rolls a transaction back by
  // itself on some failures (a full disk, an I/O error): its rows are then gone.
  bool inTransaction() const;
  // SQLite's text of the connection's last failure.
  QString lastError() const;
  // SQLite's primary result code of the connection's last failure (read it at once).
  int lastErrorCode() const;
  // The SQLite connection, for the batched writers' own transactions; null while closed.
  sqlite3* handle() const;

  // Whether the table file is still where open() found it. A file deleted (or its
  // folder removed) while the table is open takes every later write with it.
  enum class FilePlace { Same, Moved, Gone };
  FilePlace filePlace() const;

  // The song list's select with the table alias d, before filter and ordering.
  static QString songListSelect();

  // A database of our own for what a command keeps between statements (the groups of
  // songs kept twice): a file in the temporary folder, attached to this connection as
  // kScratchSchema and to every side connection made for the table, so that both read
  // it. Each call makes a new, empty one in place of the last; a side connection still
  // reading the last keeps it until it lets go. False with the reason in *error.
  static constexpr const char* kScratchSchema = "sonarch_scratch";
  bool attachScratch(QString* error = nullptr);
  // Detaches and removes it; nothing when none is attached.
  void detachScratch();
  // Empty while none is attached.
  const QString& scratchPath() const { return m_scratchPath; }

 private:
  bool recognise();
  bool readForm(const QSqlDatabase& db);
  bool enableWal();
  static int onBusy(void* table, int count);

  QString m_filePath;
  quint64 m_fileDevice = 0;
  quint64 m_fileInode = 0;
  QElapsedTimer m_busySince;
  QString m_connectionName;
  QString m_openError;
  bool m_recognised = false;
  int m_textWidth = kTextWidth;
  bool m_hasTrack = true;
  bool m_hasSortKeys = false;
  QSqlQuery m_query1;
  QSqlQuery m_insert;
  QString m_scratchPath;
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
