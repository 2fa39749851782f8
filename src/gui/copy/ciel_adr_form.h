#pragma once

#include <QDialog>

class TMainForm;

// The copy target folder. Created hidden at start-up by the main window, which owns it.
class TcielAdrForm : public QDialog {
  Q_OBJECT

 public:
  explicit TcielAdrForm(TMainForm& mainForm);

  TMainForm& mainForm() const { return *m_main; }

 private:
  TMainForm* m_main;
};
