#pragma once

#include <QDialog>

class TMainForm;

// The copy progress. Created hidden at start-up by the main window, which owns it.
class TWaitProgrForm : public QDialog {
  Q_OBJECT

 public:
  explicit TWaitProgrForm(TMainForm& mainForm);

  TMainForm& mainForm() const { return *m_main; }

 private:
  TMainForm* m_main;
};
