/*
 * Draws a toolbar button's SVG into a QIcon that holds a pixmap for each mode and state. The
 * picture is rendered once per scale, and the faint and grey variants are computed from that image
 * pixel by pixel. Qt then picks the fitting pixmap as the button is disabled, hovered or down, so
 * no code has to follow the pointer.
 */
#include "gui/core/toolbar_pictures.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "gui/core/gui_log.h"

// The resource lives in a static library: without this call the linker drops it.
static void initToolbarResource() { Q_INIT_RESOURCE(toolbar_pictures); }

namespace {

QImage rendered(QSvgRenderer& renderer, int pixels) {
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined contents, so it must be cleared before the picture is painted over
  // it.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

// Grey, lighter and at a third of the opacity.
QImage disabledLook(const QImage& normal) {
  // Colours are not multiplied by alpha in this format, so grey and opacity can be changed
  // independently.
  QImage image = normal.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Maps brightness 0..255 to 128..255: black becomes 128 and white stays 255. An opaque
      // pixel's alpha goes from 255 to 85.
      const int grey = 128 + qGray(line[x]) / 2;
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 3);
    }
  }
  return image;
}

// The picture's own brightness in grey, as opaque as the picture.
QImage greyLook(const QImage& normal) {
  QImage image = normal.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int grey = qGray(line[x]);
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
    }
  }
  return image;
}

}  // namespace

QIcon toolbarPicture(const QString& buttonName, int size, bool greyUntilHover) {
  initToolbarResource();
  QSvgRenderer renderer(QStringLiteral(":/toolbar/%1.svg").arg(buttonName));
  if (!renderer.isValid()) {
    qCWarning(lcGui) << "no toolbar picture for" << buttonName;
    return {};
  }
  QIcon icon;
  // For size 16 this makes pixmaps of 16 and 32 pixels. The device pixel ratio set below gives
  // both the same logical size, so the larger one adds sharpness and not extent.
  for (const int scale : {1, 2}) {
    const QImage normal = rendered(renderer, size * scale);
    QPixmap normalPixmap = QPixmap::fromImage(normal);
    QPixmap disabledPixmap = QPixmap::fromImage(disabledLook(normal));
    normalPixmap.setDevicePixelRatio(scale);
    disabledPixmap.setDevicePixelRatio(scale);
    icon.addPixmap(disabledPixmap, QIcon::Disabled, QIcon::Off);
    icon.addPixmap(disabledPixmap, QIcon::Disabled, QIcon::On);
    icon.addPixmap(normalPixmap, QIcon::Active, QIcon::Off);
    icon.addPixmap(normalPixmap, QIcon::Active, QIcon::On);
    icon.addPixmap(normalPixmap, QIcon::Normal, QIcon::On);
    // Only the Normal and Off pair turns grey; hovered (Active) and down (On) keep the coloured
    // pixmap added above.
    if (greyUntilHover) {
      QPixmap greyPixmap = QPixmap::fromImage(greyLook(normal));
      greyPixmap.setDevicePixelRatio(scale);
      icon.addPixmap(greyPixmap, QIcon::Normal, QIcon::Off);
    } else {
      icon.addPixmap(normalPixmap, QIcon::Normal, QIcon::Off);
    }
  }
  return icon;
}
