/*
 * Presents the song list to the grid through columns of its own, each naming the field it shows.
 * Rows pass through one to one, so only columns are translated: a cell's column gives a field, and
 * the field gives the list's column. Signals of the list are repeated with the same row numbers.
 * The columns live here and not in the list, so titles and sort markers survive its closing and
 * reopening.
 */
#include "gui/browse/grid_columns.h"

#include "browse/grid_design.h"
#include "browse/song_list_model.h"

TGridColumns::TGridColumns(QObject* parent) : QAbstractProxyModel(parent) {
  for (const GridDesignColumn& column : GridDesignColumns()) m_columns.append({column.field, column.title});
}

// m_list is set first, because the reset that follows makes views ask for rowCount, which reads
// it.
void TGridColumns::setSongList(SongListModel* list) {
  m_list = list;
  setSourceModel(list);
}

// Swaps the source inside one model reset, so views drop their old indexes. Each "about to" signal
// is paired with its closing one, as Qt requires of begin and end calls.
void TGridColumns::setSourceModel(QAbstractItemModel* model) {
  beginResetModel();
  // Without this the former source would go on driving the rows of this model.
  if (QAbstractItemModel* old = sourceModel()) disconnect(old, nullptr, this, nullptr);
  QAbstractProxyModel::setSourceModel(model);
  if (model) {
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &TGridColumns::beginResetModel);
    connect(model, &QAbstractItemModel::modelReset, this, &TGridColumns::endResetModel);
    // The source's row numbers are used unchanged, because nothing is sorted or filtered here.
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(model, &QAbstractItemModel::rowsInserted, this, &TGridColumns::endInsertRows);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TGridColumns::endRemoveRows);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { emit layoutAboutToBeChanged(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
    // Any change is widened to the full row, because a field can sit in any column. With five
    // columns, a change in row 3 is sent on as columns 0 to 4 of row 3.
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
              if (m_columns.isEmpty()) return;
              emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), int(m_columns.size()) - 1),
                               roles);
            });
  }
  endResetModel();
}

int TGridColumns::columnOfField(const QString& field) const {
  for (int i = 0; i < m_columns.size(); ++i)
    if (m_columns[i].field == field) return i;
  return -1;
}

// An unknown column or an unchanged field does nothing. Otherwise both the header and all cells of
// the column are announced, as they now show other data.
void TGridColumns::setField(int column, const QString& field) {
  if (column < 0 || column >= m_columns.size() || m_columns[column].field == field) return;
  m_columns[column].field = field;
  emit headerDataChanged(Qt::Horizontal, column, column);
  if (rowCount() > 0) emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

// Only the header is announced, because the cells do not depend on the title.
void TGridColumns::setTitle(int column, const QString& title) {
  if (column < 0 || column >= m_columns.size()) return;
  m_columns[column].title = title;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void TGridColumns::setMarker(int column, SortMarker marker) {
  if (column < 0 || column >= m_columns.size()) return;
  m_columns[column].marker = marker;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

// All markers are cleared first and announced once for the whole range.
void TGridColumns::clearMarkers() {
  for (int i = 0; i < m_columns.size(); ++i) m_columns[i].marker = SortMarker::None;
  if (!m_columns.isEmpty()) emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

// A column out of range yields an empty field through value(), so no bounds check is needed;
// mapToSource treats a negative result as no column.
int TGridColumns::sourceColumn(int column) const {
  return SongListModel::columnOfField(m_columns.value(column).field);
}

// The model is flat: rows exist only below the invalid root, and none without a list.
int TGridColumns::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !m_list ? 0 : m_list->rowCount();
}

int TGridColumns::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_columns.size());
}

QModelIndex TGridColumns::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return {};
  return createIndex(row, column);
}

QModelIndex TGridColumns::parent(const QModelIndex&) const { return {}; }

QModelIndex TGridColumns::sibling(int row, int column, const QModelIndex&) const {
  return index(row, column);
}

bool TGridColumns::hasChildren(const QModelIndex& parent) const {
  return !parent.isValid() && rowCount() > 0;
}

// Gives an invalid index, and so an empty cell, when the list has no column for the field.
QModelIndex TGridColumns::mapToSource(const QModelIndex& proxyIndex) const {
  if (!m_list || !proxyIndex.isValid()) return {};
  const int column = sourceColumn(proxyIndex.column());
  return column < 0 ? QModelIndex() : m_list->index(proxyIndex.row(), column);
}

// The first column showing the field wins if several do. A valid source index has no negative
// column, so columns with an unknown field cannot match.
QModelIndex TGridColumns::mapFromSource(const QModelIndex& sourceIndex) const {
  if (!sourceIndex.isValid()) return {};
  for (int i = 0; i < m_columns.size(); ++i)
    if (sourceColumn(i) == sourceIndex.column()) return index(sourceIndex.row(), i);
  return {};
}

QVariant TGridColumns::headerData(int section, Qt::Orientation orientation, int role) const {
  // Row numbers count from 1, so section 0 reads 1.
  if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  if (section < 0 || section >= m_columns.size()) return {};
  const Column& column = m_columns[section];
  switch (role) {
    case Qt::DisplayRole:
      return column.title;
    case FieldRole:
      return column.field;
    case SortMarkerRole:
      return int(column.marker);
    case Qt::TextAlignmentRole:
      // A title keeps the header's own alignment unless its cells sit at the right.
      for (const GridDesignColumn& design : GridDesignColumns())
        if (design.field == column.field && (design.alignment & Qt::AlignRight)) return int(design.alignment);
      return {};
    default:
      return {};
  }
}

// Cells can be selected but not edited, and views need not look for children.
Qt::ItemFlags TGridColumns::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                         : Qt::NoItemFlags;
}
