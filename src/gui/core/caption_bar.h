#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "gui/core/caption_button.h"
#include "gui/core/caption_layout.h"

class QAbstractButton;

// The title strip of a tool window (edit, search, playlist): it makes its window a
// frameless tool window, draws the window's frame, title, close box and caption buttons
// (stay-on-top pin, roll-up, the playlist's transport while rolled up), moves the window
// when the strip is dragged and resizes it from the frame. The window's own layout moves
// into a body below the strip, which rolling up hides. The window owns the bar.
class CaptionBar : public QWidget {
  Q_OBJECT

 public:
  CaptionBar(QWidget& window, CaptionKind kind);

  // The bar of a tool window, null when it has none.
  static CaptionBar* of(const QWidget* window);

  // The playlist's transport: buttons 4 to 8 press these window buttons and show their
  // enabled states.
  void setTransport(QAbstractButton* next, QAbstractButton* stop, QAbstractButton* pause,
                    QAbstractButton* play, QAbstractButton* previous);
  // The playing song's title, which a rolled-up playlist window shows in place of its
  // own caption; empty when nothing of the playlist plays.
  void setRolledTitle(const QString& title);
  // The preference "open rolled-up windows at normal size", read at every opening.
  void setOpenAtNormalSize(const bool& preference) { m_openAtNormalSize = &preference; }

  CaptionKind kind() const { return m_kind; }
  // Buttons by number, from 1; in a ToolWindow strip number 0 is the close box.
  const TCaptionButton& button(int number) const;
  int buttonCount() const { return m_buttons.size(); }
  int stayOnTopButton() const { return m_kind == CaptionKind::Player ? 2 : 1; }
  int rollUpButton() const { return m_kind == CaptionKind::Player ? 3 : 2; }
  bool StaysOnTop() const { return button(stayOnTopButton()).Checked != 0; }
  bool RolledUp() const { return m_rollUp.rolledUp(); }
  // The full height that unrolling returns to.
  int NormalHeight() const { return m_rollUp.NormalHeight(); }
  const CaptionMetrics& metrics() const { return m_metrics; }
  // What the strip shows: the window's title, or the rolled title of a rolled-up playlist.
  QString shownTitle() const;
  // Frame above and below and the strip: the height a rolled-up window keeps.
  int decorationHeight() const { return m_metrics.rolledHeight(); }
  // The button under `point` (the bar's coordinates): its number, 0 the close box, -1 none.
  int buttonAt(QPoint point) const;
  // A button's rectangle in the bar's coordinates.
  QRect buttonRectInBar(int number) const;

  // A click on button `number`: its state flips and the window follows it.
  void ToggleCaptionButton(int number);
  // The window follows the button's state, or the button acts (close, transport).
  void ApplyCaptionButton(int number);
  // Sets the state of the pin or the roll-up button and applies it (the settings, the
  // opening commands); setting the state it has changes nothing.
  void setChecked(int number, int checked);
  // The opening command's first step: unrolls when the preference says so.
  void prepareOpening();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  enum class Drag { None, Armed, Moving, Resizing };

  TCaptionButton& slot(int number);
  void addButton(CaptionAction action, const char* picture0, const char* picture1, int checked);
  void applyMetrics();
  void layOutButtons();
  void applyStaysOnTop(bool on);
  void rollUp();
  void unroll();
  void click(int number);
  bool frameMouse(QMouseEvent* event);
  void paintFrame();

  QWidget& m_window;
  QWidget* m_body = nullptr;
  CaptionKind m_kind;
  CaptionMetrics m_metrics;
  QList<TCaptionButton> m_buttons;  // button n at index n - 1
  TCaptionButton m_closeBox;        // the ToolWindow strip's close box
  RollUpHeight m_rollUp;
  QSize m_keptMinimum;
  QSize m_keptMaximum;
  bool m_minimumFromLayout = true;
  QString m_rolledTitle;
  const bool* m_openAtNormalSize = nullptr;
  int m_pressedNumber = -1;
  Drag m_drag = Drag::None;
  Qt::Edges m_resizeEdges;
  QPoint m_dragFrom;   // global position of the press
  QRect m_windowFrom;  // the window's geometry at the press
};

// The opening commands of the tool windows call this before they show `window`: a
// rolled-up window unrolls first when the preference says so.
void UnrollForOpening(QWidget* window);
