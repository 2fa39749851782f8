#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A column title's sort marker.
enum class SortMarker { None, Down, Up };

struct GridColumn {
  QString field;  // a field of GridDesignColumns(), or another field of the song list
  SortMarker marker = SortMarker::None;
};

// The ordering line: " order by " and, for each sorted column from left to right, its
// sort key (the time column sorts by sekundy) with " DESC" for Down and " ASC" for Up,
// joined by ", ". Empty when no column is sorted. Only fields of the song list take part:
// a column naming anything else (a damaged settings file) is left out.
QString SortClause(const QList<GridColumn>& columns);

// None -> Down -> Up -> None.
SortMarker nextSortMarker(SortMarker marker);
