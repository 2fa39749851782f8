#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>

#include "core/batched_transaction.h"

class DiskNameFile;
class ParadoxTable;
class SongTable;

// The song tables that the earlier versions of the program kept:
// - Version1: the first version's table, with the disk as hexadecimal text (`disk`) and
//   its name in the ".dat" file beside it; tracks are the rows' places in reading order.
// - Version2: the previous version's table, in its current form or one of the two older
//   ones (texts 50 wide; no `track`), taken over as it stands.
enum class OldForm { Version1, Version2 };

// The columns a table of that form must have; `track` and `skladba_id` may be missing.
QStringList RequiredColumns(OldForm form);
// The required columns that `table` lacks, in the order of RequiredColumns.
QStringList MissingColumns(const ParadoxTable& table, OldForm form);
// The form that `table` has, when it has every column of one.
bool RecogniseForm(const ParadoxTable& table, OldForm* form);

// Why a row of the old table was not taken over. Each front end puts it into its words.
enum class ConvertNotice {
  DiskNotHexadecimal,  // subject: the row's `disk` value
  RowUnreadable,       // subject: what the table or its memo file said
  SongRefused,         // subject: SQLite's reason
  BatchRefused,        // subject: SQLite's reason; a commit failed with its rows
};

// How a conversion talks to whoever runs it; each hook may be left empty.
struct ConvertHooks {
  // After every 25 rows read: the songs converted so far.
  std::function<void(int converted)> progress;
  // Called between rows, at least every few dozen milliseconds: lets windows repaint.
  std::function<void()> keepAlive;
  // Read after every 25 rows: true stops the conversion there.
  std::function<bool()> aborted;
  // A row that was not taken over; `row` counts from 1 in reading order.
  std::function<void(ConvertNotice notice, int row, const QString& subject)> notice;
};

struct ConvertResult {
  int read = 0;       // rows read from the old table
  int converted = 0;  // songs stored in the new table
  bool stopped = false;
  // What the new table holds; when it took no more rows (written.ended, written.endReason)
  // the conversion stopped there and the rows after it were not attempted.
  BatchReport written;
  QString error;                     // set when the old table could not be read to its end
  QMap<ConvertNotice, int> skipped;  // rows not taken over, by reason
  QMap<ConvertNotice, QString> firstSubject;
  int skippedCount() const;
};

// Takes every row of `old` over into `target`, in the order of `skladba_id` (file order
// when the table has none). Inserts run in batches (BatchedTransaction) that commit every
// few thousand rows and at the end; an empty `target` gets its indexes when the rows
// are in. A row that cannot be taken over is counted and reported, and the conversion
// goes on, unless the table takes no more rows: then it stops there.
// `diskNames` serves Version1 only.
ConvertResult ConvertOldTable(ParadoxTable& old, OldForm form, const DiskNameFile& diskNames,
                              SongTable& target, const ConvertHooks& hooks,
                              // Large batches: each commit writes every page the batch touched once more.
                              BatchSize batchSize = {5000, std::numeric_limits<int>::max()});

// The first version's disk value as the 32-bit serial it writes in hexadecimal digits
// (1A2B3C4D; 8 digits from 80000000 on give a negative serial). False when it is no
// such number.
bool ParseDiskSerial(const QString& disk, qint32* serial);
