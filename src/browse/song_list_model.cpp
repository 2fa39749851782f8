#include "browse/song_list_model.h"

#include <sqlite3.h>

#include <QSqlError>
#include <thread>
#include <tuple>

#include "browse/browse_log.h"
#include "browse/sqlite_rows.h"
#include "core/catalogue.h"
#include "core/long_command.h"
#include "core/seconds_to_text.h"
#include "core/side_connection.h"
#include "core/song_table.h"
#include "core/sort_keys.h"
#include "settings/message_texts.h"

namespace {

const char* const kFields[] = {"skladba_id", "serial",  "disklab", "skladba", "interpret",
                               "album",      "sekundy", "velkost", "track",   "time"};

// Where a column's value lies in a Row: a number slot or a text slot; -1 for neither.
constexpr int kNumberSlot[] = {0, 1, -1, -1, -1, -1, 2, 3, 4, -1};
constexpr int kTextSlot[] = {-1, -1, 0, 1, 2, 3, -1, -1, -1, -1};

}  // namespace

SongListModel::SongListModel(QObject* parent) : QAbstractTableModel(parent) {}

SongListModel::~SongListModel() {
  if (m_rest) park(std::move(*m_rest));
  joinEndedReadings(true);
}

void SongListModel::followCatalogue(Catalogue& catalogue) {
  connect(&catalogue, &Catalogue::tableClosing, this, &SongListModel::close);
  m_words = &catalogue.texts();
}

QString SongListModel::fieldName(int column) {
  return column >= 0 && column < ColumnCount ? QString::fromLatin1(kFields[column]) : QString();
}

int SongListModel::columnOfField(const QString& field) {
  for (int column = 0; column < ColumnCount; ++column) {
    if (field == QLatin1String(kFields[column])) return column;
  }
  return -1;
}

Statement SongListModel::filteredBy(const QString& head, const NodePath& path, const FilterOptions& options) {
  Statement statement(head);
  AddNodeFilter(path, options, statement);
  return statement;
}

Statement SongListModel::filtered(const QString& head) const { return filteredBy(head, m_path, m_options); }

// What the reading thread hands back: the first page, the counts, and the statement
// with its connection for the pages after it.
struct SongListModel::Reading {
  std::shared_ptr<SideConnection> connection;
  // When set, the counts are read on it beside the first page.
  std::shared_ptr<SideConnection> countConnection;
  std::unique_ptr<SqliteRows> reader;
  std::vector<Row> rows;
  std::vector<char> texts;
  qint64 count = -1;
  qint64 seconds = 0;
  qint64 kilobytes = 0;
  qint64 total = -1;
  QString error;
  // The whole statement when `reader` was limited to the first page: the rows after it
  // are read on, once the first page is handed over.
  Statement rest;
  bool wantsRest = false;
  std::unique_ptr<SqliteRows> restReader;
  std::vector<Row> restRows;
  std::vector<char> restTexts;
  QString restError;
  // The first page and the counts are there; everything is.
  std::atomic<bool> firstReady{false};
  std::atomic<bool> done{false};
};

namespace {

// The number of songs of `total` into the reading; false with the reason in `error`.
template <typename Into>
bool readTotal(sqlite3* db, const Statement& total, Into& into, QString& error) {
  SqliteRows all(db, total);
  if (!all.next()) {
    error = all.error();
    return false;
  }
  into.total = all.integer(0);
  return true;
}

// The count and sums of `count`, then the total when that statement is not empty.
template <typename Into>
bool readCounts(sqlite3* db, const Statement& count, const Statement& total, Into& into, QString& error) {
  SqliteRows counted(db, count);
  if (!counted.next()) {
    error = counted.error();
    return false;
  }
  into.count = counted.integer(0);
  into.seconds = counted.integer(1);
  into.kilobytes = counted.integer(2);
  return total.text().isEmpty() || readTotal(db, total, into, error);
}

}  // namespace

void SongListModel::read(Reading& reading, const Statement& statement, const Statement& count,
                         const Statement& total) {
  readFirstPage(reading, statement, count, total);
  if (reading.rest.text().isEmpty()) {
    reading.firstReady = true;
    return;
  }
  // The limited statement ends with the first page; a full page may have more after it.
  reading.wantsRest = reading.error.isEmpty() && reading.reader != nullptr;
  reading.reader.reset();
  reading.firstReady = true;
  if (!reading.wantsRest) return;
  reading.restReader = std::make_unique<SqliteRows>(reading.connection->handle(), reading.rest);
  if (!reading.restReader->ok()) {
    reading.restError = reading.restReader->error();
    reading.restReader.reset();
    return;
  }
  readRows(reading.restReader, reading.restRows, reading.restTexts, 0, &reading.restError);
}

