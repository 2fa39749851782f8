#pragma once

#include <QList>

class QMimeData;

// The payload of a drag from the grid: the marked songs' ids in the order marked. The
// grid starts such drags; the tree and the playlist window take them.
QMimeData* GridSongsMimeData(const QList<int>& ids);
// The song ids that a drag from the grid carries; empty for any other drag.
QList<int> GridSongIds(const QMimeData* data);
