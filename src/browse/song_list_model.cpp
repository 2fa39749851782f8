#include "browse/song_list_model.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/catalogue.h"
#include "core/seconds_to_text.h"
#include "core/song_table.h"
#include "settings/message_texts.h"

namespace {

const char* const kFields[] = {"skladba_id", "serial", "disklab", "skladba", "interpret",
                               "album",      "sekundy", "velkost", "track",  "time"};

}  // namespace

SongListModel::SongListModel(QObject* parent) : QSqlQueryModel(parent) {}

SongListModel::~SongListModel() { forgetQuery(); }

void SongListModel::followCatalogue(Catalogue& catalogue) {
  connect(&catalogue, &Catalogue::tableClosing, this, &SongListModel::close);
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

  m_path = selected;
  m_options = options;
  m_statement = filtered(SongTable::songListSelect());
  m_statement.addLine(sortClause);

  QSqlQuery query(table.database());
  if (!m_statement.exec(query)) {
    if (error) *error = query.lastError().text();
    m_statement = Statement();
    return false;
  }
  setQuery(std::move(query));
  if (lastError().isValid()) {
    if (error) *error = lastError().text();
    close();
    return false;
  }
  m_table = &table;
  m_textWidth = table.textWidth();
  m_count = -1;
  emit opened();
  return true;
}

void SongListModel::close() {
  const bool wasOpen = isOpen();
  forgetQuery();
  m_table = nullptr;
  m_statement = Statement();
  m_path.clear();
  m_options = FilterOptions();
  m_count = -1;
  clearMarks();
  if (wasOpen) emit closed();
}

// QSqlQueryModel::clear() leaves a result bound to the connection's driver behind, and a
// later clear() after the connection has gone dereferences it; the default query is the
// shared null result, which outlives every connection.
void SongListModel::forgetQuery() { setQuery(QSqlQuery()); }

int SongListModel::songCount() {
  if (!m_table) return 0;
  if (m_count >= 0) return m_count;
  QSqlQuery query(m_table->database());
  query.setForwardOnly(true);
  if (!filtered(QStringLiteral("select count(*) from songs d")).exec(query) || !query.next()) return 0;
  m_count = query.value(0).toInt();
  return m_count;
}

int SongListModel::songId(int row) const {
  return QSqlQueryModel::data(index(row, SkladbaId)).toInt();
}

qint32 SongListModel::serialAt(int row) const { return QSqlQueryModel::data(index(row, Serial)).toInt(); }

QString SongListModel::diskLabelAt(int row) const {
  return QSqlQueryModel::data(index(row, Disklab)).toString();
}

QString SongListModel::titleAt(int row) const {
  return QSqlQueryModel::data(index(row, Interpret)).toString() + QStringLiteral(" - ") +
         QSqlQueryModel::data(index(row, Skladba)).toString();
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
  QSqlQuery query(m_table->database());
  query.setForwardOnly(true);
  if (!filtered(QStringLiteral("select skladba_id from songs d")).exec(query)) return false;
  const bool none = m_marked.isEmpty();
  while (query.next()) {
    const int id = query.value(0).toInt();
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
  return true;
}

void SongListModel::clearMarks() {
  if (m_marked.isEmpty() && m_markedOrder.isEmpty()) return;
  m_marked.clear();
  m_markedOrder.clear();
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {MarkedRole});
  emit marksChanged();
}

int SongListModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return QSqlQueryModel::columnCount() > 0 ? ColumnCount : 0;
}

QVariant SongListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == MarkedRole) return isMarked(index.row());
  if (index.column() == Time) {
    if (role == Qt::DisplayRole) {
      const QVariant seconds = QSqlQueryModel::data(this->index(index.row(), Sekundy));
      return seconds.isNull() ? QString() : SecondsToText(seconds.toInt(), false);
    }
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  return QSqlQueryModel::data(index, role);
}

QVariant SongListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QSqlQueryModel::headerData(section, orientation, role);
  }
  const TInterfaceWords& words = InterfaceWords();
  switch (section) {
    case Skladba: return words.sSong;
    case Interpret: return words.sArtist;
    case Album: return words.sAlbum;
    case Track: return words.sTrack;
    case Time: return words.sTime;
    default: return fieldName(section);
  }
}

Qt::ItemFlags SongListModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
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
