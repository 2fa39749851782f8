#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>

class SongTable;

// How large a batch grows before it commits: at most `rows` rows, and a batch older
// than `ms` commits at its next row.
struct BatchSize {
  int rows = 500;
  int ms = 2000;
};

// What a writer of many rows has done, exactly as the database file has it. Rows that
// are neither stored nor refused were not attempted.
struct BatchReport {
  int stored = 0;         // written and committed
  int refused = 0;        // refused by the database: one by one, or with their batch
  QString reason;         // SQLite's reason for the first refusal
  bool ended = false;     // the database took no more rows; the writer stopped there
  QString endReason;      // why: SQLite's text, or the file gone
  bool fileGone = false;  // the file was deleted under the writer: nothing it wrote is kept
};

// The one transaction discipline of every writer of many rows (import, conversion,
// transfer, retag). Rows go in batches, each in one BEGIN IMMEDIATE ... COMMIT, so that
// a row read inside a batch is the row the batch writes. The writer asks begin() before
// each row, runs its statement and tells rowDone() what happened, then commitIfDue().
//
// Writing ends, and every later begin() answers false, when SQLite has ended the
// transaction by itself (a trigger's RAISE(ROLLBACK), a full disk, an I/O error: the
// batch's rows are gone and count as refused), when a statement fails for the whole
// table rather than for its row (a lock that was not given within the wait, a full
// disk: the rows written before it are committed), when a commit fails, or when the
// table file has been deleted. A row that only its own content makes fail (a
// constraint, a trigger's RAISE(ABORT)) is refused and writing goes on.
class BatchedTransaction {
 public:
  explicit BatchedTransaction(SongTable& table, BatchSize size = {});
  // Commits the open batch (finish() without its report).
  ~BatchedTransaction();
  BatchedTransaction(const BatchedTransaction&) = delete;
  BatchedTransaction& operator=(const BatchedTransaction&) = delete;

  // Opens a batch when none is open. False once writing has ended: the row must not be
  // written.
  bool begin();
  // The outcome of the row's statement; `code` is SQLite's primary result code and
  // `error` its text when the row was not written. False once writing has ended.
  bool rowDone(bool written, int code = 0, const QString& error = {});
  // Commits when the batch is full or old enough. False once writing has ended.
  bool commitIfDue();
  // Commits the open batch now (before the user is asked something, at the end).
  // False once writing has ended.
  bool commit();
  // Commits, then makes sure that the file still holds what was committed: a writer
  // calls it at its end before it reports. False once writing has ended.
  bool finish();

  bool ended() const { return m_report.ended; }
  bool inBatch() const { return m_open; }
  // Written in the open batch, not committed yet.
  int pending() const { return m_pending; }
  // Stored and pending: the rows done so far, for progress.
  int done() const { return m_report.stored + m_pending; }
  const BatchReport& report() const { return m_report; }

  // Told when rows that had been written are lost with their batch: how many, and why.
  std::function<void(int rows, const QString& reason)> batchLost;

 private:
  void loseBatch(const QString& reason);
  void end(const QString& reason);
  void checkFile();
  bool execute(const char* statement, int* code, QString* error);

  SongTable& m_table;
  BatchSize m_size;
  BatchReport m_report;
  QElapsedTimer m_age;
  bool m_open = false;
  int m_pending = 0;
};
