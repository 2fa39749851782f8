// The main window's commands on the set of databases and on the drives: a new database,
// emptying one, the tree's database level, and the drive list with its two commands.
#include "gui/core/database_controller.h"

#include <QAction>
#include <QMainWindow>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "browse/node_path.h"
#include "browse/song_grid.h"
#include "core/catalogue.h"
#include "core/database_set.h"
#include "core/dialogs.h"
#include "gui/core/command_boundary.h"
#include "gui/core/command_registry.h"
#include "gui/core/current_drives.h"
#include "gui/core/gui_log.h"
#include "gui/core/song_browser.h"
#include "import/disk_identity.h"
#include "import/volumes.h"
#include "settings/message_texts.h"

namespace {

constexpr int kNewDatabaseCaption = 29;
constexpr int kNewDatabasePrompt = 30;
constexpr int kEmptyDatabaseQuestion = 4;

// An item counts as below itself. A null item gives false, so the callers need no separate test
// for an empty selection.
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

// Only stores what it is given; no command works until setup has run.
DatabaseController::DatabaseController(QMainWindow& window, const DatabaseControls& controls,
                                       Catalogue& catalogue, CurrentDrives& drives, CommandRegistry& commands,
                                       SongBrowser& browse, QObject* parent)
    : QObject(parent),
      m_window(window),
      m_frame(controls),
      m_catalogue(catalogue),
      m_drives(drives),
      m_commands(commands),
      m_browse(browse) {}

// Three commands get a fixed rule of true. miVyprDb gets its rule from updateCommands, once at the
// end of setup and again whenever the song browser reports a changed list state.
void DatabaseController::setup() {
  m_commands.connect(m_frame.miNovaDB, CommandRegistry::Scope::ChangesData, [this] { miNovaDBClick(); });
  m_commands.connect(m_frame.miVyprDb, CommandRegistry::Scope::ChangesData, [this] { miVyprDbClick(); });
  m_commands.connect(m_frame.miAktCD, CommandRegistry::Scope::ChangesData, [this] { miAktCDClick(); });
  m_commands.connect(m_frame.miIbaExiDisky, CommandRegistry::Scope::ChangesData,
                     [this] { miIbaExiDiskyClick(); });
  m_commands.setEnabled(m_frame.miNovaDB, true);
  m_commands.setEnabled(m_frame.miAktCD, true);
  m_commands.setEnabled(m_frame.miIbaExiDisky, true);
  connect(&m_browse, &SongBrowser::databaseListRefreshRequested, this,
          &DatabaseController::RefreshDatabaseList);
  connect(&m_browse, &SongBrowser::listStateChanged, this, &DatabaseController::updateCommands);
  updateCommands();
}

void DatabaseController::updateCommands() {
  m_commands.setEnabled(m_frame.miVyprDb, ::UpdateCommands(m_browse.listState()).emptyDatabase);
}

// Compares the top-level nodes with the database names found in the data folder, then applies the
// differences in a fixed order: removed nodes, changed spellings, new nodes.
void DatabaseController::RefreshDatabaseList() {
  const QStringList names = DatabaseNames(m_catalogue.DataFolder);
  QStringList texts;
  for (int i = 0; i < m_frame.Tree->topLevelItemCount(); ++i) texts << m_frame.Tree->topLevelItem(i)->text(0);
  const DatabaseListChanges changes = ReconcileDatabaseList(texts, names);

  // The indexes hold only for the tree as it was just read, so they are turned into pointers
  // before anything is deleted. With nodes A, B, C and removed indexes 0 and 1, deleting A first
  // would move C to index 1, and C would go instead of B.
  QList<QTreeWidgetItem*> removed;
  for (const int index : changes.removed) removed << m_frame.Tree->topLevelItem(index);
  QList<QPair<QTreeWidgetItem*, QString>> respelled;
  for (const auto& [index, name] : changes.respelled)
    respelled << qMakePair(m_frame.Tree->topLevelItem(index), name);

  // A database whose files are gone is closed with its node.
  const bool currentGone = std::any_of(removed.begin(), removed.end(), [this](const QTreeWidgetItem* node) {
    return isSameOrBelow(m_browse.SelectedNode(), node);
  });
  if (currentGone) {
    // Cleared before the nodes are deleted, because Qt moves the current item to another node when
    // the current one is removed, and that would select a database nobody chose.
    m_frame.Tree->setCurrentItem(nullptr);
    m_catalogue.setCurrentTable(QString());
    m_window.setWindowTitle(treeCaption(NodePath()));
  }
  for (QTreeWidgetItem* node : std::as_const(removed)) delete node;

  for (const auto& [node, name] : std::as_const(respelled)) {
    // Renaming a node does not change the current item, so no selection signal follows. TreeChange
    // is called by hand when the selected node lies in the renamed database.
    const bool current = topLevelOf(m_browse.SelectedNode()) == node;
    node->setText(0, name);
    if (current) m_browse.TreeChange(m_browse.SelectedNode());
  }
  for (const QString& name : changes.added) m_browse.AddTreeNode(nullptr, name, NodeKind::Database);
  m_browse.UpdateCommands();
}

void DatabaseController::SelectOnlyDatabase() {
  if (!m_browse.SelectedNode() && m_frame.Tree->topLevelItemCount() == 1)
    m_frame.Tree->setCurrentItem(m_frame.Tree->topLevelItem(0));
}

void DatabaseController::miNovaDBClick() { NewDatabase(); }

// The free function asks for the name and creates the database, reporting refusals through sayWhy.
// On success the new database's name is read back from the current table, and the rest of this
// method gives it a selected node in the tree.
bool DatabaseController::NewDatabase(const QString& proposed) {
  const MessageTexts& texts = m_catalogue.texts();
  // Taken and NotAllowed have texts of their own; every other refusal is reported as a database
  // that could not be created.
  const auto sayWhy = [this, &texts](DatabaseNameRefusal refusal, const QString& name) {
    const QString why = refusal == DatabaseNameRefusal::Taken ? texts.OwnText("eDatabaseNameTaken", {name})
                        : refusal == DatabaseNameRefusal::NotAllowed
                            ? texts.OwnText("eDatabaseNameNotAllowed", {name})
                            : texts.OwnText("eDatabaseNotCreated", {name});
    m_catalogue.dialogs().showMessage(why, texts.InterfaceWords().msgWarning, Dialogs::Icon::Warning);
  };
  // The leading :: is needed: without it the name would find this member function instead of the
  // free one.
  if (!::NewDatabase(m_catalogue, texts.MessageText(kNewDatabaseCaption),
                     texts.MessageText(kNewDatabasePrompt), proposed, sayWhy))
    return false;
  const QString name = DatabaseNameOf(m_catalogue.CurrentTable());
  // A node left from a database of that name that vanished meanwhile stands for the new one.
  QTreeWidgetItem* node = nullptr;
  for (int i = 0; i < m_frame.Tree->topLevelItemCount() && !node; ++i) {
    QTreeWidgetItem* item = m_frame.Tree->topLevelItem(i);
    // Case is ignored, so a node "Music" is reused for a new database "music" and takes the new
    // spelling below, rather than standing beside a second node.
    if (item->text(0).compare(name, Qt::CaseInsensitive) == 0) node = item;
  }
  if (node) {
    // Dropping the selection makes the later setCurrentItem a real change. If the node were still
    // current, no signal would come and TreeChange would not run. It also keeps the current item
    // away from the children deleted next.
    if (isSameOrBelow(m_browse.SelectedNode(), node)) m_frame.Tree->setCurrentItem(nullptr);
    qDeleteAll(node->takeChildren());
    node->setText(0, name);
  } else {
    node = m_browse.AddTreeNode(nullptr, name, NodeKind::Database);
  }
  m_frame.Tree->setCurrentItem(node);  // TreeChange opens the new, empty song list
  // Comes after the new node is in place, so the comparison with the data folder already finds it
  // in the tree.
  RefreshDatabaseList();
  return true;
}

// Empties the database that the selected node belongs to, however deep in the tree that node lies,
// after a yes from the user.
void DatabaseController::miVyprDbClick() {
  QTreeWidgetItem* node = topLevelOf(m_browse.SelectedNode());
  if (!node) return;
  const QString name = node->text(0);
  if (!m_catalogue.dialogs().askYesNo(m_catalogue.texts().MessageText(kEmptyDatabaseQuestion, name),
                                      m_catalogue.texts().InterfaceWords().msgConfirm))
    return;
  // EmptyCurrentDatabase takes no name and works on the catalogue's current table, so the table is
  // switched first when it belongs to another database.
  if (DatabaseNameOf(m_catalogue.CurrentTable()) != name) {
    m_catalogue.setCurrentTable(name + QStringLiteral(".db"));
  }
  // A failure is logged and shown, but does not end the method: the steps below still run and open
  // the song list again.
  if (!EmptyCurrentDatabase(m_catalogue)) {
    qCWarning(lcGui) << "emptying the database" << name << "failed";
    ShowError(m_catalogue, m_catalogue.texts().OwnText("eNotEmptied", {name}));
  }
  // The selection moves up to the database node first, so that the current item is not among the
  // children about to be deleted.
  if (m_browse.SelectedNode() != node) m_frame.Tree->setCurrentItem(node);
  qDeleteAll(node->takeChildren());
  // Called directly because, when the database node was selected already, no selection change
  // occurs that could open the list.
  m_browse.OpenSongList();
  m_browse.UpdateCommands();
}

void DatabaseController::miAktCDClick() {
  // The drives are read before the song is shown, so that it is shown against the new table.
  m_drives.rebuild();
  m_browse.ShowCurrentSong();
}

void DatabaseController::miIbaExiDiskyClick() {
  // The item is checkable: its trigger has inverted the check mark already.
  m_frame.bbOnlyExistDisks->setCheckable(true);
  // setChecked has no effect on a button that is not checkable, so setCheckable must come first.
  // The button then mirrors the menu item's check mark.
  m_frame.bbOnlyExistDisks->setChecked(m_frame.miIbaExiDisky->isChecked());
  m_drives.rebuild();
  m_browse.OpenSongList();
}
