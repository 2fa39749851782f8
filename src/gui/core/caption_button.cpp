/*
 * Loads the small caption pictures from the program's resource and paints caption buttons with
 * them. A picture that cannot be loaded becomes a null image, and its button is then drawn as a
 * bare face. Pictures are recoloured at each drawing, so they follow the palette and the enabled
 * state with nothing cached.
 */
#include "gui/core/caption_button.h"

#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include "gui/core/caption_layout.h"
#include "gui/core/gui_log.h"

// The resource lives in a static library: without this call the linker drops it.
static void initCaptionResource() { Q_INIT_RESOURCE(caption_pictures); }

namespace {

// The picture's pixels in `colour`, but those of its transparent colour.
QPixmap tinted(const QImage& glyph, const QColor& colour) {
  // Reads pixel (7, 7), which exists because CaptionPicture lets only 8 × 8 images through. Pixels
  // of any other colour all turn into `colour`, so a picture counts as a shape only.
  const QRgb transparent = glyph.pixel(kCaptionGlyphSize - 1, kCaptionGlyphSize - 1);
  QImage image(glyph.size(), QImage::Format_ARGB32);
  for (int y = 0; y < glyph.height(); ++y)
    for (int x = 0; x < glyph.width(); ++x)
      image.setPixelColor(x, y, glyph.pixel(x, y) == transparent ? QColor(Qt::transparent) : colour);
  return QPixmap::fromImage(image);
}

}  // namespace

QImage CaptionPicture(const QString& name) {
  // Has to run before the lookup, or the path below would not be found.
  initCaptionResource();
  QImage picture(QStringLiteral(":/caption/%1.xpm").arg(name));
  if (picture.isNull() || picture.size() != QSize(kCaptionGlyphSize, kCaptionGlyphSize)) {
    qCWarning(lcGui) << "caption picture" << name << "missing";
    return {};
  }
  return picture;
}

void DrawCaptionButton(QPainter& painter, const TCaptionButton& button, const CaptionMetrics& m,
                       const QPalette& palette, bool enabled, QPoint offset) {
  if (button.ButtonRect.isEmpty()) return;
  // The pen and the render hint change below, and the caller goes on painting with the same
  // painter.
  painter.save();
  const QRect face = button.ButtonRect.translated(offset);
  painter.fillRect(face, palette.color(QPalette::Button));
  const QColor light = palette.color(QPalette::Light);
  const QColor dark = palette.color(QPalette::Dark);
  const QColor topLeft = button.Pressed ? dark : light;
  const QColor bottomRight = button.Pressed ? light : dark;
  painter.setPen(topLeft);
  painter.drawLine(face.topLeft(), face.topRight());
  painter.drawLine(face.topLeft(), face.bottomLeft());
  painter.setPen(bottomRight);
  // Drawn second, these two lines also take the corners they share with the first pair.
  painter.drawLine(face.bottomLeft(), face.bottomRight());
  painter.drawLine(face.topRight(), face.bottomRight());

  const QImage& glyph = button.Glyphs[button.Checked ? 1 : 0];
  if (!glyph.isNull()) {
    const QColor colour =
        palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    const int size = kCaptionGlyphSize * m.glyphScale;
    // The origin is worked out in window coordinates like ButtonRect, so it needs the same offset
    // as the face.
    const QPoint at = CaptionGlyphOrigin(button.ButtonRect, m, button.Pressed) + offset;
    // Whole pixels of the small picture stay whole: no smoothing when it is scaled.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(QRect(at, QSize(size, size)), tinted(glyph, colour));
  }
  painter.restore();
}
