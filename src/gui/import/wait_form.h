#pragma once

#include <QDialog>

class TMainForm;

// The wait window of the import commands. Created hidden at start-up by the main window, which owns it.
class TWaitForm : public QDialog {
  Q_OBJECT

 public:
  explicit TWaitForm(TMainForm& mainForm);

  TMainForm& mainForm() const { return *m_main; }

 private:
  TMainForm* m_main;
};
