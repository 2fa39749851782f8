/*
 * Supplies the two headers of the song grid as QHeaderView subclasses that adjust Qt's own
 * painting instead of replacing it. Both let the base class fill the style option first and then
 * override parts of it: the title header takes each section's arrow from the model, and the row
 * header drops its text. The row header also draws a small triangle beside the grid's current row,
 * read from the grid at every paint.
 */
#include "gui/browse/grid_headers.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>
#include <QTableView>

#include "browse/sort_columns.h"
#include "gui/browse/grid_columns.h"

namespace {

constexpr int kIndicatorWidth = 12;

}  // namespace

TSortHeaderView::TSortHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setObjectName(QStringLiteral("DBGridEhTitles"));
  setSectionsMovable(true);
  setSectionsClickable(true);
  setHighlightSections(false);
  // QHeaderView's built-in indicator belongs to one section at a time, so it stays off;
  // initStyleOptionForIndex sets an arrow per section instead.
  setSortIndicatorShown(false);
}

void TSortHeaderView::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
  QHeaderView::initStyleOptionForIndex(option, logicalIndex);
  // Without a model the marker value is 0; any marker other than Down or Up clears the arrow.
  const auto marker = SortMarker(
      model() ? model()->headerData(logicalIndex, orientation(), TGridColumns::SortMarkerRole).toInt() : 0);
  switch (marker) {
    case SortMarker::Down:
      option->sortIndicator = QStyleOptionHeader::SortDown;
      break;
    case SortMarker::Up:
      option->sortIndicator = QStyleOptionHeader::SortUp;
      break;
    default:
      option->sortIndicator = QStyleOptionHeader::None;
      break;
  }
}

TGridIndicator::TGridIndicator(QTableView* grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid) {
  setObjectName(QStringLiteral("DBGridEhIndicator"));
  setSectionsClickable(false);
  setHighlightSections(false);
  setSectionResizeMode(QHeaderView::Fixed);
}

QSize TGridIndicator::sizeHint() const { return {kIndicatorWidth, QHeaderView::sizeHint().height()}; }

void TGridIndicator::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
  QHeaderView::initStyleOptionForIndex(option, logicalIndex);
  option->text.clear();
}

void TGridIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  QHeaderView::paintSection(painter, rect, logicalIndex);
  // With no current index row() is -1, which matches no section, so no arrow is drawn.
  if (logicalIndex != m_grid->currentIndex().row()) return;
  painter->save();
  // The style may leave the painter clipped to the section's label, which is empty here.
  painter->setClipRect(rect);
  painter->setRenderHint(QPainter::Antialiasing);
  const QPointF centre = QRectF(rect).center();
  QPainterPath arrow;
  // The triangle is 5 wide and 8 high: in a 12 by 20 section at the origin the centre is (6, 10)
  // and the corners are (3.5, 6), (8.5, 10) and (3.5, 14).
  arrow.moveTo(centre.x() - 2.5, centre.y() - 4);
  arrow.lineTo(centre.x() + 2.5, centre.y());
  arrow.lineTo(centre.x() - 2.5, centre.y() + 4);
  arrow.closeSubpath();
  painter->fillPath(arrow, palette().windowText());
  painter->restore();
}
