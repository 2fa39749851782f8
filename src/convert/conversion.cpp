#include "convert/conversion.h"

#include <QElapsedTimer>
#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

#include "convert/convert_log.h"
#include "convert/disk_name_file.h"
#include "convert/paradox_table.h"
#include "core/song_info.h"
#include "core/song_table.h"

namespace {

constexpr int kProgressRows = 25;
// Large transactions: each commit writes every page the batch touched once more.
constexpr int kCommitRows = 5000;
constexpr int kKeepAliveMs = 30;

struct Columns {
  int id, skladba, interpret, album, sekundy, velkost, subor;
  int disk, serial, disklab, track;
};

Columns findColumns(const ParadoxTable& table) {
  auto at = [&table](const char* name) { return table.columnIndex(QLatin1String(name)); };
  return {at("skladba_id"), at("skladba"), at("interpret"), at("album"),   at("sekundy"), at("velkost"),
          at("subor"),      at("disk"),    at("serial"),    at("disklab"), at("track")};
}

qint32 clamped(qint64 value) {
  return qint32(
      std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// The reading order: ascending skladba_id, rows of equal or missing id in file order.
bool readingOrder(ParadoxTable& table, int idColumn, std::vector<int>& order, QString& error) {
  order.resize(size_t(table.rowCount()));
  std::iota(order.begin(), order.end(), 0);
  if (idColumn < 0) return true;
  std::vector<qint64> ids(order.size());
  bool ascending = true;
  for (int row = 0; row < table.rowCount(); ++row) {
    if (!table.readRow(row)) {
      error = table.error();
      return false;
    }
    ids[size_t(row)] = table.integer(idColumn);
    if (row > 0 && ids[size_t(row)] < ids[size_t(row) - 1]) ascending = false;
  }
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

// Inserts in transactions of kCommitRows rows; counts what the table stores and refuses.
class BatchedInserts {
 public:
  BatchedInserts(SongTable& table, ConvertResult& result, const ConvertHooks& hooks, const int& row)
      : m_table(table), m_result(result), m_hooks(hooks), m_row(row) {}
  ~BatchedInserts() { commit(); }

  // Stored, and inserted in the open transaction.
  int done() const { return m_result.converted + m_pending; }

  void insert(const TSongInfo& song) {
    if (!m_open) {
      m_open = m_table.transaction();
      m_pending = 0;
    }
    const InsertResult inserted = m_table.InsertSong(song);
    if (!inserted) {
      refuse(ConvertNotice::SongRefused, 1, inserted.error);
      if (m_open && !m_table.inTransaction()) {
        // SQLite ended the transaction itself (a full disk, an I/O error): its rows are gone.
        m_table.rollback();
        m_open = false;
        refuse(ConvertNotice::BatchRefused, m_pending, inserted.error);
        m_pending = 0;
      }
      return;
    }
    if (!m_open) {
      ++m_result.converted;
    } else if (++m_pending >= kCommitRows) {
      commit();
    }
  }

  void commit() {
    if (!m_open) return;
    m_open = false;
    if (m_table.commit()) {
      m_result.converted += m_pending;
    } else {
      const QString reason = m_table.lastError();
      m_table.rollback();
      refuse(ConvertNotice::BatchRefused, m_pending, reason);
    }
    m_pending = 0;
  }

 private:
  void refuse(ConvertNotice notice, int rows, const QString& reason) {
    if (rows <= 0) return;
    qCWarning(lcConvert) << "the table" << m_table.filePath() << "refused" << rows << "rows:" << reason;
    if (!m_result.skipped.contains(notice)) m_result.firstSubject.insert(notice, reason);
    m_result.skipped[notice] += rows;
    if (m_hooks.notice) m_hooks.notice(notice, m_row, reason);
  }

  SongTable& m_table;
  ConvertResult& m_result;
  const ConvertHooks& m_hooks;
  const int& m_row;
  bool m_open = false;
  int m_pending = 0;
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
    if (value > 0xFFFFFFFFull) return false;
  }
  *serial = qint32(quint32(value));
  return true;
}

ConvertResult ConvertOldTable(ParadoxTable& old, OldForm form, const DiskNameFile& diskNames,
                              SongTable& target, const ConvertHooks& hooks) {
  ConvertResult result;
  const Columns c = findColumns(old);
  std::vector<int> order;
  if (!readingOrder(old, c.id, order, result.error)) return result;

  int row = 0;
  auto skip = [&](ConvertNotice notice, const QString& subject) {
    qCInfo(lcConvert) << "row" << row << "skipped:" << int(notice) << subject;
    if (!result.skipped.contains(notice)) result.firstSubject.insert(notice, subject);
    ++result.skipped[notice];
    if (hooks.notice) hooks.notice(notice, row, subject);
  };
  QElapsedTimer sinceKeepAlive;
  sinceKeepAlive.start();
  const IndexesAfterRows indexes(target);
  BatchedInserts inserts(target, result, hooks, row);
  for (const int fileRow : order) {
    ++row;
    if (!old.readRow(fileRow)) {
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
      song.track = c.track < 0 ? 0 : clamped(old.integer(c.track));
    }
    if (take && !old.rowFault().isEmpty()) {
      skip(ConvertNotice::RowUnreadable, old.rowFault());
      take = false;
    }
    if (take) inserts.insert(song);

    if (row % kProgressRows == 0) {
      if (hooks.progress) hooks.progress(inserts.done());
      if (hooks.aborted && hooks.aborted()) {
        result.stopped = row < int(order.size());
        break;
      }
    } else if (hooks.keepAlive && sinceKeepAlive.elapsed() >= kKeepAliveMs) {
      hooks.keepAlive();
      sinceKeepAlive.restart();
    }
  }
  inserts.commit();
  qCInfo(lcConvert) << "converted" << result.converted << "of" << result.read << "rows of" << old.path()
                    << (result.stopped ? "(stopped)" : "");
  return result;
}
