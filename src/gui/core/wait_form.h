#pragma once

#include <QDialog>

class MessageTexts;
class QLabel;
class QPushButton;

// The wait window of long commands (import, listing, conversion): a small tool window
// without a close box, shown without blocking while the command runs on. "Preruš" sets
// the abort flag, which the running command reads between two steps. Created hidden at
// start-up by the main window, which owns it; the long-command runner shows it.
class TWaitForm : public QDialog {
  Q_OBJECT

 public:
  explicit TWaitForm(const MessageTexts& texts);

  // The abort flag: cleared whenever the window is shown, set by PrerusBtn.
  bool Aborted = false;

  QLabel* LabSprava = nullptr;
  QPushButton* PrerusBtn = nullptr;

 public slots:
  void PrerusBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const MessageTexts& m_texts;
  void FormShow();
};
