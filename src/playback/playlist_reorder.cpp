/*
 * Turns mouse positions into one-line moves of the marked block, measured from an anchor that
 * press() sets and each step shifts.
 */
#include "playback/playlist_reorder.h"

#include "playback/playlist.h"

void PlaylistReorder::press(bool rightButton, bool onMarkedLine, int y) {
  m_drag = rightButton && onMarkedLine;
  if (m_drag) m_anchorY = y;
}

void PlaylistReorder::moveInList(bool rightButtonDown, int y, int lineHeight) {
  if (!m_drag) return;
  m_drag = rightButtonDown;
  if (!m_drag || lineHeight <= 0) return;
  if (y > m_anchorY) {
    m_direction = Direction::Down;
    if (y >= m_anchorY + lineHeight) {
      // The anchor advances by one line, not to y, so the remainder counts towards the next step:
      // anchor 100, height 20 and y 125 give one step and anchor 120.
      m_anchorY += lineHeight;
      step(Direction::Down);
    }
  } else if (y < m_anchorY) {
    m_direction = Direction::Up;
    if (y <= m_anchorY - lineHeight) {
      m_anchorY -= lineHeight;
      step(Direction::Up);
    }
  }
}

void PlaylistReorder::moveOutside() {
  if (m_drag && m_direction != Direction::None) step(m_direction);
}

void PlaylistReorder::step(Direction direction) {
  m_playlist.MoveMarked(direction == Direction::Down ? Playlist::Direction::Down : Playlist::Direction::Up);
}
