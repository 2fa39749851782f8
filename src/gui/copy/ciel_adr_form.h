#pragma once

#include <QDialog>

class DriveFolderTree;
class Dialogs;
class MessageTexts;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class Volumes;

// "Cieľový adresár": the target folder of a copy, a drive and a folder of its tree, or a
// new folder made inside it from ebVytv. Created hidden by the main window, which owns it.
class TcielAdrForm : public QDialog {
  Q_OBJECT

 public:
  TcielAdrForm(Dialogs& dialogs, const MessageTexts& texts);

  // Offers the drives of `volumes` (the drive shown last time stays when it is there).
  void setVolumes(const Volumes& volumes);
  // The folder that DirLb shows (native path); empty when none.
  QString chosenFolder() const;

  QComboBox* DriveCb = nullptr;
  QTreeWidget* DirLb = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* ebVytv = nullptr;
  QPushButton* PotvrdBtn = nullptr;
  QPushButton* ZrusBtn = nullptr;

  // Confirms; a name in ebVytv first becomes a new folder inside the shown one, which is
  // then the chosen folder. When it cannot be made the chooser stays open.
  void PotvrdBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();

  DriveFolderTree* m_folders = nullptr;
};
