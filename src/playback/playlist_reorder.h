#pragma once

class Playlist;

// Moving the playlist's marked lines by dragging them with the right mouse button. The
// window reports the mouse in list coordinates; the drag moves the block one line for
// every line height that the pointer travels, and once the pointer has left the list (over
// the window's panels and buttons) one line per mouse move in the last direction, so that
// the block keeps travelling past the list's edges.
class PlaylistReorder {
 public:
  enum class Direction { None, Up, Down };

  explicit PlaylistReorder(Playlist& playlist) : m_playlist(playlist) {}

  bool DragReorder() const { return m_drag; }
  int ReorderAnchorY() const { return m_anchorY; }
  Direction ReorderDirection() const { return m_direction; }

  // A mouse button went down in the list at y; `onMarkedLine`: over a marked line.
  void press(bool rightButton, bool onMarkedLine, int y);
  // The mouse moved over the list to y with the right button down or not.
  void moveInList(bool rightButtonDown, int y, int lineHeight);
  // The mouse moved over a panel or control outside the list.
  void moveOutside();
  // A button release, the position bar's release, activation or deactivation.
  void end() { m_drag = false; }

 private:
  void step(Direction direction);

  Playlist& m_playlist;
  bool m_drag = false;
  int m_anchorY = 0;
  Direction m_direction = Direction::None;
};
