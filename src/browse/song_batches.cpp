/*
 * Reads song ids and changes or deletes those songs in sets, each in a transaction of its own, so
 * a refusal or a stop costs at most the set in hand. On the table's own connection, a set's ids go
 * into a temporary table and one statement changes their songs; a refused set is rolled back
 * before its songs are tried singly. The side-connection delete follows the same plan with raw
 * SQLite calls and statements prepared once. In both, the rows changed are subtracted from the ids
 * given to get the failures.
 */
#include "browse/song_batches.h"

#include <sqlite3.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "browse/browse_log.h"
#include "browse/statement.h"
#include "core/long_command.h"
#include "core/song_table.h"

namespace {

// Small enough that one batch keeps the window waiting well below 100 ms on a table of a
// million songs with all its indexes.
constexpr int kBatchSize = 2000;

bool run(QSqlQuery& query, const QString& statement, QString& error) {
  if (query.exec(statement)) return true;
  if (error.isEmpty()) error = query.lastError().text();
  return false;
}

// Runs inside the batch's transaction, so a rollback also undoes the creation of the temporary
// table; that is why each batch asks for it again. The delete empties what an earlier batch left.
bool fillBatchTable(SongTable& table, const QList<int>& batch, QString& error) {
  QSqlQuery query(table.database());
  if (!run(query, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS batch_ids(id INTEGER PRIMARY KEY)"),
           error) ||
      !run(query, QStringLiteral("DELETE FROM temp.batch_ids"), error))
    return false;
  // An id that occurs twice in the batch enters once instead of failing on the primary key.
  if (!query.prepare(QStringLiteral("INSERT OR IGNORE INTO temp.batch_ids(id) VALUES(?)"))) {
    error = query.lastError().text();
    return false;
  }
  for (const int id : batch) {
    query.bindValue(0, id);
    if (!query.exec()) {
      error = query.lastError().text();
      return false;
    }
  }
  return true;
}

// The batch as a set, in one statement; -1 when it failed.
int changeAsSet(SongTable& table, const QList<int>& batch, const Statement& change, QString& error) {
  if (!fillBatchTable(table, batch, error)) return -1;
  // Works on a copy, because the same change serves every batch. It must not hold a where clause
  // of its own, as one is appended here.
  Statement statement = change;
  statement.addLine(QStringLiteral(" where skladba_id in (select id from temp.batch_ids)"));
  QSqlQuery query(table.database());
  if (!statement.exec(query)) {
    error = query.lastError().text();
    return -1;
  }
  return query.numRowsAffected();
}

int changeOneByOne(SongTable& table, const QList<int>& batch, const Statement& change, QString& error) {
  Statement statement = change;
  // The 0 only reserves the placeholder: the statement is prepared once and each song replaces
  // this value, while the other bound values stay.
  const QString id = statement.bind(QStringLiteral("batch_id"), 0);
  statement.addLine(QStringLiteral(" where skladba_id = ") + id);
  QSqlQuery query(table.database());
  if (!statement.prepare(query)) {
    if (error.isEmpty()) error = query.lastError().text();
    // Zero changed makes the caller count the whole batch as failed.
    return 0;
  }
  int changed = 0;
  for (const int songId : batch) {
    query.bindValue(id, songId);
    if (query.exec()) {
      changed += query.numRowsAffected();
    } else if (error.isEmpty()) {
      error = query.lastError().text();
    }
  }
  return changed;
}

}  // namespace

// Appends to ids without clearing it; after a failure the ids read so far remain there.
bool SelectSongIds(SongTable& table, const Statement& select, QList<int>& ids, QString* error,
                   LongCommand* command) {
  QSqlQuery query(table.database());
  query.setForwardOnly(true);
  if (!select.exec(query)) {
    if (error) *error = query.lastError().text();
    return false;
  }
  while (query.next()) {
    ids << query.value(0).toInt();
    // True whenever the list's size is a multiple of 1024, so keep-alive does not run for every
    // row.
    if (command && (ids.size() & 1023) == 0) command->keepAlive();
  }
  // next() returns false at the end and on an error alike; only the error tells a complete list
  // from a broken one.
  if (query.lastError().isValid()) {
    if (error) *error = query.lastError().text();
    return false;
  }
  return true;
}

