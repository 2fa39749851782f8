#pragma once

#include <QSlider>

// A slider that also reports the mouse going down, moving and coming up over it, with
// the position in its own pixels (the position bars and the volume bars).
class TTrackBarNew : public QSlider {
  Q_OBJECT

 public:
  explicit TTrackBarNew(Qt::Orientation orientation, QWidget* parent = nullptr);

  // When false the slider leaves all mouse handling to the receivers of the signals.
  void setOwnMouseHandling(bool on) { m_ownMouse = on; }

 signals:
  void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
  void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
  void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool m_ownMouse = true;
};
