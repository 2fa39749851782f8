/*
 * Refits the column widths when switched on, when the viewport is resized and when a single column
 * is resized; in the last case only the columns to its right change. Positions are visual ones, so
 * columns the user has moved are handled in the order seen.
 */
#include "gui/core/grid_auto_fit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include "browse/grid_widths.h"

namespace {

constexpr int kMinimumWidth = 16;

}  // namespace

GridAutoFit::GridAutoFit(QTableView* grid) : QObject(grid), m_grid(grid) {
  m_grid->viewport()->installEventFilter(this);
  connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int) {
    if (m_on && !m_fitting) fit(m_grid->horizontalHeader()->visualIndex(logical) + 1);
  });
}

void GridAutoFit::setOn(bool on) {
  m_on = on;
  if (on) fit(0);
}

bool GridAutoFit::eventFilter(QObject* watched, QEvent* event) {
  if (m_on && event->type() == QEvent::Resize && watched == m_grid->viewport()) fit(0);
  return QObject::eventFilter(watched, event);
}

void GridAutoFit::fit(int from) {
  QHeaderView* titles = m_grid->horizontalHeader();
  const int count = titles->count();
  // Resizing the last column gives from equal to count: nothing lies to its right, so nothing is
  // fitted.
  if (from >= count || m_grid->viewport()->width() <= 0) return;
  int taken = 0;
  QList<int> widths;
  for (int visual = 0; visual < count; ++visual) {
    const int width = titles->sectionSize(titles->logicalIndex(visual));
    if (visual < from)
      taken += width;
    else
      widths << width;
  }
  // With a viewport of 500, from 1 and a first column of 200, the other columns are fitted into
  // 300.
  const QList<int> fitted = FittedColumnWidths(widths, m_grid->viewport()->width() - taken, kMinimumWidth);
  // resizeSection emits sectionResized; the flag stops each of these resizes from starting another
  // fit.
  m_fitting = true;
  for (int i = 0; i < fitted.size(); ++i) titles->resizeSection(titles->logicalIndex(from + i), fitted[i]);
  m_fitting = false;
}
