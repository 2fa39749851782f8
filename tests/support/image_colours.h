#pragma once

#include <QImage>

// Whether any visible pixel of `image` has a colour other than a grey tone.
inline bool hasColour(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qAlpha(pixel) > 0 && (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel))) return true;
    }
  return false;
}
