#pragma once

#include <QList>

class QToolButton;
class QWidget;

// The two looks of the main window's toolbar: flat buttons (a frame only while the
// pointer is over a button) and, for flat buttons, pictures in grey until the pointer
// comes over the button or it is down. The looks touch only the buttons that lie
// directly on the toolbar panel, never its separators or other controls. The panel
// starts flat and in colour.
class ToolbarLooks {
 public:
  explicit ToolbarLooks(QWidget* panel);

  void SetFlatButtons(bool on);
  void SetGrayedButtons(bool on);
  bool flatButtons() const { return m_flat; }
  bool grayedButtons() const { return m_grayed; }

 private:
  void apply();
  QList<QToolButton*> buttons() const;

  QWidget* m_panel;
  bool m_flat = true;
  bool m_grayed = false;
  bool m_greyShown = false;  // the pictures as they are drawn now
};