void SongListModel::readFirstPage(Reading& reading, const Statement& statement, const Statement& count,
                                  const Statement& total) {
  sqlite3* db = reading.connection->handle();
  // A first page that must sort every song (its keys still missing) takes as long as the
  // counts: they go on the other core meanwhile.
  std::thread counting;
  QString countError;
  if (reading.countConnection && !count.text().isEmpty())
    counting = std::thread([&reading, &count, &total, &countError] {
      readCounts(reading.countConnection->handle(), count, total, reading, countError);
    });
  reading.reader = std::make_unique<SqliteRows>(db, statement);
  const bool firstPage =
      reading.reader->ok() && readRows(reading.reader, reading.rows, reading.texts, 0, &reading.error);
  if (!firstPage && reading.error.isEmpty()) reading.error = reading.reader->error();
  if (counting.joinable()) {
    counting.join();
    if (reading.error.isEmpty()) reading.error = countError;
    return;
  }
  if (!firstPage || count.text().isEmpty()) return;  // counts known from the opening before
  if (reading.reader) {
    readCounts(db, count, total, reading, reading.error);
    return;
  }
  // The whole list is in the first page: counted without another statement.
  reading.count = qint64(reading.rows.size());
  for (const Row& row : reading.rows) {
    if (!(row.nulls & (1u << Sekundy))) reading.seconds += row.numbers[kNumberSlot[Sekundy]];
    if (!(row.nulls & (1u << Velkost))) reading.kilobytes += row.numbers[kNumberSlot[Velkost]];
  }
  if (!total.text().isEmpty()) readTotal(db, total, reading, reading.error);
}

namespace {

// Changes whenever the table's file changes: commits of other connections (SQLite's
// data_version) and the rows that this connection has changed.
QPair<qint64, qint64> dataStamp(SongTable& table) {
  sqlite3* db = table.handle();
  if (!db) return {-1, -1};
  qint64 version = -1;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    version = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return {version, sqlite3_total_changes64(db)};
}

}  // namespace

