#pragma once

#include <QWidget>

// A tool window whose part this build does not carry yet (editing, the listing's
// settings, the playlist player, preferences, copying): it exists under its name and
// title, hidden, so that the program has its full set of windows. The main window owns it.
class TUnbuiltWindow : public QWidget {
  Q_OBJECT

 public:
  TUnbuiltWindow(const char* name, const QString& title);
};
