#pragma once

#include <QList>
#include <QString>
#include <Qt>

// One column of the song grid as the program first shows it.
struct GridDesignColumn {
  QString field;            // the song list's field that the column shows
  QString title;            // its title
  int width = 0;            // pixels
  Qt::Alignment alignment;  // of its cells
  QString sortKey;          // what the ordering sorts the column by
  const char* sortCommand;  // objectName of its item in the "Triedenie" menu
};

// The grid's five columns in their design order: stopa, Skladba, Interpret, Album, čas.
// The song list's model, the grid's titles and the sort menu all take them from here.
const QList<GridDesignColumn>& GridDesignColumns();
