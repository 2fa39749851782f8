// The filter tree of the main window: selecting a node, growing levels below it, the
// node totals and the tree's pop-up menu.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "browse/filter_tree.h"
#include "browse/node_filter.h"
#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "gui/browse/browse_controller.h"
#include "gui/browse/search_form.h"
#include "gui/browse/tree_node_item.h"
#include "gui/core/command_boundary.h"
#include "gui/core/command_registry.h"
#include "gui/core/current_drives.h"
#include "gui/core/status_bar.h"
#include "settings/message_texts.h"

namespace {

// The walk starts at the parent of item, so an item is not its own descendant, and a null item
// gives false.
bool isDescendant(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) {
  for (const QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent())
    if (up == ancestor) return true;
  return false;
}

// Sorts the children of this folder in place, then does the same one level deeper, until a folder
// without children ends the recursion.
void sortFolders(FolderNode& folder) {
  std::sort(folder.children.begin(), folder.children.end(),
            [](const FolderNode& a, const FolderNode& b) { return TreeTextLess(a.text, b.text); });
  for (FolderNode& child : folder.children) sortFolders(child);
}

}  // namespace

// Wires the tree, its pop-up menu and the level commands. The closing call of TreePMPopup gives
// the menu items a first state before the menu has ever opened.
void BrowseController::setupTreeCommands() {
  // Choosing another node changes the current table.
  m_commands.guard(m_frame.Tree);
  // Nodes keep alphabetical order by the system's collation (TreeNodeItem::operator<).
  m_frame.Tree->setSortingEnabled(true);
  m_frame.Tree->sortByColumn(0, Qt::AscendingOrder);
  // A double-click grows a level; it must not fold the node again afterwards.
  m_frame.Tree->setExpandsOnDoubleClick(false);

  // Without a selected node there is no table to switch to, so only the command states are
  // refreshed.
  connect(m_frame.Tree, &QTreeWidget::itemSelectionChanged, this, [this] {
    m_commands.run(QStringLiteral("TreeChange"), [this] {
      if (QTreeWidgetItem* selected = SelectedNode())
        TreeChange(selected);
      else
        UpdateCommands();
    });
  });
  // An emptied tree sends no change of the current node.
  auto emptied = [this] {
    if (m_frame.Tree->topLevelItemCount() == 0) UpdateCommands();
  };
  // Both signals are needed: clearing the whole tree resets the model, while deleting the last
  // top-level node only removes rows.
  connect(m_frame.Tree->model(), &QAbstractItemModel::modelReset, this, emptied);
  connect(m_frame.Tree->model(), &QAbstractItemModel::rowsRemoved, this, emptied);
  connect(m_frame.Tree, &QTreeWidget::itemDoubleClicked, this,
          [this] { m_commands.run(QStringLiteral("TreeDblClick"), [this] { TreeDblClick(); }); });
  connect(m_frame.Tree, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* node) { TreeExpanding(node); });
  connect(m_frame.TreePM, &QMenu::aboutToShow, this, [this] { TreePMPopup(); });

  const std::pair<QAction*, NodeKind> levels[] = {{m_frame.tmiInterpreti, NodeKind::Artist},
                                                  {m_frame.tmiAlbumy, NodeKind::Album},
                                                  {m_frame.tmiMP3disky, NodeKind::Disk},
                                                  {m_frame.tmiAdresare, NodeKind::Folder}};
  // The init-capture copies kind into the lambda, because a structured binding cannot be captured
  // by its plain name before C++20.
  for (const auto& [item, kind] : levels) {
    m_commands.connect(item, CommandRegistry::Scope::ChangesData,
                       [this, kind = kind] { ExpandNode(SelectedNode(), kind); });
  }
  m_commands.connect(m_frame.tmiObnovVetvu, CommandRegistry::Scope::ChangesData,
                     [this] { tmiObnovVetvuClick(); });
  TreePMPopup();
}

// A null parent puts the node at the top level. In both cases the tree takes ownership, so callers
// use the returned pointer without deleting it.
QTreeWidgetItem* BrowseController::AddTreeNode(QTreeWidgetItem* parent, const QString& text, NodeKind kind) {
  auto* node = new TreeNodeItem(text, kind);
  if (parent)
    parent->addChild(node);
  else
    m_frame.Tree->addTopLevelItem(node);
  return node;
}

