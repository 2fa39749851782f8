#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

// One SQL statement built line by line, with its named parameters. Every value that
// comes from data or from the user goes in through bind(); the text holds only our
// own SQL. The lines are joined with line breaks.
class Statement {
 public:
  Statement() = default;
  explicit Statement(const QString& head) { addLine(head); }

  void addLine(const QString& line) { m_lines << line; }
  // " and " when a where-clause has been started already, otherwise " where ".
  void addWhereOrAnd();
  bool hasWhere() const;

  // Binds value and answers the placeholder to write (":int"). A name already bound to
  // another value gets a numbered placeholder (":int2"), so two conditions never share
  // one value by accident; the same name with the same value reuses its placeholder.
  QString bind(const QString& name, const QVariant& value);

  const QStringList& lines() const { return m_lines; }
  QString text() const { return m_lines.join(QLatin1Char('\n')); }
  // Placeholder (":int") and value, in the order bound.
  const QList<QPair<QString, QVariant>>& params() const { return m_params; }
  // The value bound to a placeholder given with or without its colon; invalid if none.
  QVariant param(const QString& name) const;

  // Prepares the text on query and binds every parameter. False when the statement
  // does not prepare; query.lastError() says why.
  bool prepare(QSqlQuery& query) const;
  // prepare() and exec().
  bool exec(QSqlQuery& query) const;

 private:
  QStringList m_lines;
  QList<QPair<QString, QVariant>> m_params;
};
