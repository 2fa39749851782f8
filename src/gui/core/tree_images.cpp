/*
 * Cuts a picture strip into square icons after making its white pixels transparent.
 */
#include "gui/core/tree_images.h"

#include <QImage>
#include <QPixmap>

// The resource lives in a static library: without this call the linker drops it.
static void initTreeResource() { Q_INIT_RESOURCE(tree_images); }

namespace {

constexpr int kImageSize = 16;
constexpr int kImageCount = 12;

}  // namespace

QList<QIcon> LoadTreeImages() {
  initTreeResource();
  QImage strip(QStringLiteral(":/STROM"));
  // Gives each pixel an alpha byte and the 32-bit layout that the QRgb pointer below relies on.
  strip = strip.convertToFormat(QImage::Format_ARGB32);
  const QRgb white = qRgb(255, 255, 255);
  for (int y = 0; y < strip.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
    for (int x = 0; x < strip.width(); ++x)
      if ((line[x] & 0x00FFFFFF) == (white & 0x00FFFFFF)) line[x] = qRgba(255, 255, 255, 0);
  }
  QList<QIcon> images;
  // Image i starts at x = 16 * i, so the last one covers 176 to 191. The order in the strip is the
  // index in the list.
  for (int i = 0; i < kImageCount; ++i)
    images.append(QIcon(QPixmap::fromImage(strip.copy(i * kImageSize, 0, kImageSize, kImageSize))));
  return images;
}
