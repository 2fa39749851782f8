#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

// The two arrangements of a tool window's title strip. Buttons are numbered from 1.
enum class CaptionKind {
  // The edit and search windows: the close box in the rightmost slot (number 0), the
  // stay-on-top pin (1) left of it, the roll-up button (2) left of that.
  ToolWindow,
  // The playlist window: close (1) in the rightmost slot, pin (2), roll-up (3), and while
  // rolled up, after a gap, the transport: next (4), stop (5), pause (6), play (7) and
  // previous (8), which read previous, play, pause, stop, next from the left.
  Player,
};

// Sizes of a title strip and its window's frame in the window's logical pixels.
struct CaptionMetrics {
  int frameWidth = 4;     // the sizing frame left and right of the window
  int frameHeight = 4;    // the sizing frame above and below
  int buttonWidth = 16;   // one caption slot
  int buttonHeight = 18;  // its height
  int transportGap = 25;  // between the roll-up button and the transport
  int glyphScale = 1;     // the 8 × 8 pictures are drawn this many times their size

  int stripHeight() const { return buttonHeight + 1; }
  // What a rolled-up window keeps: the strip and the frame around it.
  int rolledHeight() const { return 2 * frameHeight + stripHeight(); }
};

constexpr int kCaptionGlyphSize = 8;

// The sizes for a screen of `logicalDpi` and a caption font `fontHeight` pixels high: they
// grow with the screen's resolution, and the strip is never lower than its text.
CaptionMetrics CaptionMetricsFor(qreal logicalDpi, int fontHeight);

// The rectangle of button `number` relative to the top-left corner of a window
// `windowWidth` wide, frame included (number 0 is the close box of a ToolWindow strip).
QRect CaptionButtonRect(CaptionKind kind, int number, int windowWidth, const CaptionMetrics& m);

// Where a button's picture goes: centred on its slot, one pixel up and left unless the
// button is pressed in, so that pressing it moves the picture right and down.
QPoint CaptionGlyphOrigin(const QRect& buttonRect, const CaptionMetrics& m, bool pressed);

// The edges that a press at `point` (window coordinates) resizes in a window of `size`:
// none inside the frame, two near a corner.
Qt::Edges CaptionFrameEdges(QPoint point, QSize size, const CaptionMetrics& m);

// Whether a window is rolled up to its title strip and the full height it returns to.
// Rolling up twice or unrolling twice changes nothing, so the full height taken at the
// first roll-up survives whatever happens to the window's size while it is rolled up.
class RollUpHeight {
 public:
  // True when the window was not rolled up: `fullHeight` is kept to return to.
  bool rollUp(int fullHeight);
  // True when the window was rolled up; NormalHeight() is the height to return to.
  bool unroll();
  bool rolledUp() const { return m_rolledUp; }
  int NormalHeight() const { return m_normalHeight; }

 private:
  bool m_rolledUp = false;
  int m_normalHeight = 0;
};
