#pragma once

#include <QAbstractProxyModel>
#include <QList>
#include <QString>

#include "browse/sort_columns.h"

class SongListModel;

// The grid's columns over the song list: each column shows one field of the list under
// its own title and carries its title's sort marker. The columns stay while the list
// is closed, so the grid keeps its titles, widths and order.
class TGridColumns : public QAbstractProxyModel {
  Q_OBJECT

 public:
  // Header roles: the column's field name (Qt::UserRole, text) and its sort marker.
  static constexpr int FieldRole = Qt::UserRole;
  static constexpr int SortMarkerRole = Qt::UserRole + 2;

  struct Column {
    QString field;
    QString title;
    SortMarker marker = SortMarker::None;
  };

  // The design columns (GridDesignColumns).
  explicit TGridColumns(QObject* parent = nullptr);

  void setSongList(SongListModel* list);
  SongListModel* songList() const { return m_list; }

  const QList<Column>& columns() const { return m_columns; }
  // Column of a field; -1 when no column shows it.
  int columnOfField(const QString& field) const;
  QString fieldOf(int column) const { return m_columns.value(column).field; }
  SortMarker markerOf(int column) const { return m_columns.value(column).marker; }

  void setField(int column, const QString& field);
  void setTitle(int column, const QString& title);
  void setMarker(int column, SortMarker marker);
  void clearMarkers();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  QModelIndex sibling(int row, int column, const QModelIndex& idx) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
  QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void setSourceModel(QAbstractItemModel* model) override;
  int sourceColumn(int column) const;

  SongListModel* m_list = nullptr;
  QList<Column> m_columns;
};
