/*
 * Works out column widths by proportion, once against the design font's letters and once against a
 * total to fill.
 */
#include "browse/grid_widths.h"

#include <algorithm>
#include <cmath>

int gridColumnWidth(int designWidth, double letterWidth, int contentWidth) {
  const double ratio = letterWidth > 0 ? letterWidth / kDesignLetterWidth : 1.0;
  return std::max(int(std::lround(designWidth * std::max(ratio, 1.0))), contentWidth);
}

QList<int> FittedColumnWidths(const QList<int>& widths, int total, int minimum) {
  qint64 sum = 0;
  for (const int width : widths) sum += std::max(width, 1);
  if (widths.isEmpty() || total <= 0) return widths;
  QList<int> fitted;
  int given = 0;
  for (int i = 0; i < widths.size(); ++i) {
    // Widths 100, 50 and 50 fitted into 301 give 150, 75 and, as the remainder, 76.
    int width = i + 1 == widths.size() ? total - given : int(qint64(std::max(widths[i], 1)) * total / sum);
    width = std::max(width, minimum);
    fitted << width;
    given += width;
  }
  return fitted;
}
