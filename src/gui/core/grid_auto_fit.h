#pragma once

#include <QObject>

class QTableView;

// The grid's automatic column widths: while on, the columns fill the grid's width,
// scaled in proportion whenever the grid changes its size; a column that the user
// widens or narrows takes its width from the columns right of it.
class GridAutoFit : public QObject {
  Q_OBJECT

 public:
  explicit GridAutoFit(QTableView* grid);

  bool isOn() const { return m_on; }
  void setOn(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Fits the columns from visual position `from` on into what the ones before it leave.
  void fit(int from);

  QTableView* m_grid;
  bool m_on = false;
  bool m_fitting = false;
};
