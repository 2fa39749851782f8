#pragma once

#include <QWidget>

class TMainForm;

// The edit window. Created hidden at start-up by the main window, which owns it.
class TEditForm : public QWidget {
  Q_OBJECT

 public:
  explicit TEditForm(TMainForm& mainForm);

  TMainForm& mainForm() const { return *m_main; }

 private:
  TMainForm* m_main;
};
