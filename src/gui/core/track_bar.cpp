/*
 * Each mouse handler emits its signal first and then passes the event to QSlider only if the
 * slider's own handling is on.
 */
#include "gui/core/track_bar.h"

#include <QMouseEvent>

TTrackBarNew::TTrackBarNew(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

void TTrackBarNew::mousePressEvent(QMouseEvent* event) {
  emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
  if (m_ownMouse) QSlider::mousePressEvent(event);
}

void TTrackBarNew::mouseMoveEvent(QMouseEvent* event) {
  // A move event has no single button that caused it, so the set of held buttons is reported
  // instead.
  emit mouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
  if (m_ownMouse) QSlider::mouseMoveEvent(event);
}

void TTrackBarNew::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseUp(event->button(), event->modifiers(), event->position().toPoint());
  if (m_ownMouse) QSlider::mouseReleaseEvent(event);
}
