#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "browse/node_filter.h"
#include "browse/node_path.h"

class LongCommand;
class SongTable;

// Copying songs from one database into another, as a drop onto another database's node
// does. The disk name of each run of songs with the same name is looked up once in the
// target (FindDiskName): a disk that the target knows under its serial keeps the
// target's name, another disk under the same name needs a new one, which `askDiskName`
// supplies.
struct SongCopyRequest {
  // Either the songs of a node (its path and filter), in skladba_id order...
  NodePath node;
  FilterOptions options;
  // ...or these songs (the grid's marked rows), in this order, when not empty.
  QList<int> ids;
  // For the marked rows: the path to store for a song's stored path and serial (the
  // drive that holds its disk now, "?" for none). Empty: paths stay as stored.
  std::function<QString(const QString& path, qint32 serial)> resolvePath;
};

struct SongCopyResult {
  int copied = 0;
  int refused = 0;         // rows the target would not take
  QString firstRefusal;    // SQLite's reason for the first of them
  bool aborted = false;    // stopped by the user: nothing was kept
  bool cancelled = false;  // no disk name was given for a clashing disk: nothing was kept
  QString error;           // reading, writing or committing failed: nothing was kept
  bool ok() const { return error.isEmpty() && !aborted && !cancelled; }
};

// Asked when the disk `storedName` clashes with another disk of the target: answers the
// name to try next (its `field` keeps what was typed for the next ask), or false to give
// up the copy.
using DiskNameQuestion = std::function<bool(const QString& storedName, QString& field)>;

// Copies in one transaction on the target: all songs are kept, or none when the copy
// fails, is aborted or cancelled. Rows that the target refuses are counted and reported;
// the others are kept. Progress every 10 songs through `command` (may be null).
SongCopyResult CopySongs(SongTable& source, SongTable& target, const SongCopyRequest& request,
                         const DiskNameQuestion& askDiskName, LongCommand* command);
