#pragma once

#include <QChar>
#include <QDialog>

#include "import/volumes.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class Dialogs;
class DriveFolderTree;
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
  QChar shownDrive() const;

  QComboBox* DriveCb = nullptr;
  QTreeWidget* DirLb = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* FilterCb = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const MessageTexts& m_texts;
  DriveFolderTree* m_folders = nullptr;
};
