#include "core/side_connection.h"

#include <sqlite3.h>

#include "core/song_table.h"
#include "core/sort_keys.h"
#include "core/unicode_upper.h"

SideConnection::SideConnection(const QString& filePath) {
  // Read and write, as the table's own connection: a WAL file is read through the same
  // shared memory, and the long writes (sort keys, deletions) go through it.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(filePath.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
    m_error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    sqlite3_close(db);
    return;
  }
  if (!registerSortKeyFunction(db) || !registerUnicodeUpper(db)) {
    m_error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  sqlite3_busy_handler(db, &SideConnection::onBusy, this);
  // As the table's own connection: in WAL, a commit is kept safe without a sync of its own.
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  m_db = db;
}

SideConnection::SideConnection(SongTable& table) : SideConnection(table.filePath()) {
  if (!m_db || table.scratchPath().isEmpty()) return;
  const QByteArray attach = QByteArrayLiteral("ATTACH DATABASE ?1 AS ") + SongTable::kScratchSchema;
  sqlite3_stmt* statement = nullptr;
  const QByteArray path = table.scratchPath().toUtf8();
  const bool attached =
      sqlite3_prepare_v2(m_db, attach.constData(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_bind_text(statement, 1, path.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_DONE;
  if (!attached) m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
  sqlite3_finalize(statement);
  if (!attached) {
    sqlite3_close(m_db);
    m_db = nullptr;
  }
}

SideConnection::~SideConnection() {
  // Statements still made on it keep it until they are finalized.
  if (m_db) sqlite3_close_v2(m_db);
}

void SideConnection::stop() {
  m_stopped = true;
  if (m_db) sqlite3_interrupt(m_db);
}

int SideConnection::onBusy(void* connection, int count) {
  auto* self = static_cast<SideConnection*>(connection);
  return SongTable::waitForLock(self->m_busySince, count, [self] { return self->m_stopped.load(); }) ? 1 : 0;
}

bool sideConnectionSees(SongTable& table, const QString& statementText) {
  sqlite3* db = table.handle();
  return db && sqlite3_get_autocommit(db) && !statementText.contains(QLatin1String("temp."));
}
