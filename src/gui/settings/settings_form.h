#pragma once

#include <QDialog>

class TMainForm;

// The preferences. Created hidden at start-up by the main window, which owns it.
class TSettingsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSettingsForm(TMainForm& mainForm);

  TMainForm& mainForm() const { return *m_main; }

 private:
  TMainForm* m_main;
};
