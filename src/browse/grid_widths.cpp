#include "browse/grid_widths.h"

#include <algorithm>
#include <cmath>

int gridColumnWidth(int designWidth, double letterWidth, int contentWidth) {
  const double ratio = letterWidth > 0 ? letterWidth / kDesignLetterWidth : 1.0;
  return std::max(int(std::lround(designWidth * std::max(ratio, 1.0))), contentWidth);
}
