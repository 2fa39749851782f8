/*
 * Centres a tool window over the main window when it is shown without a place of its own. The
 * watcher is a child of the tool window and acts on its Show event; the move sets WA_Moved, so
 * later shows leave the window where it is.
 */
#include "gui/main/tool_window_placement.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {

class CentreOnFirstShow : public QObject {
 public:
  CentreOnFirstShow(QWidget* toolWindow, const QWidget* mainWindow)
      : QObject(toolWindow), m_mainWindow(mainWindow) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Show comes before the window reaches the screen, so it never appears elsewhere first.
    if (event->type() == QEvent::Show) {
      auto* window = static_cast<QWidget*>(watched);
      if (!window->testAttribute(Qt::WA_Moved) && m_mainWindow) centre(window);
    }
    return false;
  }

 private:
  void centre(QWidget* window) const {
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    const QRect over = m_mainWindow->frameGeometry();
    QRect placed(QPoint(), window->frameGeometry().size());
    placed.moveCenter(over.center());
    if (const QScreen* screen = m_mainWindow->screen()) {
      const QRect room = screen->availableGeometry();
      // QRect::right() is the last column inside, hence the + 1: with columns 0 to 1919 and a
      // width of 400, left may be at most 1520. For a window wider than the screen, qMax keeps the
      // bounds in order and the left edge stays visible.
      placed.moveLeft(
          qBound(room.left(), placed.left(), qMax(room.left(), room.right() - placed.width() + 1)));
      placed.moveTop(qBound(room.top(), placed.top(), qMax(room.top(), room.bottom() - placed.height() + 1)));
    }
    window->move(placed.topLeft());
  }

  QPointer<const QWidget> m_mainWindow;
};

}  // namespace

void PlaceOverMainWindow(QWidget* toolWindow, const QWidget* mainWindow) {
  toolWindow->installEventFilter(new CentreOnFirstShow(toolWindow, mainWindow));
}