bool SongListModel::open(SongTable& table, const NodePath& selected, const FilterOptions& options,
                         const QString& sortClause, QString* error, const WaitForRead& wait) {
  m_error.clear();
  if (!table.isOpen() && !table.open()) {
    if (error) *error = QStringLiteral("no song table in %1").arg(table.filePath());
    close();
    return false;
  }
  // A table of the form without track gains the column once; the 50-wide form needs
  // nothing but the width the fields report.
  if (!table.hasTrack() && !table.AddTrackField()) {
    if (error) *error = table.database().lastError().text();
    close();
    return false;
  }

  Statement statement = filteredBy(SongTable::songListSelect(), selected, options);
  // Keys that another tool left missing are computed while the list sorts, until a fill
  // has made them (fillSortKeys): the order is the same either way.
  const SortKeyState keyState = ::sortKeyState(table.database());
  const QString ordering = orderingFor(sortClause, keyState);
  statement.addLine(ordering);
  // Ordered by keys made on the fly, the first page sorts every song: limited to that
  // page, SQLite keeps only its rows while it sorts. The songs' ids part equal keys, so
  // that the rows after it (read on after the first page shows) follow on exactly.
  const bool sortsEverySong = keyState != SortKeyState::Complete && !ordering.trimmed().isEmpty();
  if (sortsEverySong) statement.addLine(QStringLiteral(", d.skladba_id"));
  const Statement count = filteredBy(
      QStringLiteral("select count(*), sum(sekundy), sum(velkost) from songs d"), selected, options);
  const Statement total(QStringLiteral("select count(*) from songs"));
  const bool wholeTable = !count.hasWhere();
  // Another order of the same songs, nothing written since: the counts stay.
  const QPair<qint64, qint64> stamp = dataStamp(table);
  const bool countsKnown = m_table == &table && m_count >= 0 && m_sums && m_total >= 0 && stamp.first >= 0 &&
                           stamp == m_countStamp && count.text() == m_countStatement.text() &&
                           count.params() == m_countStatement.params();

  // The first page and the counts, which on a large table or a filter that no index
  // serves take a while, are read on a thread and a connection of their own; the list
  // shown stays until they are there. Whoever opens decides how to wait.
  auto reading = std::make_shared<Reading>();
  std::optional<Pending> pending;
  quint64 generation = 0;
  if (sideConnectionSees(table, statement.text()))
    reading->connection = std::make_shared<SideConnection>(table);
  if (reading->connection && reading->connection->isOpen()) {
    generation = ++m_generation;
    if (!countsKnown && keyState != SortKeyState::Complete) {
      reading->countConnection = std::make_shared<SideConnection>(table);
      if (!reading->countConnection->isOpen()) reading->countConnection.reset();
    }
    Statement first = statement;
    if (sortsEverySong) {
      first.addLine(QStringLiteral(" limit %1").arg(kPageSize));
      reading->rest = statement;
      reading->rest.addLine(QStringLiteral(" limit -1 offset %1").arg(kPageSize));
    }
    auto thread = std::make_unique<std::thread>(
        [this, reading, first, count, total, wholeTable, countsKnown, generation] {
          read(*reading, first, countsKnown ? Statement() : count, wholeTable ? Statement() : total);
          reading->done = true;
          if (reading->wantsRest)
            QMetaObject::invokeMethod(
                this, [this, generation] { adoptRest(generation, true); }, Qt::QueuedConnection);
        });
    const std::shared_ptr<SideConnection> connection = reading->connection;
    const std::shared_ptr<SideConnection> countConnection = reading->countConnection;
    if (wait)
      wait([reading] { return reading->firstReady.load(); },
           [connection, countConnection] {
             connection->stop();
             if (countConnection) countConnection->stop();
           });
    else
      thread->join();
    // The thread goes on only to read the rows after a limited first page.
    pending = Pending{reading, std::move(thread), generation};
    if (!reading->wantsRest) {
      if (pending->thread->joinable()) pending->thread->join();
      pending.reset();
    }
    if (wholeTable) reading->total = reading->count;
    if (countsKnown) {
      reading->count = m_count;
      reading->total = m_total;
      std::tie(reading->seconds, reading->kilobytes) = *m_sums;
    }
    if (generation != m_generation) {
      // Closed or opened again while it was read: this reading is no longer wanted.
      if (pending) park(std::move(*pending));
      if (error) *error = QStringLiteral("superseded");
      return false;
    }
    if (reading->connection->stopped() && reading->error.isEmpty())
      reading->error = QStringLiteral("interrupted");
  } else {
    // On the table's connection, here and now.
    ++m_generation;
    reading->connection.reset();
    reading->reader = std::make_unique<SqliteRows>(table.database(), statement);
    if (!reading->reader->ok() ||
        !readRows(reading->reader, reading->rows, reading->texts, 0, &reading->error)) {
      if (reading->error.isEmpty()) reading->error = reading->reader->error();
    }
  }
  if (!reading->error.isEmpty()) {
    if (pending) park(std::move(*pending));
    if (error) *error = reading->error;
    m_error = reading->error;
    close();
    return false;
  }

  const bool wasOpen = isOpen();
  const bool hadMarks = !m_markedOrder.isEmpty();
  beginResetModel();
  forgetRows();
  m_rows = std::move(reading->rows);
  m_texts = std::move(reading->texts);
  m_reader = std::move(reading->reader);
  m_connection = reading->connection;
  m_path = selected;
  m_options = options;
  m_statement = statement;
  m_keyState = keyState;
  m_table = &table;
  m_textWidth = table.textWidth();
  m_count = int(reading->count);
  m_total = int(reading->total);
  m_countStatement = count;
  m_countStamp = stamp;
  m_sums = reading->count >= 0
               ? std::optional<std::pair<qint64, qint64>>({reading->seconds, reading->kilobytes})
               : std::nullopt;
  endResetModel();
  if (pending) {
    m_rest = std::move(pending);
    if (reading->done) adoptRest(generation, false);
  }
  if (hadMarks) emit marksChanged();
  if (wasOpen) emit closed();
  emit opened();
  return true;
}

void SongListModel::adoptRest(quint64 generation, bool insertNow) {
  if (!m_rest || m_rest->generation != generation) {
    joinEndedReadings(false);
    return;
  }
  Pending pending = std::move(*m_rest);
  m_rest.reset();
  if (pending.thread->joinable()) pending.thread->join();
  Reading& reading = *pending.reading;
  m_stashRows = std::move(reading.restRows);
  m_stashTexts = std::move(reading.restTexts);
  m_reader = std::move(reading.restReader);
  if (!reading.restError.isEmpty()) {
    m_error = reading.restError;
    qCWarning(lcBrowse) << "reading the song list failed:" << m_error;
    emit readFailed(m_error);
  }
  if (insertNow && !m_stashRows.empty()) fetchMore();
}