BatchedChange ChangeSongsInBatches(SongTable& table, const QList<int>& ids, const Statement& change,
                                   LongCommand* command, bool songBySong) {
  BatchedChange result;
  // 4500 ids give batches of 2000, 2000 and 500, since mid() stops at the end of the list.
  for (qsizetype start = 0; start < ids.size(); start += kBatchSize) {
    // Asked only between batches, when no transaction is open, so a stop has nothing to roll back.
    if (command && command->aborted()) {
      result.stopped = true;
      break;
    }
    const QList<int> batch = ids.mid(start, kBatchSize);
    int changed = 0;
    bool refused = false;
    if (!table.transaction()) {
      if (result.error.isEmpty()) result.error = table.lastError();
      refused = true;
    } else {
      QString setError;
      changed = changeAsSet(table, batch, change, setError);
      if (changed < 0) {
        table.rollback();
        qCInfo(lcBrowse) << "batch of" << batch.size() << "songs refused as a set:" << setError;
        // The second try needs a new transaction, as the set's was just rolled back. It writes
        // into result.error directly, which keeps the first reason found.
        if (songBySong && table.transaction()) {
          changed = changeOneByOne(table, batch, change, result.error);
        } else {
          if (result.error.isEmpty()) result.error = setError;
          changed = 0;
          refused = true;
        }
      }
      // No transaction is open when the set was rolled back and not tried again. A failed commit
      // takes back the whole batch, so none of its songs count as changed.
      if (table.inTransaction() && !table.commit()) {
        if (result.error.isEmpty()) result.error = table.lastError();
        table.rollback();
        changed = 0;
        refused = true;
      }
    }
    result.changed += changed;
    // An id without a song changes no row and so lands here: 1997 rows changed in a batch of 2000
    // add 3 failures.
    result.failed += int(batch.size()) - changed;
    if (command) command->reportProgress(int(std::min<qsizetype>(start + kBatchSize, ids.size())));
    if (refused && !songBySong) {
      // The batches not reached count as failed as well: of 4500 ids with the second batch
      // refused, 2000 are changed and 2000 + 500 failed.
      result.failed += int(ids.size() - std::min<qsizetype>(start + kBatchSize, ids.size()));
      break;
    }
  }
  if (result.failed > 0)
    qCWarning(lcBrowse) << result.failed << "songs of" << table.filePath() << "not changed:" << result.error;
  return result;
}

BatchedChange DeleteMarkedSongs(SongTable& table, const QList<int>& ids, LongCommand* command) {
  return ChangeSongsInBatches(table, ids, Statement(QStringLiteral("delete from songs")), command, true);
}

namespace {

// Ids per set on a side connection: the window does not wait for a statement there, so
// sets are large, and few commits rewrite the pages of the indexes.
constexpr int kSideBatchSize = 25000;

// Owns the statements it makes but not the connection, which must outlive it: they are finalized
// when it goes out of scope.
class SideStatements {
 public:
  explicit SideStatements(sqlite3* db) : m_db(db) {}
  ~SideStatements() {
    for (sqlite3_stmt* statement : m_made) sqlite3_finalize(statement);
  }
  sqlite3_stmt* make(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    m_made.push_back(statement);
    return statement;
  }
  bool exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // SQLite keeps only the message of the latest call on the connection, so this must be read
  // before anything else runs there, a ROLLBACK included.
  QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

 private:
  sqlite3* m_db;
  std::vector<sqlite3_stmt*> m_made;
};

// The result is taken before the reset, which makes the statement ready for its next run. A
// statement that gives a row counts as not done.
bool stepDone(sqlite3_stmt* statement) {
  const int step = sqlite3_step(statement);
  sqlite3_reset(statement);
  return step == SQLITE_DONE;
}

}  // namespace

