#pragma once

#include <QElapsedTimer>
#include <QString>
#include <atomic>

struct sqlite3;
class SongTable;

// A second connection to a song table's file, for work on another thread while the
// window thread keeps the table's own connection: reading a song list, filling sort
// keys, deleting many songs. It knows the functions that our statements use
// (sonarch_sort_key(), the Unicode upper()), waits for another program's lock as the
// table's connection does, and can be stopped from any thread: stop() interrupts the
// running statement and gives up a wait for a lock.
//
// One thread at a time: the working thread while it works, the window thread after.
class SideConnection {
 public:
  explicit SideConnection(const QString& filePath);
  // To the table's file, with the table's scratch database attached as on its own
  // connection.
  explicit SideConnection(SongTable& table);
  ~SideConnection();
  SideConnection(const SideConnection&) = delete;
  SideConnection& operator=(const SideConnection&) = delete;

  bool isOpen() const { return m_db != nullptr; }
  const QString& error() const { return m_error; }
  sqlite3* handle() const { return m_db; }

  void stop();
  bool stopped() const { return m_stopped; }

 private:
  static int onBusy(void* connection, int count);

  sqlite3* m_db = nullptr;
  QString m_error;
  std::atomic<bool> m_stopped{false};
  QElapsedTimer m_busySince;
};

// False when only the table's own connection sees what `statementText` reads: its
// temporary tables (named "temp.…"), or what it has written in a transaction still open.
bool sideConnectionSees(SongTable& table, const QString& statementText);
