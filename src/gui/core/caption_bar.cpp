/*
 * Turns a plain window into a frameless one with a title strip, working from a child widget of
 * that window. The constructor moves the window's layout into a body widget and installs the bar
 * as the window's event filter, so frame events arrive in eventFilter and strip events in the
 * bar's own handlers. Both sides share m_drag, m_dragFrom and m_windowFrom. Button rectangles are
 * kept in window coordinates, so painting and hit testing convert with pos(). A completed click
 * flips a button's Checked, and ApplyCaptionButton then makes the window follow; setChecked ends
 * in the same place.
 */
#include "gui/core/caption_bar.h"

#include <qdrawutil.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

#include "gui/core/gui_log.h"

namespace {

constexpr int kTitleIndent = 4;

bool isWayland() { return QGuiApplication::platformName() == QLatin1String("wayland"); }

// Expects at least one edge; with none it would give the vertical cursor. Left with top, or right
// with bottom, makes both sides of the comparison equal and gives the "\" diagonal; left with
// bottom gives true and false, so the "/" diagonal.
Qt::CursorShape edgeCursor(Qt::Edges edges) {
  const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
  const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
  if (horizontal && vertical)
    return (edges & Qt::LeftEdge) == bool(edges & Qt::TopEdge) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
  return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

}  // namespace

// The window must already have its layout, since only that layout goes into the body. The order of
// the addButton calls fixes the numbers that stayOnTopButton(), rollUpButton() and setTransport()
// rely on: in a Player strip close is 1, the pin 2, roll-up 3 and the transport 4 to 8; in a
// ToolWindow strip the pin is 1 and roll-up 2.
CaptionBar::CaptionBar(QWidget& window, CaptionKind kind) : QWidget(&window), m_window(window), m_kind(kind) {
  setObjectName(QStringLiteral("CaptionBar"));
  m_closeBox.HitCode = 20;  // the window system's code for a close box
  m_closeBox.Glyphs[0] = m_closeBox.Glyphs[1] = CaptionPicture(QStringLiteral("CLOSE"));
  if (kind == CaptionKind::Player) addButton(CaptionAction::Close, "CLOSE", "CLOSE", 0);
  // Every tool window is made to stay on top.
  addButton(CaptionAction::StayOnTop, "NOTONTOP", "ONTOP", 1);
  addButton(CaptionAction::RollUp, "ZROLUJ", "ROZVIN", 0);
  if (kind == CaptionKind::Player)
    for (const char* picture : {"NEXT", "STOP", "PAUSE", "PLAY", "PREV"})
      addButton(CaptionAction::Transport, picture, picture, 0);

  // The window's layout and its widgets go into the body below the strip.
  m_body = new QWidget(&window);
  m_body->setObjectName(QStringLiteral("CaptionBody"));
  // setLayout takes the layout away from the window and reparents its widgets to the body. The
  // window has to be without a layout before the column below can be installed on it.
  if (QLayout* content = window.layout()) m_body->setLayout(content);
  // The frame's sizing cursors stay on the frame.
  m_body->setCursor(Qt::ArrowCursor);
  setCursor(Qt::ArrowCursor);
  auto* column = new QVBoxLayout(&window);
  column->setSpacing(0);
  column->addWidget(this);
  column->addWidget(m_body, 1);

  // The stay-on-top hint matches the pin's initial Checked of 1, so button and window agree from
  // the start.
  window.setWindowFlags(window.windowFlags() | Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // Without tracking, moves arrive only while a button is held, and the frame could not show its
  // sizing cursors on hover.
  window.setMouseTracking(true);
  window.installEventFilter(this);
  // Needs the column in place, because it sets the margins on the window's layout.
  applyMetrics();
  // A size given earlier did not count the strip and the frame, so the window is fitted to its new
  // size hint.
  if (window.testAttribute(Qt::WA_Resized)) window.adjustSize();
}

// Only direct children are searched, so the bar of a child window is not mistaken for the bar of
// `window` itself.
CaptionBar* CaptionBar::of(const QWidget* window) {
  return window ? window->findChild<CaptionBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void CaptionBar::addButton(CaptionAction action, const char* picture0, const char* picture1, int checked) {
  TCaptionButton button;
  // The list has not grown yet, so size() + 1 is the number this button is about to get: the first
  // one gets 27 + 1 = 28.
  button.HitCode = CaptionHitCode(m_buttons.size() + 1);
  button.Glyphs[0] = CaptionPicture(QLatin1String(picture0));
  button.Glyphs[1] = CaptionPicture(QLatin1String(picture1));
  button.Checked = checked;
  button.action = action;
  m_buttons << button;
}

void CaptionBar::setTransport(QAbstractButton* next, QAbstractButton* stop, QAbstractButton* pause,
                              QAbstractButton* play, QAbstractButton* previous) {
  // A ToolWindow strip has two buttons only, and the indexes used below would run past its list.
  if (m_kind != CaptionKind::Player) return;
  QAbstractButton* const sources[] = {next, stop, pause, play, previous};
  for (int n = 0; n < 5; ++n) {
    // Transport number 4 + n sits at index 3 + n. The bar keeps a plain pointer and does not own
    // the button; none of the five may be null, as the filter is installed on them at once.
    m_buttons[3 + n].source = sources[n];
    sources[n]->installEventFilter(this);  // its enabled state shows here
  }
  update();
}

void CaptionBar::setRolledTitle(const QString& title) {
  if (title == m_rolledTitle) return;
  m_rolledTitle = title;
  update();
}

// Valid numbers run from 0 to buttonCount(). The -1 that buttonAt returns for a miss has to be
// sorted out by the caller first.
const TCaptionButton& CaptionBar::button(int number) const {
  return number == 0 ? m_closeBox : m_buttons.at(number - 1);
}

// The reference points into m_buttons and holds as long as no button is added, which happens in
// the constructor only.
TCaptionButton& CaptionBar::slot(int number) { return number == 0 ? m_closeBox : m_buttons[number - 1]; }

QString CaptionBar::shownTitle() const {
  if (m_kind == CaptionKind::Player && RolledUp() && !m_rolledTitle.isEmpty()) return m_rolledTitle;
  return m_window.windowTitle();
}

// Runs at construction, at every show and on a font change, since resolution and font decide the
// sizes. Margins, strip height and button rectangles all derive from m_metrics, so that is renewed
// first.
void CaptionBar::applyMetrics() {
  const QFont font = m_window.font();
  m_metrics = CaptionMetricsFor(m_window.logicalDpiY(), QFontMetrics(font).height());
  m_window.layout()->setContentsMargins(m_metrics.frameWidth, m_metrics.frameHeight, m_metrics.frameWidth,
                                        m_metrics.frameHeight);
  setFixedHeight(m_metrics.stripHeight());
  // A rolled-up window has its size pinned by equal limits, so these must follow the new metrics
  // or the strip would be cut off. The limits kept for unrolling are left alone.
  if (RolledUp()) {
    const QSize rolled(m_window.width(), m_metrics.rolledHeight());
    m_window.setMinimumSize(rolled);
    m_window.setMaximumSize(rolled);
  }
  layOutButtons();
}

void CaptionBar::layOutButtons() {
  const int width = m_window.width();
  if (m_kind == CaptionKind::ToolWindow)
    m_closeBox.ButtonRect = CaptionButtonRect(m_kind, 0, width, m_metrics);
  for (int number = 1; number <= m_buttons.size(); ++number) {
    TCaptionButton& b = slot(number);
    // The transport has a place only while the window is rolled up.
    const bool placed = b.action != CaptionAction::Transport || RolledUp();
    // The empty rectangle does two jobs: buttonAt cannot hit it, and paintEvent skips it.
    b.ButtonRect = placed ? CaptionButtonRect(m_kind, number, width, m_metrics) : QRect();
    if (!placed) b.Pressed = false;
  }
  update();
}

// The bar is a direct child of the window, so adding pos() turns bar coordinates into the window
// coordinates of ButtonRect.
int CaptionBar::buttonAt(QPoint point) const {
  const QPoint inWindow = point + pos();
  // The first in number order whose rectangle holds the point.
  for (int number = 1; number <= m_buttons.size(); ++number)
    if (button(number).ButtonRect.contains(inWindow)) return number;
  if (m_kind == CaptionKind::ToolWindow && m_closeBox.ButtonRect.contains(inWindow)) return 0;
  return -1;
}

QRect CaptionBar::buttonRectInBar(int number) const { return button(number).ButtonRect.translated(-pos()); }

void CaptionBar::ToggleCaptionButton(int number) {
  TCaptionButton& b = slot(number);
  // Relies on Checked being 0 or 1, which setChecked ensures by normalising its argument.
  b.Checked = 1 - b.Checked;
  ApplyCaptionButton(number);
}

// Reads Checked but does not change it. Applying the pin or roll-up state twice is harmless,
// because applyStaysOnTop, rollUp and unroll return early when there is nothing to do; close and
// transport act on each call.
void CaptionBar::ApplyCaptionButton(int number) {
  const TCaptionButton& b = slot(number);
  switch (b.action) {
    case CaptionAction::Close:
      m_window.close();
      break;
    case CaptionAction::StayOnTop:
      applyStaysOnTop(b.Checked != 0);
      break;
    case CaptionAction::RollUp:
      if (b.Checked)
        rollUp();
      else
        unroll();
      break;
    case CaptionAction::Transport:
      if (b.source) b.source->click();  // a disabled button does nothing
      break;
  }
  update();
}

void CaptionBar::setChecked(int number, int checked) {
  TCaptionButton& b = slot(number);
  b.Checked = checked ? 1 : 0;
  ApplyCaptionButton(number);
}

void CaptionBar::prepareOpening() {
  // The pointer is null until setOpenAtNormalSize is called. It refers to the caller's own
  // variable, which must outlive the bar. For a window at full height the call ends early in
  // unroll().
  if (m_openAtNormalSize && *m_openAtNormalSize) setChecked(rollUpButton(), 0);
}

void CaptionBar::applyStaysOnTop(bool on) {
  Qt::WindowFlags flags = m_window.windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  // Leaving here when the flags already match keeps a repeated setChecked from touching the
  // window.
  if (flags == m_window.windowFlags()) return;
  if (isWayland())
    qCInfo(lcGui) << "Wayland keeps no window on top: the pin of" << m_window.objectName()
                  << "shows its state only";
  // The native window exists only once the widget has been created on screen; before that, the
  // plain widget call in the other branch is enough.
  if (QWindow* handle = m_window.windowHandle()) {
    // Changing the widget's flags would make its window anew, hidden and placed again;
    // the window system's window takes the new hint as it stands, with its place and
    // everything it shows.
    m_window.overrideWindowFlags(flags);
    handle->setFlags(flags);
  } else {
    m_window.setWindowFlags(flags);
  }
}

void CaptionBar::rollUp() {
  // A window never shown takes its size first: that is the height to return to.
  if (!m_window.testAttribute(Qt::WA_Resized)) m_window.adjustSize();
  // A second roll-up has to stop here: going on would overwrite the kept limits with those of the
  // rolled-up window, and unrolling could not restore them.
  if (!m_rollUp.rollUp(m_window.height())) return;
  m_keptMinimum = m_window.minimumSize();
  m_keptMaximum = m_window.maximumSize();
  // Has to be read before the body is hidden, because hiding it shrinks the layout's minimum.
  m_minimumFromLayout = m_keptMinimum == m_window.layout()->totalMinimumSize();
  m_body->hide();
  // With a frame of 4 and a button height of 18 the strip is 19 high, so the window keeps 2 × 4 +
  // 19 = 27 pixels.
  const QSize rolled(m_window.width(), m_metrics.rolledHeight());
  m_window.setMinimumSize(rolled);
  m_window.setMaximumSize(rolled);
  m_window.resize(rolled);
  m_window.unsetCursor();
  // RolledUp() is true by now, so this gives a Player window's transport buttons their places.
  layOutButtons();
}

// Undoes rollUp in an order that matters: the limits are loosened first, since a resize under the
// rolled-up maximum would be cut to the strip's height. The layout is activated before the resize
// so that its minimum is in force again. The width stays as it is; only the height returns.
void CaptionBar::unroll() {
  if (!m_rollUp.unroll()) return;
  // A minimum that the layout gave comes from the layout again.
  m_window.setMinimumSize(m_minimumFromLayout ? QSize(0, 0) : m_keptMinimum);
  m_window.setMaximumSize(m_keptMaximum);
  m_body->show();
  m_window.layout()->activate();
  m_window.resize(m_window.width(), m_rollUp.NormalHeight());
  layOutButtons();
}

// The close box closes directly, as it is not in m_buttons and has no state to flip.
void CaptionBar::click(int number) {
  if (number == 0)
    m_window.close();
  else
    ToggleCaptionButton(number);
}

void CaptionBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOutButtons();
}

void CaptionBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool active = m_window.isActiveWindow();
  const QPalette& colours = palette();
  const QColor back =
      active ? colours.color(QPalette::Active, QPalette::Highlight) : colours.color(QPalette::Dark);
  QLinearGradient shade(0, 0, width(), 0);
  shade.setColorAt(0, back);
  shade.setColorAt(1, back.lighter(140));
  painter.fillRect(rect(), shade);

  const QPoint offset = -pos();
  int textRight = width() - kTitleIndent;
  for (int number = m_kind == CaptionKind::ToolWindow ? 0 : 1; number <= m_buttons.size(); ++number) {
    const TCaptionButton& b = button(number);
    // An empty rectangle has left 0 and would pull textRight below zero, leaving no room for the
    // title.
    if (b.ButtonRect.isEmpty()) continue;
    const bool enabled = !b.source || b.source->isEnabled();
    DrawCaptionButton(painter, b, m_metrics, colours, enabled, offset);
    // The title ends left of the leftmost placed button: with that button at 300 in the window and
    // the bar at 4, textRight becomes 300 - 4 - 4 = 292.
    textRight = qMin(textRight, b.ButtonRect.left() + offset.x() - kTitleIndent);
  }

  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(active ? colours.color(QPalette::Active, QPalette::HighlightedText)
                        : colours.color(QPalette::Light));
  const QRect text(kTitleIndent, 0, qMax(0, textRight - kTitleIndent), height());
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(bold).elidedText(shownTitle(), Qt::ElideRight, text.width()));
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // Stays -1 for a press on the bare strip, which mouseMoveEvent and mouseReleaseEvent take as the
  // sign that no button is held.
  m_pressedNumber = buttonAt(event->position().toPoint());
  if (m_pressedNumber >= 0) {
    slot(m_pressedNumber).Pressed = true;
    update();
    return;
  }
  // Dragging the strip moves the window once the pointer has gone a little way.
  m_drag = Drag::Armed;
  m_dragFrom = event->globalPosition().toPoint();
  m_windowFrom = m_window.geometry();
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event) {
  if (m_pressedNumber >= 0) {
    // The button stays pressed in only while the pointer is over it.
    TCaptionButton& b = slot(m_pressedNumber);
    const bool over = buttonAt(event->position().toPoint()) == m_pressedNumber;
    if (b.Pressed != over) {
      b.Pressed = over;
      update();
    }
    return;
  }
  const QPoint global = event->globalPosition().toPoint();
  if (m_drag == Drag::Armed && (event->buttons() & Qt::LeftButton) &&
      (global - m_dragFrom).manhattanLength() >= QApplication::startDragDistance()) {
    QWindow* handle = m_window.windowHandle();
    // Where the window system cannot move the window itself, it follows the pointer.
    m_drag = handle && handle->startSystemMove() ? Drag::None : Drag::Moving;
  }
  // Adds the whole travel since the press to the window's starting place, so rounding or skipped
  // moves do not add up.
  if (m_drag == Drag::Moving) m_window.move(m_windowFrom.topLeft() + global - m_dragFrom);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  m_drag = Drag::None;
  const int pressed = m_pressedNumber;
  // The press state is cleared before click() runs, because the click may close or resize the
  // window.
  m_pressedNumber = -1;
  if (pressed < 0) return;
  slot(pressed).Pressed = false;
  update();
  // Released away from the button it was pressed on: nothing happens.
  if (buttonAt(event->position().toPoint()) == pressed) click(pressed);
}

