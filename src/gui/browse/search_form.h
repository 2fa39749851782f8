#pragma once

#include <QWidget>

class TMainForm;

// The search window. Created hidden at start-up by the main window, which owns it.
class TSearchForm : public QWidget {
  Q_OBJECT

 public:
  explicit TSearchForm(TMainForm& mainForm);

  TMainForm& mainForm() const { return *m_main; }

 private:
  TMainForm* m_main;
};
