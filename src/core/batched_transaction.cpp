#include "core/batched_transaction.h"

#include <sqlite3.h>

#include <QFileInfo>

#include "core/core_log.h"
#include "core/song_table.h"

namespace {

// Result codes that one row's own content causes; any other failure concerns the table.
bool failsForItsRowOnly(int code) {
  switch (code) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
      return true;
    default:
      return false;
  }
}

}  // namespace

BatchedTransaction::BatchedTransaction(SongTable& table, BatchSize size) : m_table(table), m_size(size) {
  if (m_size.rows < 1) m_size.rows = 1;
}

BatchedTransaction::~BatchedTransaction() { commit(); }

bool BatchedTransaction::execute(const char* statement, int* code, QString* error) {
  sqlite3* connection = m_table.handle();
  if (!connection) {
    *code = SQLITE_MISUSE;
    *error = QStringLiteral("no song table is open");
    return false;
  }
  *code = sqlite3_exec(connection, statement, nullptr, nullptr, nullptr);
  if (*code == SQLITE_OK) return true;
  *error = QString::fromUtf8(sqlite3_errmsg(connection));
  return false;
}

bool BatchedTransaction::begin() {
  if (m_report.ended) return false;
  if (m_open) return true;
  int code = 0;
  QString error;
  // IMMEDIATE: the write lock is had (or waited for once) before the batch reads or
  // writes anything, so no other writer comes between a row's read and its write.
  if (!execute("BEGIN IMMEDIATE", &code, &error)) {
    end(error);
    return false;
  }
  m_open = true;
  m_pending = 0;
  m_age.start();
  return true;
}

bool BatchedTransaction::rowDone(bool written, int code, const QString& error) {
  if (written) {
    ++m_pending;
    return true;
  }
  if (m_report.refused++ == 0) m_report.reason = error;
  sqlite3* connection = m_table.handle();
  if (m_open && (!connection || sqlite3_get_autocommit(connection))) {
    // SQLite rolled the transaction back itself: the batch's rows are gone.
    m_open = false;
    loseBatch(error);
    end(error);
    return false;
  }
  if (failsForItsRowOnly(code)) return true;
  commit();
  end(error);
  return false;
}

bool BatchedTransaction::commitIfDue() {
  if (m_open && (m_pending >= m_size.rows || m_age.elapsed() >= m_size.ms)) return commit();
  return !m_report.ended;
}

bool BatchedTransaction::commit() {
  if (!m_open) return !m_report.ended;
  m_open = false;
  int code = 0;
  QString error;
  if (execute("COMMIT", &code, &error)) {
    m_report.stored += m_pending;
    m_pending = 0;
    checkFile();
    return !m_report.ended;
  }
  qCWarning(lcCore) << "commit into" << m_table.filePath() << "failed:" << error;
  sqlite3* connection = m_table.handle();
  if (connection && !sqlite3_get_autocommit(connection)) {
    int ignored = 0;
    QString also;
    execute("ROLLBACK", &ignored, &also);
  }
  loseBatch(error);
  end(error);
  return false;
}

bool BatchedTransaction::finish() {
  if (m_open) return commit();
  if (!m_report.ended && m_report.stored > 0) checkFile();
  return !m_report.ended;
}

void BatchedTransaction::loseBatch(const QString& reason) {
  const int lost = m_pending;
  m_pending = 0;
  if (lost <= 0) return;
  qCWarning(lcCore) << lost << "rows of" << m_table.filePath() << "lost with their batch:" << reason;
  if (m_report.refused == 0) m_report.reason = reason;
  m_report.refused += lost;
  if (batchLost) batchLost(lost, reason);
}

void BatchedTransaction::end(const QString& reason) {
  if (m_report.ended) return;
  m_report.ended = true;
  m_report.endReason = reason;
  qCWarning(lcCore) << "writing into" << m_table.filePath() << "stopped:" << reason;
}

void BatchedTransaction::checkFile() {
  // A deleted file (or data folder) still takes writes through the open connection,
  // and loses them all when it closes.
  if (m_table.filePlace() != SongTable::FilePlace::Gone) return;
  m_report.fileGone = true;
  m_report.stored = 0;
  end(QStringLiteral("the database file %1 was deleted").arg(QFileInfo(m_table.filePath()).fileName()));
}
