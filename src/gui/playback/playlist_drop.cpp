/*
 * Turns a drag from the main window's tree or grid into a callback. songDragOrigin names the
 * source, and the event filter that PlaylistDropTarget installs on its widget accepts or refuses
 * the drag by that answer and schedules the callback for an accepted drop.
 */
#include "gui/playback/playlist_drop.h"

#include <QDropEvent>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include "gui/core/grid_songs_drag.h"

SongDragOrigin songDragOrigin(const QDropEvent& event, const SongDragSources& frame) {
  const QObject* source = event.source();
  // The source is null for a drag from another program; testing it first keeps such a drag from
  // matching a control left null in frame.
  if (source && source == frame.Tree) return SongDragOrigin::Tree;
  if (source && source == frame.DBGridEh && !GridSongIds(event.mimeData()).isEmpty())
    return SongDragOrigin::Grid;
  return SongDragOrigin::Other;
}

PlaylistDropTarget::PlaylistDropTarget(QWidget* widget, const SongDragSources& frame, Dropped dropped)
    : QObject(widget), m_frame(frame), m_dropped(std::move(dropped)) {
  widget->setAcceptDrops(true);
  widget->installEventFilter(this);
}

bool PlaylistDropTarget::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (songDragOrigin(*drag, m_frame) == SongDragOrigin::Other) {
        drag->ignore();
      } else {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const SongDragOrigin from = songDragOrigin(*drop, m_frame);
      if (from == SongDragOrigin::Other) {
        drop->ignore();
        return true;
      }
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      const Qt::KeyboardModifiers modifiers = drop->modifiers();
      // The origin and the modifiers are copied because the event is gone when the timer fires.
      // With this object as the context, a target destroyed before then is not called.
      QTimer::singleShot(0, this, [this, from, modifiers] { m_dropped(from, modifiers); });
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}
