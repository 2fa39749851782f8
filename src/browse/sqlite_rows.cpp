/*
 * Runs one prepared statement through SQLite's own interface, on a connection that stays the
 * caller's. A constructor prepares and binds, next() steps, and the column readers look at the row
 * it stopped on; rebind() resets the statement for another round. Failures stay as text in
 * m_error, and next() answers false while one stands. A loop over next() therefore ends alike on a
 * failure and after the last row, and only ok() tells the two apart.
 */
#include "browse/sqlite_rows.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include "browse/statement.h"

namespace {

sqlite3* handleOf(const QSqlDatabase& db) {
  if (!db.isOpen() || !db.driver()) return nullptr;
  const QVariant handle = db.driver()->handle();
  // Another driver's handle has another type, and the cast below would read it as the wrong
  // pointer.
  if (qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.data());
}

QString errorOf(sqlite3* db) {
  return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no connection");
}

}  // namespace

SqliteRows::SqliteRows(const QSqlDatabase& database, const Statement& statement)
    : SqliteRows(handleOf(database), statement) {}

SqliteRows::SqliteRows(sqlite3* db, const Statement& statement) {
  m_db = db;
  const QByteArray text = statement.text().toUtf8();
  if (!db || sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
    m_error = errorOf(db);
    return;
  }
  for (const auto& [placeholder, value] : statement.params()) {
    // Index 0 means that the text does not use this placeholder; it is passed over here, while
    // rebind() reports it as an error.
    const int index = sqlite3_bind_parameter_index(m_statement, placeholder.toUtf8().constData());
    if (index != 0 && !bindValue(index, value)) return;
  }
}

bool SqliteRows::bindValue(int index, const QVariant& value) {
  int bound = SQLITE_OK;
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
      bound = sqlite3_bind_int64(m_statement, index, value.toLongLong());
      break;
    default: {
      // A null text becomes NULL, but an empty one that is not null stays an empty text.
      if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull())) {
        bound = sqlite3_bind_null(m_statement, index);
        break;
      }
      const QByteArray utf8 = value.toString().toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone at the end of this block.
      bound = sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
  }
  if (bound != SQLITE_OK) m_error = errorOf(static_cast<sqlite3*>(m_db));
  return bound == SQLITE_OK;
}

int SqliteRows::restartWith(const QString& placeholder) {
  if (!m_statement) return 0;
  // SQLite refuses to bind on a statement in the middle of its rows, so the reset must come before
  // the bind in rebind().
  sqlite3_reset(m_statement);
  m_error.clear();
  const int index = sqlite3_bind_parameter_index(m_statement, placeholder.toUtf8().constData());
  if (index == 0) m_error = QStringLiteral("no parameter %1").arg(placeholder);
  return index;
}

bool SqliteRows::rebind(const QString& placeholder, QByteArrayView utf8) {
  const int index = restartWith(placeholder);
  if (index == 0) return false;
  const int bound =
      utf8.isNull() ? sqlite3_bind_null(m_statement, index)
                    : sqlite3_bind_text(m_statement, index, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
  if (bound != SQLITE_OK) m_error = errorOf(static_cast<sqlite3*>(m_db));
  return bound == SQLITE_OK;
}

bool SqliteRows::rebind(const QString& placeholder, qint64 number) {
  const int index = restartWith(placeholder);
  if (index == 0) return false;
  if (sqlite3_bind_int64(m_statement, index, number) == SQLITE_OK) return true;
  m_error = errorOf(static_cast<sqlite3*>(m_db));
  return false;
}

SqliteRows::~SqliteRows() { sqlite3_finalize(m_statement); }

bool SqliteRows::next() {
  if (!ok() || !m_statement) return false;
  const int step = sqlite3_step(m_statement);
  if (step == SQLITE_ROW) return true;
  if (step != SQLITE_DONE) m_error = errorOf(static_cast<sqlite3*>(m_db));
  return false;
}

qint64 SqliteRows::integer(int column) const { return sqlite3_column_int64(m_statement, column); }

QString SqliteRows::text(int column) const {
  const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
  // The length is asked after sqlite3_column_text, which may first convert the value: a stored
  // number 42 is then the text "42" with 2 bytes.
  return utf8 ? QString::fromUtf8(utf8, sqlite3_column_bytes(m_statement, column)) : QString();
}

int SqliteRows::columnCount() const { return m_statement ? sqlite3_column_count(m_statement) : 0; }

// Ask this before text() or utf8() on the same column, as SQLite leaves the type undefined after a
// conversion.
bool SqliteRows::isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }

QByteArrayView SqliteRows::utf8(int column) const {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
  return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}
