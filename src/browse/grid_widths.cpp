#include "browse/grid_widths.h"

#include <QLatin1String>
#include <algorithm>
#include <cmath>

int designColumnWidth(const QString& field) {
  const struct {
    const char* field;
    int width;
  } widths[] = {{"track", 32}, {"skladba", 100}, {"interpret", 116}, {"album", 89}, {"time", 35}};
  for (const auto& width : widths) {
    if (field == QLatin1String(width.field)) return width.width;
  }
  return 0;
}

int gridColumnWidth(int designWidth, double letterWidth, int contentWidth) {
  const double ratio = letterWidth > 0 ? letterWidth / kDesignLetterWidth : 1.0;
  return std::max(int(std::lround(designWidth * std::max(ratio, 1.0))), contentWidth);
}