// Qt delivers the second press of a quick pair as a double click instead of a press. Over a button
// it is passed on as a press, so that the release after it completes a second click; on the bare
// strip it rolls the window up or down.
void CaptionBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (buttonAt(event->position().toPoint()) >= 0) {
    mousePressEvent(event);  // the second click of a quick pair on a button
    return;
  }
  ToggleCaptionButton(rollUpButton());
}

// Watches the window and, in a Player strip, the five transport sources. Returning false lets the
// event go on to its target, so the window's own paint handler runs after the frame is drawn; only
// frameMouse can hold an event back.
bool CaptionBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &m_window) {
    if (event->type() == QEvent::EnabledChange) update();  // a transport source
    return false;
  }
  switch (event->type()) {
    case QEvent::Paint:
      paintFrame();
      break;
    case QEvent::Resize:
      layOutButtons();
      break;
    case QEvent::Show:
    case QEvent::FontChange:
      applyMetrics();
      break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::WindowTitleChange:
      update();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      return frameMouse(static_cast<QMouseEvent*>(event));
    case QEvent::Leave:
      if (m_drag != Drag::Resizing) m_window.unsetCursor();
      break;
    default:
      break;
  }
  return false;
}

// The frame around the window: a pointer over it shows the sizing cursor of its edges,
// a press there resizes the window (not a rolled-up one, whose size is fixed).
bool CaptionBar::frameMouse(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  // Any release ends the drag, but it is swallowed only if it finished a resize done here.
  if (event->type() == QEvent::MouseButtonRelease) {
    const bool resizing = m_drag == Drag::Resizing;
    m_drag = Drag::None;
    return resizing;
  }
  if (event->type() == QEvent::MouseMove && m_drag == Drag::Resizing) {
    QRect g = m_windowFrom;
    const QPoint moved = global - m_dragFrom;
    if (m_resizeEdges & Qt::LeftEdge) g.setLeft(g.left() + moved.x());
    if (m_resizeEdges & Qt::RightEdge) g.setRight(g.right() + moved.x());
    if (m_resizeEdges & Qt::TopEdge) g.setTop(g.top() + moved.y());
    if (m_resizeEdges & Qt::BottomEdge) g.setBottom(g.bottom() + moved.y());
    // The size is limited first and the rectangle then rebuilt from the fixed edge. With left 100
    // and width 300 the right edge is 399; dragging the left edge by 250 leaves a width of 50, and
    // a minimum of 200 puts left at 399 - 200 + 1 = 200.
    const int w = qBound(m_window.minimumWidth(), g.width(), m_window.maximumWidth());
    const int h = qBound(m_window.minimumHeight(), g.height(), m_window.maximumHeight());
    // The edge that is not dragged stays where it was.
    if (m_resizeEdges & Qt::LeftEdge)
      g.setLeft(g.right() - w + 1);
    else
      g.setWidth(w);
    if (m_resizeEdges & Qt::TopEdge)
      g.setTop(g.bottom() - h + 1);
    else
      g.setHeight(h);
    m_window.setGeometry(g);
    return true;
  }
  const Qt::Edges edges =
      RolledUp() ? Qt::Edges() : CaptionFrameEdges(event->position().toPoint(), m_window.size(), m_metrics);
  if (event->type() == QEvent::MouseMove) {
    if (edges)
      m_window.setCursor(edgeCursor(edges));
    else
      m_window.unsetCursor();
    return false;
  }
  if (!edges || event->button() != Qt::LeftButton) return false;
  QWindow* handle = m_window.windowHandle();
  // When the window system takes over the resize, m_drag is not set, so later moves do not resize
  // the window a second time.
  if (handle && handle->startSystemResize(edges)) return true;
  m_drag = Drag::Resizing;
  m_resizeEdges = edges;
  m_dragFrom = global;
  m_windowFrom = m_window.geometry();
  return true;
}

// Draws on the window itself; the layout margins keep the strip and the body off this border.
void CaptionBar::paintFrame() {
  QPainter painter(&m_window);
  qDrawWinPanel(&painter, m_window.rect(), m_window.palette(), false);
}

// A null window or one without a bar is accepted and left as it is.
void UnrollForOpening(QWidget* window) {
  if (CaptionBar* bar = CaptionBar::of(window)) bar->prepareOpening();
}
