/*
 * Copies the rows of an old table into a song table. The form is recognised by the columns
 * present; ConvertOldTable() then fixes a reading order, turns each row into a TSongInfo by the
 * rules of that form and inserts it through a BatchedTransaction. Rows that fail are counted by
 * reason and passed to the notice hook, and the loop goes on unless the old table cannot be read,
 * the caller aborts or the batches end.
 */
#include "convert/conversion.h"

#include <QElapsedTimer>
#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

#include "convert/convert_log.h"
#include "convert/disk_name_file.h"
#include "convert/paradox_table.h"
#include "core/batched_transaction.h"
#include "core/song_info.h"
#include "core/song_table.h"

namespace {

constexpr int kProgressRows = 25;
constexpr int kKeepAliveMs = 30;

// Places of the columns in the old table, -1 for one it lacks; ParadoxTable reads a column of -1
// as empty text or 0.
struct Columns {
  int id, skladba, interpret, album, sekundy, velkost, subor;
  int disk, serial, disklab, track;
};

Columns findColumns(const ParadoxTable& table) {
  // The calls below fill Columns by position, so their order must match the order of its fields.
  auto at = [&table](const char* name) { return table.columnIndex(QLatin1String(name)); };
  return {at("skladba_id"), at("skladba"), at("interpret"), at("album"),   at("sekundy"), at("velkost"),
          at("subor"),      at("disk"),    at("serial"),    at("disklab"), at("track")};
}

// Values out of range stop at the nearest limit instead of wrapping: 3000000000 becomes
// 2147483647.
qint32 clamped(qint64 value) {
  return qint32(
      std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// The reading order: ascending skladba_id, rows of equal or missing id in file order.
// False with an empty `error` when stopped by `aborted`.
bool readingOrder(ParadoxTable& table, int idColumn, std::vector<int>& order, QString& error,
                  const std::function<bool()>& aborted) {
  // Starts as file order, which is already the answer for a table without an id column.
  order.resize(size_t(table.rowCount()));
  std::iota(order.begin(), order.end(), 0);
  if (idColumn < 0) return true;
  std::vector<qint64> ids(order.size());
  bool ascending = true;
  for (int row = 0; row < table.rowCount(); ++row) {
    // A large table takes seconds to walk: a stop must not wait for the end.
    if (row % 1000 == 999 && aborted && aborted()) return false;
    if (!table.readRow(row)) {
      error = table.error();
      return false;
    }
    ids[size_t(row)] = table.integer(idColumn);
    if (row > 0 && ids[size_t(row)] < ids[size_t(row) - 1]) ascending = false;
  }
  // Ids that already ascend need no sort. Otherwise ids 5, 2, 2 give the order 1, 2, 0: the stable
  // sort keeps the two equal rows in file order. A missing id reads as 0 and comes before positive
  // ids.
  if (!ascending)
    std::stable_sort(order.begin(), order.end(),
                     [&ids](int a, int b) { return ids[size_t(a)] < ids[size_t(b)]; });
  return true;
}

// Builds the target's indexes from all rows at the end rather than row by row, when the
// conversion fills an empty table (a database made for it); also after a stop or failure.
class IndexesAfterRows {
 public:
  explicit IndexesAfterRows(SongTable& table) : m_table(table) {
    // For a target that already has songs the list stays empty, and the destructor then leaves its
    // indexes alone.
    if (table.CountSongs() == 0) m_statements = table.dropIndexes();
  }
  ~IndexesAfterRows() {
    if (!m_statements.isEmpty()) m_table.createIndexes(m_statements);
  }
  IndexesAfterRows(const IndexesAfterRows&) = delete;
  IndexesAfterRows& operator=(const IndexesAfterRows&) = delete;

 private:
  SongTable& m_table;
  QStringList m_statements;
};

}  // namespace

int ConvertResult::skippedCount() const { return std::accumulate(skipped.cbegin(), skipped.cend(), 0); }

QStringList RequiredColumns(OldForm form) {
  if (form == OldForm::Version1) {
    return {QStringLiteral("skladba"), QStringLiteral("interpret"), QStringLiteral("album"),
            QStringLiteral("sekundy"), QStringLiteral("velkost"),   QStringLiteral("disk"),
            QStringLiteral("subor")};
  }
  return {QStringLiteral("serial"),  QStringLiteral("disklab"), QStringLiteral("interpret"),
          QStringLiteral("skladba"), QStringLiteral("album"),   QStringLiteral("velkost"),
          QStringLiteral("sekundy"), QStringLiteral("subor")};
}

QStringList MissingColumns(const ParadoxTable& table, OldForm form) {
  QStringList missing;
  for (const QString& column : RequiredColumns(form))
    if (table.columnIndex(column) < 0) missing << column;
  return missing;
}

bool RecogniseForm(const ParadoxTable& table, OldForm* form) {
  // Version2 is tried first, so a table with the columns of both forms counts as Version2. *form
  // is left untouched when neither fits.
  for (const OldForm candidate : {OldForm::Version2, OldForm::Version1}) {
    if (MissingColumns(table, candidate).isEmpty()) {
      *form = candidate;
      return true;
    }
  }
  return false;
}

bool ParseDiskSerial(const QString& disk, qint32* serial) {
  const QString digits = disk.trimmed();
  if (digits.isEmpty()) return false;
  quint64 value = 0;
  for (const QChar c : digits) {
    const char16_t u = c.unicode();
    const int digit = (u >= '0' && u <= '9')   ? u - '0'
                      : (u >= 'a' && u <= 'f') ? u - 'a' + 10
                      : (u >= 'A' && u <= 'F') ? u - 'A' + 10
                                               : -1;
    if (digit < 0) return false;
    value = value * 16 + quint64(digit);
    // Tested after each digit, so value is below 2^32 before it is multiplied again and cannot
    // overflow, however long the text. Leading zeros do no harm, and "80000000" gives -2147483648.
    if (value > 0xFFFFFFFFull) return false;
  }
  *serial = qint32(quint32(value));
  return true;
}

ConvertResult ConvertOldTable(ParadoxTable& old, OldForm form, const DiskNameFile& diskNames,
                              SongTable& target, const ConvertHooks& hooks, BatchSize batchSize) {
  ConvertResult result;
  const Columns c = findColumns(old);
  std::vector<int> order;
  if (!readingOrder(old, c.id, order, result.error, hooks.aborted)) {
    // An empty error tells a stop by the caller from a table that could not be read.
    result.stopped = result.error.isEmpty();
    return result;
  }

  // Counts from 1 in reading order, unlike fileRow, the row's place in the file. Both lambdas
  // below hold it by reference and so report the current row.
  int row = 0;
  auto skip = [&](ConvertNotice notice, const QString& subject) {
    qCInfo(lcConvert) << "row" << row << "skipped:" << int(notice) << subject;
    // Has to come before the count: raising the count creates the key, and contains() would then
    // hide the first subject.
    if (!result.skipped.contains(notice)) result.firstSubject.insert(notice, subject);
    ++result.skipped[notice];
    if (hooks.notice) hooks.notice(notice, row, subject);
  };
  QElapsedTimer sinceKeepAlive;
  sinceKeepAlive.start();
  // Declared before the batches so that it is destroyed after them: the indexes are built once the
  // last batch is closed, on every way out of the function.
  const IndexesAfterRows indexes(target);
  // Counts rows that the target refused. A lost batch of 300 rows adds 300 in a single notice,
  // which carries the row reached when the loss was reported.
  auto refuse = [&](ConvertNotice notice, int rows, const QString& reason) {
    if (!result.skipped.contains(notice)) result.firstSubject.insert(notice, reason);
    result.skipped[notice] += rows;
    if (hooks.notice) hooks.notice(notice, row, reason);
  };
  BatchedTransaction inserts(target, batchSize);
  inserts.batchLost = [&](int rows, const QString& reason) {
    refuse(ConvertNotice::BatchRefused, rows, reason);
  };
  for (const int fileRow : order) {
    ++row;
    if (!old.readRow(fileRow)) {
      // Leaves the loop only; finish() below still closes the open batch.
      result.error = old.error();
      break;
    }
    result.read = row;
    TSongInfo song;
    song.skladba = old.text(c.skladba);
    song.interpret = old.text(c.interpret);
    song.album = old.text(c.album);
    song.sekundy = clamped(old.integer(c.sekundy));
    song.velkost = clamped(old.integer(c.velkost));
    song.subor = old.text(c.subor);
    bool take = true;
    if (form == OldForm::Version1) {
      const QString disk = old.text(c.disk);
      // Skipped rows use up their number too: when row 2 is skipped, the next song still gets
      // track 3.
      song.track = row;
      if (ParseDiskSerial(disk, &song.serial)) {
        song.disklab = diskNames.nameOf(disk);
      } else {
        skip(ConvertNotice::DiskNotHexadecimal, disk);
        take = false;
      }
    } else {
      song.serial = clamped(old.integer(c.serial));
      song.disklab = old.text(c.disklab);
      // An older table without this column gives track 0.
      song.track = c.track < 0 ? 0 : clamped(old.integer(c.track));
    }
    // The text() calls above set the fault when a memo cannot be read, so it is asked after them.
    // A row already skipped is not counted a second time.
    if (take && !old.rowFault().isEmpty()) {
      skip(ConvertNotice::RowUnreadable, old.rowFault());
      take = false;
    }
    if (take) {
      if (!inserts.begin()) break;
      const InsertResult inserted = target.InsertSong(song);
      const bool going = inserts.rowDone(inserted.stored, inserted.code, inserted.error);
      // Counted before the loop may end, so that the row that ends it is in the counts as well.
      if (!inserted) refuse(ConvertNotice::SongRefused, 1, inserted.error);
      if (!going || !inserts.commitIfDue()) break;
    }

    // Every 25th row reports progress and asks for a stop; the rows between call keepAlive, but
    // only once 30 ms have passed since its last call.
    if (row % kProgressRows == 0) {
      if (hooks.progress) hooks.progress(inserts.done());
      if (hooks.aborted && hooks.aborted()) {
        // An abort noticed at the very last row is no stop, as no row is left to read.
        result.stopped = row < int(order.size());
        break;
      }
    } else if (hooks.keepAlive && sinceKeepAlive.elapsed() >= kKeepAliveMs) {
      hooks.keepAlive();
      sinceKeepAlive.restart();
    }
  }
  // The report is taken after this, so that it covers the last batch.
  inserts.finish();
  result.written = inserts.report();
  result.converted = result.written.stored;
  if (result.written.ended) result.stopped = true;
  qCInfo(lcConvert) << "converted" << result.converted << "of" << result.read << "rows of" << old.path()
                    << (result.stopped ? "(stopped)" : "");
  return result;
}
