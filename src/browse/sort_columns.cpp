#include "browse/sort_columns.h"

#include "core/sort_keys.h"

namespace {

// The column's field in the ordering; empty for a field the song list does not have.
QString orderField(const QString& field) {
  static const QStringList sortable = {
      QStringLiteral("skladba_id"), QStringLiteral("serial"),    QStringLiteral("disklab"),
      QStringLiteral("skladba"),    QStringLiteral("interpret"), QStringLiteral("album"),
      QStringLiteral("sekundy"),    QStringLiteral("velkost"),   QStringLiteral("track")};
  if (field == QLatin1String("time")) return QStringLiteral("sekundy");
  return sortable.contains(field) ? field : QString();
}

}  // namespace

QString SortClause(const QList<GridColumn>& columns) {
  QString clause = QStringLiteral(" order by ");
  int sorted = 0;
  for (const GridColumn& column : columns) {
    if (column.marker == SortMarker::None) continue;
    const QString field = sortKeyColumn(orderField(column.field));
    if (field.isEmpty()) continue;
    if (sorted++ > 0) clause += QStringLiteral(", ");
    clause += field + (column.marker == SortMarker::Down ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
  }
  return sorted == 0 ? QString() : clause;
}

SortMarker nextSortMarker(SortMarker marker) {
  switch (marker) {
    case SortMarker::None:
      return SortMarker::Down;
    case SortMarker::Down:
      return SortMarker::Up;
    case SortMarker::Up:
      return SortMarker::None;
  }
  return SortMarker::None;
}

GridSortState::GridSortState() {
  for (const QString& field : designFields()) m_columns.append({field, SortMarker::None});
}

QStringList GridSortState::designFields() {
  return {QStringLiteral("track"), QStringLiteral("skladba"), QStringLiteral("interpret"),
          QStringLiteral("album"), QStringLiteral("time")};
}

int GridSortState::indexOf(const QString& field) const {
  for (int i = 0; i < m_columns.size(); ++i) {
    if (m_columns.at(i).field == field) return i;
  }
  return -1;
}

SortMarker GridSortState::marker(const QString& field) const {
  const int index = indexOf(field);
  return index < 0 ? SortMarker::None : m_columns.at(index).marker;
}

bool GridSortState::ToggleSortColumn(const QString& field) {
  const int index = indexOf(field);
  if (index < 0) return false;
  m_columns[index].marker = nextSortMarker(m_columns.at(index).marker);
  return true;
}

void GridSortState::clearSort() {
  for (GridColumn& column : m_columns) column.marker = SortMarker::None;
}

bool GridSortState::moveColumn(int from, int to) {
  if (from < 0 || to < 0 || from >= m_columns.size() || to >= m_columns.size()) return false;
  m_columns.move(from, to);
  return true;
}

void GridSortState::setMarker(const QString& field, SortMarker marker) {
  const int index = indexOf(field);
  if (index >= 0) m_columns[index].marker = marker;
}
