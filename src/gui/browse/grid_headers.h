#pragma once

#include <QHeaderView>

class QTableView;

// The grid's column titles: buttons that show their column's sort marker (none, down,
// up) from the model's TGridColumns::SortMarkerRole.
class TSortHeaderView : public QHeaderView {
  Q_OBJECT

 public:
  explicit TSortHeaderView(QWidget* parent = nullptr);

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};

// The grid's indicator column: a narrow strip at the left that points at the current
// row.
class TGridIndicator : public QHeaderView {
  Q_OBJECT

 public:
  explicit TGridIndicator(QTableView* grid);

  QSize sizeHint() const override;

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  QTableView* m_grid;
};
