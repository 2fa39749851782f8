#pragma once

#include <QObject>
#include <QPoint>
#include <QStyledItemDelegate>

class QTableView;
class SongListModel;

// How the grid's rows are marked, apart from the current row:
// - a click moves the current row and takes every mark away; a click on a marked row
//   keeps the marks until the button is released without a drag;
// - Ctrl+click and Ctrl+Space mark or unmark one row; Shift+click marks the rows from
//   the last one clicked;
// - Shift with the arrow, page, Home and End keys marks the rows passed; the same keys
//   alone take the marks away, with Ctrl they leave them as they are.
// A drag with the left button held past the system's drag distance carries the marked
// songs (their ids, in the order marked).
class TGridMarking : public QObject {
  Q_OBJECT

 public:
  TGridMarking(QTableView* grid, SongListModel* list);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool viewportEvent(QEvent* event);
  bool gridKey(QKeyEvent* event);
  void currentRowChanged(int row, int previous);
  void markRange(int from, int to);
  void startDrag();

  QTableView* m_grid;
  SongListModel* m_list;
  int m_anchor = -1;
  QPoint m_pressPos;
  int m_pressRow = -1;
  bool m_clearOnRelease = false;
  // The modifiers of a navigation key whose move of the current row is under way.
  bool m_navigating = false;
  Qt::KeyboardModifiers m_navModifiers;
};

// Paints the marked rows of the grid: tinted and bold.
class TGridRowDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
