/*
 * Keeps the marks of the song list in step with mouse and keyboard by filtering the events of the
 * grid and its viewport before the view handles them. Presses change the marks at once, or
 * postpone clearing them until it is known whether a drag follows. Navigation keys work in two
 * steps: gridKey notes the key and its modifiers, the view then moves the current row, and
 * currentRowChanged applies the effect. The anchor row, shared by both paths, is where a
 * Shift+click range starts.
 */
#include "gui/browse/grid_marking.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>

#include "browse/song_list_model.h"
#include "gui/core/grid_songs_drag.h"

namespace {

bool isNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

}  // namespace

TGridMarking::TGridMarking(QTableView* grid, SongListModel* list)
    : QObject(grid), m_grid(grid), m_list(list) {
  // Key events arrive at the table itself but mouse events at its viewport, so both need the
  // filter.
  grid->installEventFilter(this);
  grid->viewport()->installEventFilter(this);
  // A reset makes the remembered row numbers meaningless, so anchor, press and pending navigation
  // are all forgotten.
  connect(list, &SongListModel::modelReset, this, [this] {
    m_anchor = -1;
    m_pressRow = -1;
    m_navigating = false;
    m_clearOnRelease = false;
  });
  // The grid must have its model set before this runs: setting another model later gives the view
  // a new selection model, which this connection would not follow.
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            currentRowChanged(current.row(), previous.row());
          });
}

bool TGridMarking::eventFilter(QObject* watched, QEvent* event) {
  // The grid still sends events while its QWidget part is being destroyed.
  if (!qobject_cast<QTableView*>(parent())) return false;
  if (watched == m_grid->viewport()) return viewportEvent(event);
  if (watched != m_grid) return false;
  if (event->type() == QEvent::KeyPress) return gridKey(static_cast<QKeyEvent*>(event));
  // A key that moved nothing, such as Up on the first row, leaves the flag set; clearing it here
  // keeps a later move from some other cause from being taken for navigation.
  if (event->type() == QEvent::KeyRelease) m_navigating = false;
  return false;
}

bool TGridMarking::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      m_pressRow = -1;
      m_clearOnRelease = false;
      m_navigating = false;
      if (mouse->button() != Qt::LeftButton) return false;
      const QModelIndex index = m_grid->indexAt(mouse->position().toPoint());
      if (!index.isValid()) return false;
      const int row = index.row();
      m_pressPos = mouse->position().toPoint();
      m_pressRow = row;
      if (mouse->modifiers() & Qt::ControlModifier) {
        m_list->setMarked(row, !m_list->isMarked(row));
        m_anchor = row;
        // The view would unselect the current row on Ctrl: move it here instead.
        m_grid->setFocus(Qt::MouseFocusReason);
        m_grid->setCurrentIndex(index);
        // The press is consumed, so the view never applies its own Ctrl handling. m_pressRow stays
        // set, so a drag can still start from here.
        return true;
      }
      if (mouse->modifiers() & Qt::ShiftModifier) {
        // The view has not seen this press yet, so currentIndex() is still the old row. If that is
        // missing too, markRange gets -1 and marks just the clicked row.
        markRange(m_anchor >= 0 ? m_anchor : m_grid->currentIndex().row(), row);
      } else if (m_list->isMarked(row)) {
        m_clearOnRelease = true;  // the marks may be dragged yet
      } else {
        m_list->clearMarks();
        m_anchor = row;
      }
      return false;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (m_pressRow < 0 || !(mouse->buttons() & Qt::LeftButton)) return false;
      if ((mouse->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return false;
      // The press state is cleared before the drag, so one press starts at most one drag and a
      // later release does not clear the marks.
      m_pressRow = -1;
      m_clearOnRelease = false;
      if (m_list->markedCount() == 0) return false;
      startDrag();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton && m_clearOnRelease) {
        m_list->clearMarks();
        m_anchor = m_pressRow;
      }
      m_clearOnRelease = false;
      m_pressRow = -1;
      return false;
    }
    default:
      return false;
  }
}

bool TGridMarking::gridKey(QKeyEvent* event) {
  // Keypad arrows carry an extra modifier flag; dropping it makes them count like the ordinary
  // ones.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Space && modifiers == Qt::ControlModifier) {
    const int row = m_grid->currentIndex().row();
    if (row >= 0) {
      m_list->setMarked(row, !m_list->isMarked(row));
      m_anchor = row;
    }
    // Ctrl+Space is consumed even without a current row, so the view does not act on it.
    return true;
  }
  if (isNavigationKey(event->key())) {
    m_navigating = true;
    m_navModifiers = modifiers;
  }
  return false;
}

void TGridMarking::currentRowChanged(int row, int previous) {
  m_grid->verticalHeader()->viewport()->update();
  // Moves by mouse or by code only repaint the indicator above; the marks change here just for a
  // navigation key.
  if (!m_navigating) return;
  m_navigating = false;
  if (row < 0) return;
  if (m_navModifiers & Qt::ShiftModifier) {
    // Both ends are included: Shift+PageDown from row 4 to row 11 marks rows 4 to 11. Existing
    // marks outside the range stay.
    markRange(previous >= 0 ? previous : row, row);
  } else if (!(m_navModifiers & Qt::ControlModifier)) {
    m_list->clearMarks();
    m_anchor = row;
  }
}

void TGridMarking::markRange(int from, int to) {
  if (from < 0) from = to;
  for (int row = qMin(from, to); row <= qMax(from, to); ++row) m_list->setMarked(row, true);
  m_anchor = to;
}

void TGridMarking::startDrag() {
  // The drag owns its mime data, and Qt deletes the drag object after exec(), so nothing is freed
  // here.
  auto* drag = new QDrag(m_grid);
  drag->setMimeData(GridSongsMimeData(m_list->markedIds()));
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void TGridRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (!index.data(SongListModel::MarkedRole).toBool()) return;
  QColor tint = option->palette.color(QPalette::Highlight);
  tint.setAlpha(70);
  option->backgroundBrush = tint;
  option->font.setBold(true);
}
