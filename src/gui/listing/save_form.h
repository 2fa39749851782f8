#pragma once

#include <QDialog>

class TMainForm;

// The listing options. Created hidden at start-up by the main window, which owns it.
class TSaveForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSaveForm(TMainForm& mainForm);

  TMainForm& mainForm() const { return *m_main; }

 private:
  TMainForm* m_main;
};
