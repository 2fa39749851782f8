#pragma once

#include <QToolButton>

// A lock of the edit window: a toggle button, up (open padlock) or down (closed).
class TLockButton : public QToolButton {
  Q_OBJECT

 public:
  TLockButton(const char* name, const QString& hint, QWidget* parent);
};
