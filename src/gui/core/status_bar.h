#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;

// The main window's status bar: seven panels side by side, widths 60, 10, 60, 90, 90, 10
// and the rest. Panels 0 to 4 are centred; 1 and 5 are spacers without a bevel. Each
// panel is a QLabel named SBarPanel0 .. SBarPanel6.
class TStatusBar : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kPanelCount = 7;
  // What the panels show: the songs of the database (0) and of the list (2), the list's
  // length (3) and size (4), and the messages and hints (6).
  static constexpr int kTotalPanel = 0;
  static constexpr int kListedPanel = 2;
  static constexpr int kTimePanel = 3;
  static constexpr int kSizePanel = 4;
  static constexpr int kMessagePanel = 6;

  explicit TStatusBar(QWidget* parent = nullptr);

  void setPanelText(int panel, const QString& text);
  // A command's result in the message panel. It stays readable until the next
  // command: a hint shows over it while the pointer is on the hint's control, and when
  // the hint ends the result comes back; the panel's tooltip holds its whole text.
  void showResult(const QString& text);
  void clearResult();
  const QString& result() const { return m_result; }
  QString panelText(int panel) const;
  // The panel's design width; -1 for the last one, which takes the rest of the bar.
  static int designWidth(int panel);
  QLabel* panel(int panel) const { return m_panels.value(panel); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // The pointer moved over the bar; `x` is in pixels from the bar's left edge.
  void mouseMoved(int x);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void placePanels();

  QList<QLabel*> m_panels;
  QStringList m_texts;
  QString m_result;
};
