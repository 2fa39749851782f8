#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "browse/node_filter.h"
#include "browse/node_path.h"
#include "core/batched_transaction.h"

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
  BatchSize batchSize;
};

// What the target holds of the copy: the songs copied before a stop stay.
struct SongCopyResult {
  int copied = 0;          // stored in the target (committed)
  int refused = 0;         // rows the target would not take, one by one or with their batch
  QString firstRefusal;    // SQLite's reason for the first of them
  int notAttempted = 0;    // songs of the source left when the copy stopped
  bool aborted = false;    // stopped by the user
  bool cancelled = false;  // no disk name was given for a clashing disk
  QString error;           // reading the source failed
  BatchReport written;     // the target's side; written.ended: it took no more songs
  bool ok() const { return error.isEmpty() && !aborted && !cancelled && !written.ended && refused == 0; }
};

// Asked when the disk `storedName` clashes with another disk of the target: answers the
// name to try next (its `field` keeps what was typed for the next ask), or false to give
// up the copy.
using DiskNameQuestion = std::function<bool(const QString& storedName, QString& field)>;

// Copies in batches on the target (BatchedTransaction). Rows that the target refuses are
// counted and reported, and the copy goes on, unless the target takes no more rows: then
// it stops there. A stop (the user, a cancelled disk name, a read failure, the target)
// keeps what was committed and says how many songs were not attempted. Progress every
// 10 songs through `command` (may be null).
SongCopyResult CopySongs(SongTable& source, SongTable& target, const SongCopyRequest& request,
                         const DiskNameQuestion& askDiskName, LongCommand* command);