// Reads the selection, not the current item, and gives null when nothing is selected; callers have
// to expect that.
QTreeWidgetItem* BrowseController::SelectedNode() const {
  const QList<QTreeWidgetItem*> selected = m_frame.Tree->selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

NodePath BrowseController::SelectedNodePath() const { return NodePathOf(SelectedNode()); }

// Gathered afresh at each call from the search window, the menu and the catalogue. The levels, the
// folders and the totals of a node all take their options here, so they agree on what is filtered
// out. Search patterns are copied only while the search is active.
FilterOptions BrowseController::CurrentFilterOptions() const {
  FilterOptions options;
  if (m_searchForm && m_searchForm->searchActive()) {
    options.searchActive = true;
    options.search = m_searchForm->patterns();
  }
  options.onlyExistingDisks = m_frame.miIbaExiDisky->isChecked();
  options.driveList = m_catalogue.DriveList;
  options.onlyDuplicates = ShowDuplicates;
  return options;
}

// The leading :: picks the free function; without it the name would resolve to this member.
void BrowseController::AddNodeFilter(const QTreeWidgetItem* node, Statement& statement) const {
  ::AddNodeFilter(NodePathOf(node), CurrentFilterOptions(), statement);
}

// The order matters: the current table is chosen and a pending node name dropped before the song
// list opens, because ShowNodeTotals still reads that name when it works out the sums.
void BrowseController::TreeChange(QTreeWidgetItem* node) {
  if (!node) return;
  const NodePath path = NodePathOf(node);
  m_catalogue.setCurrentTable(tableFileOf(path));
  PendingNodeName.clear();
  m_window.setWindowTitle(treeCaption(path));
  OpenSongList();
  if (!node->parent()) UpdateCommands();
}

// The first child stands for the whole level below the selection; a childless or missing selection
// counts as None.
NodeKind BrowseController::NextLevelKind() const {
  const QTreeWidgetItem* selected = SelectedNode();
  const NodeKind firstChild =
      selected && selected->childCount() ? NodeKindOf(selected->child(0)) : NodeKind::None;
  return ::NextLevelKind(NodePathOf(selected), firstChild);
}

// Grows one level below node. NodeKind::None as the wish names no particular level and leaves the
// choice to ExpandNodeKind; if that also answers None, nothing is filled and the message is simply
// cleared.
void BrowseController::ExpandNode(QTreeWidgetItem* node, NodeKind kind) {
  if (!node) return;
  m_frame.SBar->setPanelText(TStatusBar::kMessagePanel, m_catalogue.texts().MessageText(5));
  // Read before the fill, which may delete these children and move the selection. The selection
  // need not be node: when a branch is refreshed, node is the parent of the selected one.
  const QTreeWidgetItem* selected = SelectedNode();
  const NodeKind firstChild =
      selected && selected->childCount() ? NodeKindOf(selected->child(0)) : NodeKind::None;
  const NodeKind fill = ExpandNodeKind(NodePathOf(node), kind, NodePathOf(selected), firstChild);
  bool filled = true;
  if (fill == NodeKind::Folder)
    filled = FillFolders(node);
  else if (fill != NodeKind::None)
    filled = FillLevel(node, fill);
  // A failed fill was reported and leaves its message in the status bar.
  if (!filled) return;
  if (fill != NodeKind::None) node->setExpanded(true);
  m_frame.SBar->setPanelText(TStatusBar::kMessagePanel, QString());
}

namespace {

// Deletes the children of node. A selected node among them hands the selection to node
// first, so the song list follows it.
void clearChildren(QTreeWidget* tree, QTreeWidgetItem* node) {
  const QList<QTreeWidgetItem*> selected = tree->selectedItems();
  if (!selected.isEmpty() && isDescendant(selected.first(), node)) tree->setCurrentItem(node);
  // takeChildren only detaches the items and hands them to the caller, so they have to be deleted
  // here.
  qDeleteAll(node->takeChildren());
}

}  // namespace

// The values are read before the old children go, so a failed query leaves the branch as it was.
// Returns false after reporting the error.
bool BrowseController::FillLevel(QTreeWidgetItem* node, NodeKind kind) {
  SongTable* table = m_catalogue.table();
  QStringList values;
  QString error;
  if (!table) {
    error = m_catalogue.texts().MessageText(1);
  } else if (::FillLevel(*table, NodePathOf(node), CurrentFilterOptions(), kind, values, &error)) {
    clearChildren(m_frame.Tree, node);
    SortByCollation(values);
    for (const QString& value : std::as_const(values)) AddTreeNode(node, value, kind);
    return true;
  }
  ShowError(m_catalogue, error);
  return false;
}

// Follows the same order as FillLevel, but builds the whole folder hierarchy at once instead of a
// single level.
bool BrowseController::FillFolders(QTreeWidgetItem* node) {
  SongTable* table = m_catalogue.table();
  FolderNode folders;
  QString error;
  if (!table) {
    error = m_catalogue.texts().MessageText(1);
  } else if (::FillFolders(*table, NodePathOf(node), CurrentFilterOptions(), folders, &error)) {
    clearChildren(m_frame.Tree, node);
    sortFolders(folders);
    // A std::function is used because the lambda calls itself. The root passed in gets no node of
    // its own: for a root holding A, which holds B, A is added below node and B below A.
    std::function<void(QTreeWidgetItem*, const FolderNode&)> add = [&](QTreeWidgetItem* parent,
                                                                       const FolderNode& folder) {
      for (const FolderNode& child : folder.children)
        add(AddTreeNode(parent, child.text, NodeKind::Folder), child);
    };
    add(node, folders);
    return true;
  }
  ShowError(m_catalogue, error);
  return false;
}

// Takes the sums the open list already has when they describe this very node, meaning it is the
// selected one and no name is pending. Otherwise the table is queried, and without a table the
// default totals are shown. The song list object must exist.
void BrowseController::ShowNodeTotals(QTreeWidgetItem* node) {
  NodeTotals totals;
  const auto sums = mainQ->songSums();
  if (sums && PendingNodeName.isEmpty() && node == SelectedNode() && mainQ->isOpen())
    totals = nodeTotalsOf(sums->first, sums->second);
  else if (SongTable* table = m_catalogue.table())
    totals = ::ShowNodeTotals(*table, NodePathOf(node), CurrentFilterOptions(), PendingNodeName);
  m_frame.SBar->setPanelText(TStatusBar::kTimePanel, totals.time);
  m_frame.SBar->setPanelText(TStatusBar::kSizePanel, totals.size);
}

void BrowseController::TreeDblClick() { ExpandNode(SelectedNode(), NodeKind::None); }

// Sorts only the direct children of the opened node; deeper levels get their turn when they are
// opened.
void BrowseController::TreeExpanding(QTreeWidgetItem* node) { node->sortChildren(0, Qt::AscendingOrder); }

// Runs at setup as well as before each showing, so a missing song list or playlist callback counts
// as zero entries, and an empty tree as an empty path.
void BrowseController::TreePMPopup() {
  const NodePath selected = m_frame.Tree->topLevelItemCount() > 0 ? SelectedNodePath() : NodePath();
  const int songs = mainQ && mainQ->isOpen() ? mainQ->songCount() : 0;
  const TreeMenuStates states = TreePMPopupStates(selected, songs, PlaylistEntries ? PlaylistEntries() : 0);
  m_commands.setEnabled(m_frame.tmiInterpreti, states.artists);
  m_commands.setEnabled(m_frame.tmiAlbumy, states.albums);
  m_commands.setEnabled(m_frame.tmiMP3disky, states.disks);
  m_commands.setEnabled(m_frame.tmiAdresare, states.folders);
  m_commands.setEnabled(m_frame.tmiObnovVetvu, states.refreshBranch);
  emit treeMenuShowing(states);
}

// A top-level node asks for the database list to be read again. A deeper one has its parent
// refilled, which deletes the selected node and moves the selection to the parent, so the selected
// pointer must not be used after that.
void BrowseController::tmiObnovVetvuClick() {
  QTreeWidgetItem* selected = SelectedNode();
  if (!selected) return;
  if (!selected->parent())
    emit databaseListRefreshRequested();
  else
    ExpandNode(selected->parent(), NodeKind::None);
  UpdateCommands();
}
