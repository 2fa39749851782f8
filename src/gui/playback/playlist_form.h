#pragma once

#include <QWidget>

class TMainForm;

// The playlist window. Created hidden at start-up by the main window, which owns it.
class TPlaylistForm : public QWidget {
  Q_OBJECT

 public:
  explicit TPlaylistForm(TMainForm& mainForm);

  TMainForm& mainForm() const { return *m_main; }

 private:
  TMainForm* m_main;
};
