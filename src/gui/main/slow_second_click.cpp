/*
 * Tells a slow second click from a double click by watching the mouse events of the view's
 * viewport. A press on the item that is already current is remembered, its release over the same
 * item starts the timer, and the callback runs when the timer ends with that item still current.
 * Another press or a double click stops the wait.
 */
#include "gui/main/slow_second_click.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>

SlowSecondClick::SlowSecondClick(QAbstractItemView& view, std::function<void()> onSlowClick)
    : QObject(&view), m_view(view), m_onSlowClick(std::move(onSlowClick)) {
  m_wait.setSingleShot(true);
  connect(&m_wait, &QTimer::timeout, this, [this] {
    if (m_view.currentIndex() == m_pressed && m_onSlowClick) m_onSlowClick();
  });
  view.viewport()->installEventFilter(this);
}

bool SlowSecondClick::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      m_wait.stop();
      // The filter sees the press before the view does, so currentIndex() is still the item from
      // before this click.
      const QModelIndex hit = m_view.indexAt(mouse->position().toPoint());
      // Only a click on the item that was already current, in a view that had the focus.
      const bool second = mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier &&
                          hit.isValid() && hit == m_view.currentIndex() && m_view.hasFocus();
      m_pressed = second ? QPersistentModelIndex(hit) : QPersistentModelIndex();
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (m_pressed.isValid() && mouse->button() == Qt::LeftButton &&
          m_view.indexAt(mouse->position().toPoint()) == m_pressed)
        m_wait.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
      break;
    }
    case QEvent::MouseButtonDblClick:
      m_wait.stop();
      m_pressed = QPersistentModelIndex();
      break;
    default:
      break;
  }
  // The view still gets each event, so selecting and opening work as usual.
  return false;
}
