#include "browse/song_list_model.h"

#include <QSqlError>

#include "browse/browse_log.h"
#include "browse/sqlite_rows.h"
#include "core/catalogue.h"
#include "core/seconds_to_text.h"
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

SongListModel::~SongListModel() = default;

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

Statement SongListModel::filtered(const QString& head) const {
  Statement statement(head);
  AddNodeFilter(m_path, m_options, statement);
  return statement;
}

bool SongListModel::open(SongTable& table, const NodePath& selected, const FilterOptions& options,
                         const QString& sortClause, QString* error) {
  close();
  m_error.clear();
  if (!table.isOpen() && !table.open()) {
    if (error) *error = QStringLiteral("no song table in %1").arg(table.filePath());
    return false;
  }
  // A table of the form without track gains the column once; the 50-wide form needs
  // nothing but the width the fields report.
  if (!table.hasTrack() && !table.AddTrackField()) {
    if (error) *error = table.database().lastError().text();
    return false;
  }

  beginResetModel();
  m_path = selected;
  m_options = options;
  m_statement = filtered(SongTable::songListSelect());
  // Keys that another tool left missing are computed while the list sorts, until a fill
  // has made them (fillSortKeys): the order is the same either way.
  m_keyState = ::sortKeyState(table.database());
  m_statement.addLine(orderingFor(sortClause, m_keyState));
  m_reader = std::make_unique<SqliteRows>(table.database(), m_statement);
  const bool read = m_reader->ok() && readPage(m_rows, m_texts, 0);
  if (!read) {
    if (error) *error = m_reader ? m_reader->error() : m_error;
    forgetRows();
    m_statement = Statement();
    m_path.clear();
    m_options = FilterOptions();
    endResetModel();
    return false;
  }
  m_table = &table;
  m_textWidth = table.textWidth();
  m_count = -1;
  endResetModel();
  emit opened();
  return true;
}

bool SongListModel::readPage(std::vector<Row>& rows, std::vector<char>& texts, qint64 textBase) {
  const size_t first = rows.size();
  while (rows.size() - first < size_t(kPageSize) && m_reader->next()) {
    Row row{};
    row.textStart = textBase + qint64(texts.size());
    for (int column = 0; column < Time; ++column) {
      if (m_reader->isNull(column)) row.nulls |= quint16(1u << column);
      if (kNumberSlot[column] >= 0) {
        row.numbers[kNumberSlot[column]] = qint32(m_reader->integer(column));
      } else {
        const QByteArrayView bytes = m_reader->utf8(column);
        row.textLength[kTextSlot[column]] = quint32(bytes.size());
        texts.insert(texts.end(), bytes.begin(), bytes.end());
      }
    }
    rows.push_back(row);
  }
  if (!m_reader->ok()) {
    m_error = m_reader->error();
    m_reader.reset();
    return false;
  }
  // A short page is the last one: the statement lets go of the table at once.
  if (rows.size() - first < size_t(kPageSize)) m_reader.reset();
  return true;
}

void SongListModel::forgetRows() {
  m_reader.reset();
  std::vector<Row>().swap(m_rows);
  std::vector<char>().swap(m_texts);
  m_marked.clear();
  m_markedOrder.clear();
}

void SongListModel::close() {
  const bool wasOpen = isOpen();
  const bool hadMarks = !m_markedOrder.isEmpty();
  if (wasOpen || !m_rows.empty() || m_reader) {
    beginResetModel();
    forgetRows();
    m_table = nullptr;
    m_statement = Statement();
    m_path.clear();
    m_options = FilterOptions();
    m_count = -1;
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

bool SongListModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && m_reader; }

void SongListModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || !m_reader) return;
  std::vector<Row> rows;
  std::vector<char> texts;
  rows.reserve(kPageSize);
  const bool read = readPage(rows, texts, qint64(m_texts.size()));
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

bool SongListModel::markAll() {
  if (!m_table) return false;
  SqliteRows rows(m_table->database(), filtered(QStringLiteral("select skladba_id from songs d")));
  if (!rows.ok()) return false;
  const bool none = m_marked.isEmpty();
  while (rows.next()) {
    const int id = int(rows.integer(0));
    if (none) {
      m_markedOrder.append(id);
    } else if (!m_marked.contains(id)) {
      m_marked.insert(id);
      m_markedOrder.append(id);
    }
  }
  if (none) {
    m_marked.reserve(m_markedOrder.size());
    for (const int id : std::as_const(m_markedOrder)) m_marked.insert(id);
  }
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {MarkedRole});
  emit marksChanged();
  return rows.ok();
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
                  const FilterOptions& options, const QString& sortClause, QString* error) {
  if (catalogue.CurrentTable().isEmpty()) return false;
  SongTable* table = catalogue.table();
  if (!table) {
    model.close();
    if (error) *error = QStringLiteral("no song table in %1").arg(catalogue.currentTablePath());
    return false;
  }
  return model.open(*table, selected, options, sortClause, error);
}

SongListCounts mainQAfterOpen(SongListModel& model, SongTable& table) {
  return {model.songCount(), table.CountSongs()};
}