BatchedChange DeleteSongsOn(sqlite3* db, const QList<int>& ids, const std::function<bool()>& stopped,
                            std::atomic<int>& progress) {
  BatchedChange result;
  SideStatements statements(db);
  auto note = [&result, &statements] {
    if (result.error.isEmpty()) result.error = statements.error();
  };
  // Created before any BEGIN, so no set's ROLLBACK removes it, and the statements below can be
  // prepared against it.
  if (!statements.exec("CREATE TEMP TABLE IF NOT EXISTS batch_ids(id INTEGER PRIMARY KEY)")) {
    note();
    result.failed = int(ids.size());
    return result;
  }
  sqlite3_stmt* clear = statements.make("DELETE FROM temp.batch_ids");
  sqlite3_stmt* add = statements.make("INSERT OR IGNORE INTO temp.batch_ids(id) VALUES(?)");
  sqlite3_stmt* asSet =
      statements.make("DELETE FROM songs WHERE skladba_id IN (SELECT id FROM temp.batch_ids)");
  sqlite3_stmt* one = statements.make("DELETE FROM songs WHERE skladba_id = ?");
  if (!clear || !add || !asSet || !one) {
    note();
    result.failed = int(ids.size());
    return result;
  }
  for (qsizetype start = 0; start < ids.size(); start += kSideBatchSize) {
    if (stopped()) {
      result.stopped = true;
      break;
    }
    const qsizetype end = std::min<qsizetype>(start + kSideBatchSize, ids.size());
    int changed = -1;
    // IMMEDIATE asks for the write lock at once, so a locked table shows here and not halfway
    // through a set.
    if (!statements.exec("BEGIN IMMEDIATE")) {
      // The table takes no writes (another program's lock, a read-only file).
      note();
      // Counts this set and all after it, as none of them will be tried.
      result.failed += int(ids.size() - start);
      break;
    }
    {
      bool filledSet = stepDone(clear);
      // Ends at the first id that cannot be added; the delete then does not run on a partly filled
      // set.
      for (qsizetype i = start; filledSet && i < end; ++i) {
        sqlite3_bind_int(add, 1, ids[i]);
        filledSet = stepDone(add);
      }
      // Must be read right after the delete: sqlite3_changes tells of the latest insert, update or
      // delete, and the fill above used inserts.
      if (filledSet && stepDone(asSet)) changed = sqlite3_changes(db);
      // A failed commit is handled like a refused set: rolled back, then tried song by song.
      if (changed >= 0 && !statements.exec("COMMIT")) changed = -1;
      if (changed < 0) {
        // An interrupted statement fails just as a refused one does. Asking again tells them
        // apart; otherwise a stop would start the slow pass over single songs. The set rolled back
        // here counts as neither changed nor failed.
        if (stopped()) {
          statements.exec("ROLLBACK");
          result.stopped = true;
          break;
        }
        qCInfo(lcBrowse) << "batch of" << end - start << "songs refused as a set:" << statements.error();
        statements.exec("ROLLBACK");
      }
    }
    if (changed < 0) {
      // Song by song, so that a song the table refuses keeps only itself.
      changed = 0;
      if (!statements.exec("BEGIN IMMEDIATE")) {
        note();
      } else {
        for (qsizetype i = start; i < end; ++i) {
          sqlite3_bind_int(one, 1, ids[i]);
          if (stepDone(one))
            changed += sqlite3_changes(db);
          else
            note();
        }
        if (!statements.exec("COMMIT")) {
          note();
          statements.exec("ROLLBACK");
          // The rollback brought back the songs deleted singly, so they must not be counted.
          changed = 0;
        }
      }
    }
    result.changed += changed;
    result.failed += int(end - start) - changed;
    // Set only once a set is settled; a set broken off by a stop leaves the earlier value.
    progress = int(end);
  }
  if (result.failed > 0) qCWarning(lcBrowse) << result.failed << "songs not deleted:" << result.error;
  return result;
}