void SongListModel::park(Pending pending) {
  pending.reading->connection->stop();
  m_parked.push_back(std::move(pending));
  joinEndedReadings(false);
}

void SongListModel::joinEndedReadings(bool all) {
  for (auto it = m_parked.begin(); it != m_parked.end();) {
    if (all || it->reading->done) {
      if (it->thread->joinable()) it->thread->join();
      it = m_parked.erase(it);
    } else {
      ++it;
    }
  }
}

bool SongListModel::readRows(std::unique_ptr<SqliteRows>& reader, std::vector<Row>& rows,
                             std::vector<char>& texts, qint64 textBase, QString* error) {
  const size_t first = rows.size();
  while (rows.size() - first < size_t(kPageSize) && reader->next()) {
    Row row{};
    row.textStart = textBase + qint64(texts.size());
    for (int column = 0; column < Time; ++column) {
      if (reader->isNull(column)) row.nulls |= quint16(1u << column);
      if (kNumberSlot[column] >= 0) {
        row.numbers[kNumberSlot[column]] = qint32(reader->integer(column));
      } else {
        const QByteArrayView bytes = reader->utf8(column);
        row.textLength[kTextSlot[column]] = quint32(bytes.size());
        texts.insert(texts.end(), bytes.begin(), bytes.end());
      }
    }
    rows.push_back(row);
  }
  if (!reader->ok()) {
    *error = reader->error();
    reader.reset();
    return false;
  }
  // A short page is the last one: the statement lets go of the table at once.
  if (rows.size() - first < size_t(kPageSize)) reader.reset();
  return true;
}

void SongListModel::forgetRows() {
  if (m_rest) {
    park(std::move(*m_rest));
    m_rest.reset();
  }
  std::vector<Row>().swap(m_stashRows);
  std::vector<char>().swap(m_stashTexts);
  m_reader.reset();
  m_connection.reset();
  std::vector<Row>().swap(m_rows);
  std::vector<char>().swap(m_texts);
  m_marked.clear();
  m_markedOrder.clear();
}

void SongListModel::close() {
  ++m_generation;
  const bool wasOpen = isOpen();
  const bool hadMarks = !m_markedOrder.isEmpty();
  if (wasOpen || !m_rows.empty() || m_reader || m_rest) {
    beginResetModel();
    forgetRows();
    m_table = nullptr;
    m_statement = Statement();
    m_path.clear();
    m_options = FilterOptions();
    m_count = -1;
    m_total = -1;
    m_sums.reset();
    m_countStatement = Statement();
    endResetModel();
  }
  if (hadMarks) emit marksChanged();
  if (wasOpen) emit closed();
}

int SongListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.size());
}

int SongListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !m_table ? 0 : ColumnCount;
}

bool SongListModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && (m_reader || !m_stashRows.empty());
}

void SongListModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || !canFetchMore()) return;
  std::vector<Row> rows;
  std::vector<char> texts;
  bool read = true;
  if (!m_stashRows.empty()) {
    rows.swap(m_stashRows);
    texts.swap(m_stashTexts);
    for (Row& row : rows) row.textStart += qint64(m_texts.size());
  } else {
    rows.reserve(kPageSize);
    read = readRows(m_reader, rows, texts, qint64(m_texts.size()), &m_error);
  }
  if (!rows.empty()) {
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + rows.size()) - 1);
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    m_texts.insert(m_texts.end(), texts.begin(), texts.end());
    endInsertRows();
  }
  if (!read) {
    qCWarning(lcBrowse) << "reading the song list failed:" << m_error;
    emit readFailed(m_error);
  }
}

int SongListModel::songCount() {
  if (!m_table) return 0;
  if (m_count >= 0) return m_count;
  SqliteRows rows(m_table->database(), filtered(QStringLiteral("select count(*) from songs d")));
  if (!rows.next()) {
    m_error = rows.error();
    qCWarning(lcBrowse) << "counting the song list failed:" << m_error;
    return 0;
  }
  m_count = int(rows.integer(0));
  return m_count;
}

QString SongListModel::textAt(int row, int column) const {
  if (row < 0 || row >= rowCount() || kTextSlot[column] < 0) return {};
  const Row& r = m_rows[size_t(row)];
  if (r.nulls & (1u << column)) return {};
  qint64 start = r.textStart;
  for (int slot = 0; slot < kTextSlot[column]; ++slot) start += r.textLength[slot];
  return QString::fromUtf8(m_texts.data() + start, qsizetype(r.textLength[kTextSlot[column]]));
}

