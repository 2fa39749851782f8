#pragma once

#include <QObject>
#include <functional>

class QDropEvent;
class QWidget;
class QTableView;
class QTreeWidget;

// Where a drag of songs over the playlist comes from.
enum class SongDragOrigin { Grid, Tree, Other };

// The main window's controls that songs are dragged from.
struct SongDragSources {
  QTreeWidget* Tree = nullptr;
  QTableView* DBGridEh = nullptr;
};

// The main window's grid carrying marked songs, its tree, or anything else.
SongDragOrigin songDragOrigin(const QDropEvent& event, const SongDragSources& frame);

// Lets a widget take drags of songs from the grid and the tree and refuse every other
// drag. A drop is handed on with its origin and the keyboard modifiers held at the drop,
// after the drag has ended: the work it starts may run a long command.
class PlaylistDropTarget : public QObject {
  Q_OBJECT

 public:
  using Dropped = std::function<void(SongDragOrigin from, Qt::KeyboardModifiers modifiers)>;

  PlaylistDropTarget(QWidget* widget, const SongDragSources& frame, Dropped dropped);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const SongDragSources m_frame;
  Dropped m_dropped;
};
