#pragma once

#include <QChar>
#include <QObject>
#include <QString>

#include "import/volumes.h"

class Dialogs;
class MessageTexts;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

// A drive box and the folder tree of the drive chosen in it, as the folder choosers
// show them: the tree reads a folder's subfolders when it is opened; a drive that is not
// ready gives s37 and the box returns to the drive that the tree still shows.
class DriveFolderTree : public QObject {
  Q_OBJECT

 public:
  DriveFolderTree(QComboBox* driveBox, QTreeWidget* tree, Dialogs& dialogs, const MessageTexts& texts,
                  QObject* parent);

  // Offers the drives of `volumes` and shows the drive shown last time when it is still
  // there, else C:, else the first that is ready.
  void setVolumes(const Volumes& volumes);
  // Reads the shown drive's folders afresh, its root the current folder; false when it
  // is not ready (nothing is shown then).
  bool rereadShownDrive();
  // The current folder of the tree (native path), or empty.
  QString currentFolder() const;
  // Adds `name` below the current folder (made already) and makes it the current one.
  void addSubfolder(const QString& name);
  QChar shownDrive() const { return m_shownDrive; }

  void DriveCbChange(int index);

 private:
  bool showDrive(QChar letter);
  void selectDriveInBox(QChar letter);
  void fillChildren(QTreeWidgetItem* item);

  QComboBox* m_driveBox;
  QTreeWidget* m_tree;
  Dialogs& m_dialogs;
  const MessageTexts& m_texts;
  Volumes m_volumes;
  QChar m_shownDrive;
};
