#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Kopírovanie súborov": the choices of a copy (target folder, folders kept, names kept
// or formed by a pattern) and, while it runs, its progress and "Stop". Created hidden by
// the main window, which owns it; CopyController prepares and shows it.
class TWaitProgrForm : public QDialog {
  Q_OBJECT

 public:
  TWaitProgrForm();

  // Set when the window is prepared; each press of BtnAkcia inverts it. Cleared after the
  // modal showing: "Start" was pressed. Set while copying: stop before the next song.
  bool StopFlag = true;

  // Shows the target folder chooser; answers the chosen folder, or empty when cancelled.
  std::function<QString()> chooseFolder;
  // "Stop" was pressed while copying.
  std::function<void()> onStop;

  // Before the modal showing: the target folder emptied, the choices enabled, "Start".
  void Prepare();
  // After "Start": the choices disabled, "Stop".
  void StartCopying();
  bool copying() const { return m_copying; }
  // The copy ended: the window closes.
  void FinishCopying();

  QLabel* Label1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* ebAdresar = nullptr;
  QPushButton* BtnAdresar = nullptr;
  QCheckBox* cbAdr = nullptr;
  QCheckBox* cbMeno = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* ebFormat = nullptr;
  QPushButton* BtnAkcia = nullptr;

  // While copying, Escape or closing the window stops the copy instead.
  void reject() override;

  void BtnAkciaClick();
  void BtnAdresarClick();
  void cbMenoClick();
  void ebFormatChange();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormShow();
  void updateStartButton();
  void setChoicesEnabled(bool enabled);
  void requestStop();

  bool m_copying = false;
};
