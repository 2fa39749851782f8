#pragma once

#include <QChar>
#include <QDialog>

#include "import/volumes.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Dialogs;
class MessageTexts;

// The folder chooser of "Prehľadaj adresár": a drive, a folder of its tree and the kind
// of file to look for. Created hidden at start-up by the main window, which owns it;
// the import commands show it.
class TAdresarForm : public QDialog {
  Q_OBJECT

 public:
  TAdresarForm(Dialogs& dialogs, const MessageTexts& texts);

  // Offers the drives of `volumes` and shows the window modally. True when confirmed;
  // then `nativeFolder` is the chosen folder on this machine and `extension` ".mp3" or
  // ".m3u".
  bool Choose(const Volumes& volumes, QString& nativeFolder, QString& extension);

  // The drives as they are offered; Choose sets them, tests may too.
  void setVolumes(const Volumes& volumes);
  // The folder chosen in DirLb (native path), or the shown drive's root.
  QString chosenFolder() const;
  // ".mp3" or ".m3u", from FilterCb.
  QString chosenExtension() const;
  // The drive whose tree DirLb shows; null when none.
  QChar shownDrive() const { return m_shownDrive; }

  QComboBox* DriveCb = nullptr;
  QTreeWidget* DirLb = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* FilterCb = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 public slots:
  // Moves DirLb to the drive chosen in DriveCb; a drive that is not ready gives s37 and
  // DriveCb returns to the drive that DirLb still shows.
  void DriveCbChange(int index);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool showDrive(QChar letter);
  void selectDriveInBox(QChar letter);
  void fillChildren(QTreeWidgetItem* item);

  Dialogs& m_dialogs;
  const MessageTexts& m_texts;
  Volumes m_volumes;
  QChar m_shownDrive;
};
