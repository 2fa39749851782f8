/*
 * Collects SQL lines and their parameters side by side and hands both to a QSqlQuery at the end.
 * bind() only records a value, so the caller has to write the placeholder it answers into a line.
 */
#include "browse/statement.h"

#include <QRegularExpression>
#include <QSqlQuery>

void Statement::addWhereOrAnd() { addLine(hasWhere() ? QStringLiteral(" and ") : QStringLiteral(" where ")); }

bool Statement::hasWhere() const {
  static const QRegularExpression where(QStringLiteral("\\bwhere\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
  for (const QString& line : m_lines) {
    if (line.contains(where)) return true;
  }
  return false;
}

QString Statement::bind(const QString& name, const QVariant& value) {
  const QString base = QLatin1Char(':') + name;
  // With "int" bound to 1 and then to 2, the answers are ":int" and ":int2"; binding 2 once more
  // passes ":int" and reuses ":int2".
  for (int n = 1;; ++n) {
    const QString placeholder = n == 1 ? base : base + QString::number(n);
    const auto existing = std::find_if(m_params.cbegin(), m_params.cend(),
                                       [&](const auto& param) { return param.first == placeholder; });
    if (existing == m_params.cend()) {
      m_params.append({placeholder, value});
      return placeholder;
    }
    // The type is compared too, because QVariant finds an int 1 and a double 1.0 equal.
    if (existing->second == value && existing->second.typeId() == value.typeId()) return placeholder;
  }
}

QVariant Statement::param(const QString& name) const {
  const QString placeholder = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
  for (const auto& [key, value] : m_params) {
    if (key == placeholder) return value;
  }
  return {};
}

bool Statement::prepare(QSqlQuery& query) const {
  if (!query.prepare(text())) return false;
  for (const auto& [placeholder, value] : m_params) query.bindValue(placeholder, value);
  return true;
}

bool Statement::exec(QSqlQuery& query) const { return prepare(query) && query.exec(); }
