#pragma once

#include <QDialog>

class TMainForm;

// The folder to scan. Created hidden at start-up by the main window, which owns it.
class TAdresarForm : public QDialog {
  Q_OBJECT

 public:
  explicit TAdresarForm(TMainForm& mainForm);

  TMainForm& mainForm() const { return *m_main; }

 private:
  TMainForm* m_main;
};
