/*
 * Shows one drive's folders in a tree and reads each folder only when it is first needed. Every
 * item carries its path and a mark that its children were read; expanding an item leads to
 * fillChildren, which uses both. m_shownDrive holds the letter of the drive in the tree, or null
 * when there is none. Each change of drive goes through showDrive, which leaves tree and letter
 * alone when the drive is not ready. setVolumes must come first, since drives are looked up in the
 * copy it keeps.
 */
#include "gui/core/drive_folder_tree.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "core/dialogs.h"
#include "settings/message_texts.h"

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;

// Letter D with the label MUSIC gives "D: [MUSIC]"; without a label it gives "D:".
QString driveText(const Drive& drive) {
  QString text = drive.letter + QStringLiteral(":");
  if (!drive.label.isEmpty()) text += QStringLiteral(" [") + drive.label + QLatin1Char(']');
  return text;
}

// The ready flag dates from when the volumes were read, so the root folder is also looked up on
// disk now. A null drive counts as not ready.
bool isReady(const Drive* drive) { return drive && drive->ready && QFileInfo(drive->root).isDir(); }

QFileInfoList subfolders(const QString& folder) {
  return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QTreeWidgetItem* folderItem(QTreeWidgetItem* parent, const QString& name, const QString& path) {
  auto* item = new QTreeWidgetItem(parent, {name});
  item->setData(0, kPathRole, path);
  // Shows the expand arrow although no children are read yet. Without it the folder could not be
  // opened by the user, and itemExpanded would never fill it.
  item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  return item;
}

}  // namespace

DriveFolderTree::DriveFolderTree(QComboBox* driveBox, QTreeWidget* tree, Dialogs& dialogs,
                                 const MessageTexts& texts, QObject* parent)
    : QObject(parent), m_driveBox(driveBox), m_tree(tree), m_dialogs(dialogs), m_texts(texts) {
  m_tree->setHeaderHidden(true);
  m_tree->setColumnCount(1);
  connect(m_driveBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &DriveFolderTree::DriveCbChange);
  connect(m_tree, &QTreeWidget::itemExpanded, this, &DriveFolderTree::fillChildren);
}

void DriveFolderTree::setVolumes(const Volumes& volumes) {
  m_volumes = volumes;
  // Clearing and filling the box changes its current index; the blocker keeps DriveCbChange from
  // running on a half-filled box.
  const QSignalBlocker blocker(m_driveBox);
  m_driveBox->clear();
  for (const Drive& drive : m_volumes.drives()) m_driveBox->addItem(driveText(drive), drive.letter);

  // In order of preference, repeats allowed. With D shown last and drives C, D and E, the order is
  // D, C, C, D, E, and the first one that can be shown ends the loop. On the first call the shown
  // drive is null and is skipped.
  QList<QChar> candidates{m_shownDrive, QLatin1Char('C')};
  for (const Drive& drive : m_volumes.drives()) candidates << drive.letter;
  m_shownDrive = QChar();
  m_tree->clear();
  for (const QChar letter : candidates) {
    if (!letter.isNull() && isReady(m_volumes.drive(letter)) && showDrive(letter)) break;
  }
  selectDriveInBox(m_shownDrive);
}

bool DriveFolderTree::rereadShownDrive() {
  if (m_shownDrive.isNull()) return false;
  // The letter is set aside because the state is cleared first: if showDrive then fails, the tree
  // is empty and no drive counts as shown.
  const QChar letter = m_shownDrive;
  m_shownDrive = QChar();
  m_tree->clear();
  return showDrive(letter);
}

void DriveFolderTree::DriveCbChange(int index) {
  const QChar letter = m_driveBox->itemData(index).toChar();
  if (letter == m_shownDrive) return;
  // A failed showDrive has not touched the tree, so putting the box back to m_shownDrive makes the
  // two agree again.
  if (!showDrive(letter)) {
    m_dialogs.showMessage(m_texts.MessageText(37), m_texts.InterfaceWords().msgError, Dialogs::Icon::Error);
    selectDriveInBox(m_shownDrive);
  }
}

bool DriveFolderTree::showDrive(QChar letter) {
  const Drive* drive = m_volumes.drive(letter);
  if (!isReady(drive)) return false;
  m_tree->clear();
  auto* root = new QTreeWidgetItem(m_tree, {drive->letter + QStringLiteral(":\\")});
  root->setData(0, kPathRole, drive->root);
  root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  // Filled before it is expanded; the fillChildren call that the expansion sets off finds the mark
  // and returns at once.
  fillChildren(root);
  root->setExpanded(true);
  m_tree->setCurrentItem(root);
  m_shownDrive = drive->letter;
  return true;
}

void DriveFolderTree::selectDriveInBox(QChar letter) {
  // Without the blocker, setting the box from code would start DriveCbChange again.
  const QSignalBlocker blocker(m_driveBox);
  m_driveBox->setCurrentIndex(m_driveBox->findData(letter));
}

void DriveFolderTree::fillChildren(QTreeWidgetItem* item) {
  // A folder is read once per item. Folders made on disk later appear only when the tree is built
  // anew or through addSubfolder.
  if (item->data(0, kFilledRole).toBool()) return;
  item->setData(0, kFilledRole, true);
  const QFileInfoList folders = subfolders(item->data(0, kPathRole).toString());
  for (const QFileInfo& folder : folders) folderItem(item, folder.fileName(), folder.filePath());
  // An empty folder loses its arrow, now that it is known to have nothing to open.
  if (folders.isEmpty()) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

QString DriveFolderTree::currentFolder() const {
  const QTreeWidgetItem* item = m_tree->currentItem();
  return item ? item->data(0, kPathRole).toString() : QString();
}

void DriveFolderTree::addSubfolder(const QString& name) {
  QTreeWidgetItem* parent = m_tree->currentItem();
  if (!parent) return;
  fillChildren(parent);  // the new folder is among them when they are read now
  QTreeWidgetItem* added = nullptr;
  for (int i = 0; i < parent->childCount() && !added; ++i) {
    if (parent->child(i)->text(0) == name) added = parent->child(i);
  }
  // Reached when the parent was read before the folder was made. The item is then added by hand,
  // at the end rather than in name order.
  if (!added)
    added = folderItem(parent, name, parent->data(0, kPathRole).toString() + QLatin1Char('/') + name);
  // Brings back the arrow that fillChildren took away if the parent was empty until now.
  parent->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  parent->setExpanded(true);
  m_tree->setCurrentItem(added);
}
