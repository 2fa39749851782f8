/*
 * Holds the arithmetic of the title strip, free of any widget: sizes from resolution and font,
 * button and picture positions, and the edges a frame point stands for. CaptionMetricsFor comes
 * first, as the other functions take its result. RollUpHeight keeps the one piece of state, the
 * height to return to.
 */
#include "gui/core/caption_layout.h"

#include <QtMath>

namespace {

constexpr qreal kDesignDpi = 96;
constexpr int kDesignFrame = 4;
constexpr int kDesignButtonHeight = 15;
constexpr int kDesignGap = 25;
constexpr int kTextRoom = 3;  // the strip's text keeps this much free above and below

}  // namespace

CaptionMetrics CaptionMetricsFor(qreal logicalDpi, int fontHeight) {
  // Below 96 dpi the scale stays 1. At 144 dpi it is 1.5: the frame becomes 6 and the gap 38,
  // while glyphScale is floor(1.75) = 1; pictures double from a scale of 1.75.
  const qreal scale = qMax<qreal>(1, logicalDpi / kDesignDpi);
  CaptionMetrics m;
  m.frameWidth = m.frameHeight = qRound(kDesignFrame * scale);
  m.buttonHeight = qMax(qRound(kDesignButtonHeight * scale), fontHeight + kTextRoom);
  m.buttonWidth = m.buttonHeight - 2;
  m.transportGap = qRound(kDesignGap * scale);
  m.glyphScale = qMax(1, qFloor(scale + 0.25));
  return m;
}

QRect CaptionButtonRect(CaptionKind kind, int number, int windowWidth, const CaptionMetrics& m) {
  const QSize size(m.buttonWidth - 2, m.buttonHeight - 3);
  if (kind == CaptionKind::ToolWindow)
    return QRect(QPoint(windowWidth - m.frameWidth - (number + 1) * m.buttonWidth + 2, m.frameHeight + 1),
                 size);
  // With width 300, frame 4 and slots of 16, button 3 starts at 300 - 4 - 48 + 2 = 250 and button
  // 4 at 300 - 4 - 64 + 2 - 25 = 209.
  const int gap = number >= 4 ? m.transportGap : 0;
  return QRect(QPoint(windowWidth - m.frameWidth - number * m.buttonWidth + 2 - gap, m.frameHeight + 2),
               size);
}

QPoint CaptionGlyphOrigin(const QRect& buttonRect, const CaptionMetrics& m, bool pressed) {
  const int glyph = kCaptionGlyphSize * m.glyphScale;
  const int shift = pressed ? 0 : -1;
  // The slot is two pixels wider and three higher than the button: the picture sits in
  // the middle of the slot.
  return {buttonRect.left() + (m.buttonWidth - glyph) / 2 + shift,
          buttonRect.top() + (m.buttonHeight - glyph) / 2 + shift};
}

Qt::Edges CaptionFrameEdges(QPoint point, QSize size, const CaptionMetrics& m) {
  const int x = point.x();
  const int y = point.y();
  if (x < 0 || y < 0 || x >= size.width() || y >= size.height()) return {};
  const bool left = x < m.frameWidth;
  const bool right = x >= size.width() - m.frameWidth;
  const bool top = y < m.frameHeight;
  const bool bottom = y >= size.height() - m.frameHeight;
  // The reach widens a hit along the frame only; a point inside the frame stops here even when it
  // is near a corner.
  if (!left && !right && !top && !bottom) return {};
  // A corner reaches one caption slot along each of its edges.
  const int reach = m.buttonWidth;
  Qt::Edges edges;
  // With a frame of 4 and a reach of 16, the point (10, 2) lies in the top frame and within the
  // reach, so it gives top and left.
  if (left || ((top || bottom) && x < reach)) edges |= Qt::LeftEdge;
  if (right || ((top || bottom) && x >= size.width() - reach)) edges |= Qt::RightEdge;
  if (top || ((left || right) && y < reach)) edges |= Qt::TopEdge;
  if (bottom || ((left || right) && y >= size.height() - reach)) edges |= Qt::BottomEdge;
  return edges;
}

bool RollUpHeight::rollUp(int fullHeight) {
  if (m_rolledUp) return false;
  m_rolledUp = true;
  m_normalHeight = fullHeight;
  return true;
}

bool RollUpHeight::unroll() {
  // The height is not cleared, because CaptionBar::unroll reads NormalHeight() after this call.
  if (!m_rolledUp) return false;
  m_rolledUp = false;
  return true;
}
