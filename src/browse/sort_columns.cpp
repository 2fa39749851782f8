/*
 * Turns the sort markers of grid columns into the ordering part of a select, and steps a marker on
 * to its next state. SortClause lets a field into the SQL only by way of orderField, which answers
 * a design column's sort key, a name from its fixed list or nothing.
 */
#include "browse/sort_columns.h"

#include "browse/grid_design.h"

namespace {

// The column's field in the ordering; empty for a field the song list does not have.
QString orderField(const QString& field) {
  static const QStringList sortable = {
      QStringLiteral("skladba_id"), QStringLiteral("serial"),    QStringLiteral("disklab"),
      QStringLiteral("skladba"),    QStringLiteral("interpret"), QStringLiteral("album"),
      QStringLiteral("sekundy"),    QStringLiteral("velkost"),   QStringLiteral("track")};
  // The design is asked first because its sort key may differ from the field itself.
  for (const GridDesignColumn& column : GridDesignColumns())
    if (column.field == field) return column.sortKey;
  return sortable.contains(field) ? field : QString();
}

}  // namespace

QString SortClause(const QList<GridColumn>& columns) {
  QString clause = QStringLiteral(" order by ");
  int sorted = 0;
  for (const GridColumn& column : columns) {
    if (column.marker == SortMarker::None) continue;
    const QString field = orderField(column.field);
    if (field.isEmpty()) continue;
    // Counts only the columns that passed both tests, so a skipped first column leaves no comma in
    // front.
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
