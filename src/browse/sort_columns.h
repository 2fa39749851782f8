#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A column title's sort marker.
enum class SortMarker { None, Down, Up };

struct GridColumn {
  QString field;  // "track", "skladba", "interpret", "album", "time", or another field
  SortMarker marker = SortMarker::None;
};

// The ordering line: " order by " and, for each sorted column from left to right, its
// field (the time column sorts by sekundy, a text column by its sort key) with " DESC" for Down and " ASC"
// for Up, joined by ", ". Empty when no column is sorted. Only fields of the song list take part: a column
// naming anything else (a damaged settings file) is left out.
QString SortClause(const QList<GridColumn>& columns);

// None -> Down -> Up -> None.
SortMarker nextSortMarker(SortMarker marker);

// The grid's columns in their current left-to-right order with their markers: what the
// window shows and what the settings save. Starts in the design order track, skladba,
// interpret, album, time, all unsorted.
class GridSortState {
 public:
  GridSortState();
  explicit GridSortState(QList<GridColumn> columns) : m_columns(std::move(columns)) {}

  static QStringList designFields();

  const QList<GridColumn>& columns() const { return m_columns; }
  int indexOf(const QString& field) const;
  SortMarker marker(const QString& field) const;

  // A title click or a sort menu item: steps the marker of the column with that field;
  // the other columns keep theirs. False when no column has the field.
  bool ToggleSortColumn(const QString& field);
  // "Netriediť": every marker becomes None.
  void clearSort();
  // A column dragged from one position to another; the order is the sort priority.
  bool moveColumn(int from, int to);
  void setMarker(const QString& field, SortMarker marker);

  QString SortClause() const { return ::SortClause(m_columns); }

 private:
  QList<GridColumn> m_columns;
};