QVariant SongListModel::value(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= Time) return {};
  const Row& r = m_rows[size_t(row)];
  if (kNumberSlot[column] >= 0) {
    if (r.nulls & (1u << column)) return QVariant();
    return r.numbers[kNumberSlot[column]];
  }
  return textAt(row, column);
}

int SongListModel::songId(int row) const { return value(row, SkladbaId).toInt(); }

qint32 SongListModel::serialAt(int row) const { return value(row, Serial).toInt(); }

QString SongListModel::diskLabelAt(int row) const { return textAt(row, Disklab); }

QString SongListModel::titleAt(int row) const {
  return textAt(row, Interpret) + QStringLiteral(" - ") + textAt(row, Skladba);
}

bool SongListModel::isMarked(int row) const {
  return !m_marked.isEmpty() && row >= 0 && row < rowCount() && m_marked.contains(songId(row));
}

void SongListModel::setMarked(int row, bool marked) {
  if (row < 0 || row >= rowCount()) return;
  const int id = songId(row);
  if (marked == m_marked.contains(id)) return;
  if (marked) {
    m_marked.insert(id);
    m_markedOrder.append(id);
  } else {
    m_marked.remove(id);
    m_markedOrder.removeOne(id);
  }
  emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {MarkedRole});
  emit marksChanged();
}

bool SongListModel::markAll(LongCommand* command) {
  if (!m_table) return false;
  const quint64 generation = m_generation;
  std::vector<int> ids;
  {
    SqliteRows rows(m_table->database(), filtered(QStringLiteral("select skladba_id from songs d")));
    if (!rows.ok()) return false;
    while (rows.next()) {
      ids.push_back(int(rows.integer(0)));
      if (command && ids.size() % 4096 == 0) {
        // Events run here: the list may be opened again or closed meanwhile.
        command->keepAlive();
        if (command->aborted() || generation != m_generation) return false;
      }
    }
    if (!rows.ok()) return false;
  }
  const bool none = m_marked.isEmpty();
  if (none) {
    m_markedOrder.reserve(qsizetype(ids.size()));
    m_marked.reserve(qsizetype(ids.size()));
  }
  for (const int id : ids) {
    if (none) {
      m_markedOrder.append(id);
      m_marked.insert(id);
    } else if (!m_marked.contains(id)) {
      m_marked.insert(id);
      m_markedOrder.append(id);
    }
  }
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {MarkedRole});
  emit marksChanged();
  return true;
}

void SongListModel::clearMarks() {
  if (m_marked.isEmpty() && m_markedOrder.isEmpty()) return;
  m_marked.clear();
  m_markedOrder.clear();
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {MarkedRole});
  emit marksChanged();
}

QVariant SongListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == MarkedRole) return isMarked(index.row());
  if (index.column() == Time) {
    if (role == Qt::DisplayRole) {
      const QVariant seconds = value(index.row(), Sekundy);
      return seconds.isNull() ? QString() : SecondsToText(seconds.toInt(), false);
    }
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  if (role == Qt::DisplayRole || role == Qt::EditRole) return value(index.row(), index.column());
  return {};
}

QVariant SongListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  const TInterfaceWords& words = (m_words ? *m_words : defaultMessageTexts()).InterfaceWords();
  switch (section) {
    case Skladba:
      return words.sSong;
    case Interpret:
      return words.sArtist;
    case Album:
      return words.sAlbum;
    case Track:
      return words.sTrack;
    case Time:
      return words.sTime;
    default:
      return fieldName(section);
  }
}

Qt::ItemFlags SongListModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                         : Qt::NoItemFlags;
}

bool OpenSongList(SongListModel& model, Catalogue& catalogue, const NodePath& selected,
                  const FilterOptions& options, const QString& sortClause, QString* error,
                  const SongListModel::WaitForRead& wait) {
  if (catalogue.CurrentTable().isEmpty()) return false;
  SongTable* table = catalogue.table();
  if (!table) {
    model.close();
    if (error) *error = QStringLiteral("no song table in %1").arg(catalogue.currentTablePath());
    return false;
  }
  return model.open(*table, selected, options, sortClause, error, wait);
}

SongListCounts mainQAfterOpen(SongListModel& model, SongTable& table) {
  const int total = model.tableSongCount();
  return {model.songCount(), total >= 0 ? total : table.CountSongs()};
}
