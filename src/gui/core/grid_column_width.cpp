/*
 * Measures the grid's fonts to get an average letter width and a smallest usable width, and leaves
 * the scaling itself to gridColumnWidth.
 */
#include "gui/core/grid_column_width.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "browse/grid_design.h"
#include "browse/grid_widths.h"

int ScaledColumnWidth(const QTableView& grid, const GridDesignColumn& column, int designWidth) {
  // Only track and time have a known widest value. For other fields this stays empty, cellWidth
  // becomes 0 and the title alone sets the minimum.
  const QString widest = column.field == QLatin1String("track")  ? QStringLiteral("255")
                         : column.field == QLatin1String("time") ? QStringLiteral("00:00:00")
                                                                 : QString();
  static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // The floating-point metrics keep the fraction of the average: 338 pixels over the 52 letters
  // give 6.5, where whole numbers would give 6.
  const QFontMetricsF cell(grid.font());
  QFont boldFont = grid.font();
  boldFont.setBold(true);
  const int margins = 2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
  const int titleWidth = QFontMetrics(grid.horizontalHeader()->font()).horizontalAdvance(column.title) +
                         grid.style()->pixelMetric(QStyle::PM_HeaderMarkSize) + margins;
  const int cellWidth = widest.isEmpty() ? 0 : QFontMetrics(boldFont).horizontalAdvance(widest) + margins;
  return gridColumnWidth(designWidth, cell.horizontalAdvance(letters) / letters.size(),
                         std::max(titleWidth, cellWidth));
}
