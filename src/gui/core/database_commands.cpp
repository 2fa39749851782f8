// The main window's commands on the set of databases and on the drives: a new database,
// emptying one, the tree's database level, and the drive list with its two commands.
#include <QAction>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "browse/node_path.h"
#include "core/catalogue.h"
#include "core/database_set.h"
#include "core/dialogs.h"
#include "gui/core/main_form.h"
#include "import/disk_identity.h"
#include "import/volumes.h"
#include "settings/message_texts.h"

namespace {

constexpr int kNewDatabaseCaption = 29;
constexpr int kNewDatabasePrompt = 30;
constexpr int kEmptyDatabaseQuestion = 4;

bool isSameOrBelow(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) {
  for (; item; item = item->parent()) {
    if (item == ancestor) return true;
  }
  return false;
}

QTreeWidgetItem* topLevelOf(QTreeWidgetItem* item) {
  while (item && item->parent()) item = item->parent();
  return item;
}

}  // namespace

void TMainForm::setupDatabaseCommands() {
  connect(miNovaDB, &QAction::triggered, this, &TMainForm::miNovaDBClick);
  connect(miVyprDb, &QAction::triggered, this, &TMainForm::miVyprDbClick);
  connect(miAktCD, &QAction::triggered, this, &TMainForm::miAktCDClick);
  connect(miIbaExiDisky, &QAction::triggered, this, &TMainForm::miIbaExiDiskyClick);
  miNovaDB->setEnabled(true);
  miAktCD->setEnabled(true);
  miIbaExiDisky->setEnabled(true);
  connect(this, &TMainForm::applicationActivationChanged, this, &TMainForm::RefreshDatabaseList);
}

void TMainForm::rebuildDriveList() {
  // Paths are resolved through the same drive table that the drive list was built from.
  m_driveTable = std::make_shared<Volumes>(Volumes::load(m_catalogue->SettingsFile));
  BuildDriveList(*m_catalogue, *m_driveTable);
}

void TMainForm::RefreshDatabaseList() {
  const QStringList names = DatabaseNames(m_catalogue->DataFolder);
  QStringList texts;
  for (int i = 0; i < Tree->topLevelItemCount(); ++i) texts << Tree->topLevelItem(i)->text(0);
  const DatabaseListChanges changes = ReconcileDatabaseList(texts, names);

  QList<QTreeWidgetItem*> removed;
  for (const int index : changes.removed) removed << Tree->topLevelItem(index);
  QList<QPair<QTreeWidgetItem*, QString>> respelled;
  for (const auto& [index, name] : changes.respelled) respelled << qMakePair(Tree->topLevelItem(index), name);

  // A database whose files are gone is closed with its node.
  const bool currentGone = std::any_of(removed.begin(), removed.end(), [this](const QTreeWidgetItem* node) {
    return isSameOrBelow(Tree->currentItem(), node);
  });
  if (currentGone) {
    Tree->setCurrentItem(nullptr);
    m_catalogue->setCurrentTable(QString());
    setWindowTitle(treeCaption(NodePath()));
  }
  for (QTreeWidgetItem* node : std::as_const(removed)) delete node;

  for (const auto& [node, name] : std::as_const(respelled)) {
    const bool current = topLevelOf(Tree->currentItem()) == node;
    node->setText(0, name);
    if (current) TreeChange(Tree->currentItem());
  }
  for (const QString& name : changes.added) AddTreeNode(nullptr, name, NodeKind::Database);
  UpdateCommands();
}

void TMainForm::miNovaDBClick() {
  if (!NewDatabase(*m_catalogue, MessageText(kNewDatabaseCaption), MessageText(kNewDatabasePrompt))) return;
  const QString name = DatabaseNameOf(m_catalogue->CurrentTable());
  // A node left from a database of that name that vanished meanwhile stands for the new one.
  QTreeWidgetItem* node = nullptr;
  for (int i = 0; i < Tree->topLevelItemCount() && !node; ++i) {
    QTreeWidgetItem* item = Tree->topLevelItem(i);
    if (item->text(0).compare(name, Qt::CaseInsensitive) == 0) node = item;
  }
  if (node) {
    if (isSameOrBelow(Tree->currentItem(), node)) Tree->setCurrentItem(nullptr);
    qDeleteAll(node->takeChildren());
    node->setText(0, name);
  } else {
    node = AddTreeNode(nullptr, name, NodeKind::Database);
  }
  Tree->setCurrentItem(node);  // TreeChange opens the new, empty song list
  RefreshDatabaseList();
}

void TMainForm::miVyprDbClick() {
  QTreeWidgetItem* node = topLevelOf(Tree->currentItem());
  if (!node) return;
  const QString name = node->text(0);
  if (!dialogs().askYesNo(MessageText(kEmptyDatabaseQuestion, name), InterfaceWords().msgConfirm)) return;
  if (DatabaseNameOf(m_catalogue->CurrentTable()) != name) {
    m_catalogue->setCurrentTable(name + QStringLiteral(".db"));
  }
  EmptyCurrentDatabase(*m_catalogue);
  if (Tree->currentItem() != node) Tree->setCurrentItem(node);
  qDeleteAll(node->takeChildren());
  OpenSongList();
  UpdateCommands();
}

void TMainForm::miAktCDClick() {
  rebuildDriveList();
  ShowCurrentSong();
}

void TMainForm::miIbaExiDiskyClick() {
  // The item is checkable: its trigger has inverted the check mark already.
  bbOnlyExistDisks->setCheckable(true);
  bbOnlyExistDisks->setChecked(miIbaExiDisky->isChecked());
  rebuildDriveList();
  OpenSongList();
}
