/*
 * Tests the caption strip of a stored window frame against each screen in turn, and shifts a frame
 * that fails on all of them into the first one.
 */
#include "settings/window_on_screen.h"

#include <algorithm>

namespace {

constexpr int kCaptionHeight = 30;
constexpr int kGrabWidth = 50;
constexpr int kGrabHeight = 10;

int fitInto(int start, int length, int roomStart, int roomLength) {
  // An oversized window starts at the room's edge; clamp would otherwise get an upper bound below
  // its lower one. Else start 1900, length 800 in a room of 0 to 1920 gives 1120.
  if (length >= roomLength) return roomStart;
  return std::clamp(start, roomStart, roomStart + roomLength - length);
}

}  // namespace

QPoint WindowPlaceOnScreens(const QRect& frame, const QList<QRect>& screens) {
  if (screens.isEmpty()) return frame.topLeft();
  const QRect caption(frame.left(), frame.top(), frame.width(), std::min(kCaptionHeight, frame.height()));
  for (const QRect& screen : screens) {
    const QRect shown = caption & screen;
    // A strip smaller than the grab size need only show whole: 40 wide asks for 40, not 50.
    if (shown.width() >= std::min(kGrabWidth, caption.width()) &&
        shown.height() >= std::min(kGrabHeight, caption.height()))
      return frame.topLeft();
  }
  const QRect& room = screens.first();
  return {fitInto(frame.left(), frame.width(), room.left(), room.width()),
          fitInto(frame.top(), frame.height(), room.top(), room.height())};
}
