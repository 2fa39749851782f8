#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

class QVariant;

class QSqlDatabase;
class Statement;
struct sqlite3;
struct sqlite3_stmt;

// Steps through the rows of a select on the SQLite connection underneath a Qt SQL
// connection, reading values straight from SQLite. For loops over many rows (marking a
// whole list, reading the paths below a node, the values of a level), where Qt SQL's
// conversion of every value into a QVariant would cost more than the statement itself.
// The statement is finalized when the object goes, so it must not outlive the
// connection.
class SqliteRows {
 public:
  SqliteRows(const QSqlDatabase& db, const Statement& statement);
  // On a connection of SQLite's own (one opened without Qt SQL).
  SqliteRows(sqlite3* db, const Statement& statement);
  ~SqliteRows();
  SqliteRows(const SqliteRows&) = delete;
  SqliteRows& operator=(const SqliteRows&) = delete;

  // False when the statement did not prepare or a step failed; error() says why.
  bool ok() const { return m_error.isEmpty(); }
  const QString& error() const { return m_error; }

  // The next row; false at the end or on failure.
  bool next();
  // Starts the statement over with `placeholder` (":Interpret") bound to these UTF-8
  // bytes, or to NULL for a null view; the other parameters keep their values. Prepared
  // once, a statement serves many groups this way.
  bool rebind(const QString& placeholder, QByteArrayView utf8);
  // The same with a number.
  bool rebind(const QString& placeholder, qint64 number);
  int columnCount() const;
  bool isNull(int column) const;
  qint64 integer(int column) const;
  // NULL gives a null text.
  QString text(int column) const;
  // The value's UTF-8 bytes, valid until the next step.
  QByteArrayView utf8(int column) const;

 private:
  bool bindValue(int index, const QVariant& value);
  // Resets the statement and answers the index of `placeholder`; 0 (with the error set)
  // when there is no such parameter.
  int restartWith(const QString& placeholder);

  sqlite3_stmt* m_statement = nullptr;
  void* m_db = nullptr;
  QString m_error;
};
