// The filter tree of the main window: selecting a node, growing levels below it, the
// node totals and the tree's pop-up menu.
#include <QAction>
#include <QMenu>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "browse/filter_tree.h"
#include "browse/node_filter.h"
#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "gui/browse/search_form.h"
#include "gui/browse/tree_node_item.h"
#include "gui/core/main_form.h"
#include "gui/core/unbuilt_commands.h"
#include "gui/core/status_bar.h"
#include "settings/message_texts.h"

namespace {

// Positions of the status bar panels written here: ShowNodeTotals fills 3 and 4, and ExpandNode
// shows its progress in 6.
constexpr int kTimePanel = 3;
constexpr int kSizePanel = 4;
constexpr int kMessagePanel = 6;

// The walk starts at the parent, so an item is not its own descendant, and a null item gives
// false.
bool isDescendant(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) {
  for (const QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent())
    if (up == ancestor) return true;
  return false;
}

// Sorts the whole folder tree, each level by its text, before any tree items are made from it.
void sortFolders(FolderNode& folder) {
  std::sort(folder.children.begin(), folder.children.end(),
            [](const FolderNode& a, const FolderNode& b) { return TreeTextLess(a.text, b.text); });
  for (FolderNode& child : folder.children) sortFolders(child);
}

}  // namespace

void TMainForm::setupTreeCommands() {
  // Nodes keep alphabetical order by the system's collation (TreeNodeItem::operator<).
  Tree->setSortingEnabled(true);
  // Wires the tree and its menu to the handlers below. m_browseContext is the context object of
  // the connections, so they end when it is destroyed.
  Tree->sortByColumn(0, Qt::AscendingOrder);
  // A double-click grows a level; it must not fold the node again afterwards.
  Tree->setExpandsOnDoubleClick(false);

  // A current node goes through TreeChange, which reopens the song list; losing the current node
  // only updates the commands.
  connect(Tree, &QTreeWidget::currentItemChanged, &m_browseContext, [this](QTreeWidgetItem* current) {
    if (current)
      TreeChange(current);
    else
      UpdateCommands();
  });
  // An emptied tree sends no change of the current node.
  auto emptied = [this] {
    if (Tree->topLevelItemCount() == 0) UpdateCommands();
  };
  connect(Tree->model(), &QAbstractItemModel::modelReset, &m_browseContext, emptied);
  connect(Tree->model(), &QAbstractItemModel::rowsRemoved, &m_browseContext, emptied);
  connect(Tree, &QTreeWidget::itemDoubleClicked, &m_browseContext, [this] { TreeDblClick(); });
  connect(Tree, &QTreeWidget::itemExpanded, &m_browseContext,
          [this](QTreeWidgetItem* node) { TreeExpanding(node); });
  // Swaps the closed icon back in; TreeExpanding sets the open one.
  connect(Tree, &QTreeWidget::itemCollapsed, &m_browseContext, [this](QTreeWidgetItem* node) {
    const int image = TreeImageIndex(NodeKindOf(node), false);
    if (image >= 0 && image < TreeImages.size()) node->setIcon(0, TreeImages[image]);
  });
  connect(TreePM, &QMenu::aboutToShow, &m_browseContext, [this] { TreePMPopup(); });

  const std::pair<QAction*, NodeKind> levels[] = {{tmiInterpreti, NodeKind::Artist},
                                                  {tmiAlbumy, NodeKind::Album},
                                                  {tmiMP3disky, NodeKind::Disk},
                                                  {tmiAdresare, NodeKind::Folder}};
  for (const auto& [item, kind] : levels) {
    // kind refers to an element of the local array, so the lambda takes its own copy, which
    // outlives this function.
    connect(item, &QAction::triggered, &m_browseContext,
            [this, kind = kind] { ExpandNode(Tree->currentItem(), kind); });
  }
  connect(tmiObnovVetvu, &QAction::triggered, &m_browseContext, [this] { tmiObnovVetvuClick(); });
  // Sets the menu items' states once now, since aboutToShow comes only when the menu first opens.
  TreePMPopup();
}

// A null parent makes a top-level node. The tree owns the node either way, and an image index
// outside TreeImages just leaves it without an icon.
QTreeWidgetItem* TMainForm::AddTreeNode(QTreeWidgetItem* parent, const QString& text, NodeKind kind) {
  auto* node = new TreeNodeItem(text, kind);
  const int image = TreeImageIndex(kind, false);
  if (image >= 0 && image < TreeImages.size()) node->setIcon(0, TreeImages[image]);
  if (parent)
    parent->addChild(node);
  else
    Tree->addTopLevelItem(node);
  return node;
}

NodePath TMainForm::SelectedNodePath() const { return NodePathOf(Tree->currentItem()); }

// Collected afresh at each call, so level fills, node totals and statements all follow the present
// state of the search window and the menu. The patterns stay empty unless the search is active.
FilterOptions TMainForm::CurrentFilterOptions() const {
  FilterOptions options;
  if (SearchForm && SearchForm->searchActive()) {
    options.searchActive = true;
    options.search = SearchForm->patterns();
  }
  options.onlyExistingDisks = miIbaExiDisky->isChecked();
  options.driveList = m_catalogue->DriveList;
  return options;
}

// The member hides the free function of the same name, hence the leading :: here and in the
// similar calls below.
void TMainForm::AddNodeFilter(const QTreeWidgetItem* node, Statement& statement) const {
  ::AddNodeFilter(NodePathOf(node), CurrentFilterOptions(), statement);
}

// The order matters: the node's table becomes current and the pending name is dropped before the
// song list is opened for the new node.
void TMainForm::TreeChange(QTreeWidgetItem* node) {
  if (!node) return;
  const NodePath path = NodePathOf(node);
  m_catalogue->setCurrentTable(tableFileOf(path));
  PendingNodeName.clear();
  setWindowTitle(treeCaption(path));
  OpenSongList();
  if (!node->parent()) UpdateCommands();
}

NodeKind TMainForm::NextLevelKind() const {
  const QTreeWidgetItem* selected = Tree->currentItem();
  const NodeKind firstChild =
      selected && selected->childCount() ? NodeKindOf(selected->child(0)) : NodeKind::None;
  return ::NextLevelKind(NodePathOf(selected), firstChild);
}

// Grows one level below node. NodeKind::None, passed by a double-click and by the branch refresh,
// names no level and leaves the choice to ExpandNodeKind. The node to grow and the selected node
// can differ, as when tmiObnovVetvuClick passes the parent, so both paths go into that choice.
void TMainForm::ExpandNode(QTreeWidgetItem* node, NodeKind kind) {
  if (!node) return;
  SBar->setPanelText(kMessagePanel, MessageText(5));
  const QTreeWidgetItem* selected = Tree->currentItem();
  const NodeKind firstChild =
      selected && selected->childCount() ? NodeKindOf(selected->child(0)) : NodeKind::None;
  // Everything needed from the selected node is read before the fill, because filling can delete
  // that node.
  const NodeKind fill = ExpandNodeKind(NodePathOf(node), kind, NodePathOf(selected), firstChild);
  bool filled = true;
  if (fill == NodeKind::Folder)
    filled = FillFolders(node);
  else if (fill != NodeKind::None)
    filled = FillLevel(node, fill);
  // A failed fill was reported and leaves its message in the status bar.
  if (!filled) return;
  // Expanding a folded node emits itemExpanded, so TreeExpanding then sorts the children and sets
  // the open icon. When there was no level to fill, the node is left as it is.
  if (fill != NodeKind::None) node->setExpanded(true);
  SBar->setPanelText(kMessagePanel, QString());
}

namespace {

// Deletes the children of node. A selected node among them hands the selection to node
// first, so the song list follows it.
void clearChildren(QTreeWidget* tree, QTreeWidgetItem* node) {
  // This runs TreeChange at once, while the old children still exist.
  if (isDescendant(tree->currentItem(), node)) tree->setCurrentItem(node);
  // takeChildren() detaches the items and hands over their ownership, so they must be deleted
  // here.
  qDeleteAll(node->takeChildren());
}

}  // namespace

// Replaces the children of node with one node per value. The values are read first and the old
// children removed only after that succeeds, so a failure leaves the branch as it was, shows the
// error and returns false.
bool TMainForm::FillLevel(QTreeWidgetItem* node, NodeKind kind) {
  SongTable* table = m_catalogue->table();
  QStringList values;
  QString error;
  if (!table) {
    error = MessageText(1);
  } else if (::FillLevel(*table, NodePathOf(node), CurrentFilterOptions(), kind, values, &error)) {
    clearChildren(Tree, node);
    SortByCollation(values);
    for (const QString& value : std::as_const(values)) AddTreeNode(node, value, kind);
    return true;
  }
  dialogs().showMessage(error, InterfaceWords().msgError, Dialogs::Icon::Error);
  return false;
}

// Works like FillLevel but adds the whole folder hierarchy at once instead of a single level.
bool TMainForm::FillFolders(QTreeWidgetItem* node) {
  SongTable* table = m_catalogue->table();
  FolderNode folders;
  QString error;
  if (!table) {
    error = MessageText(1);
  } else if (::FillFolders(*table, NodePathOf(node), CurrentFilterOptions(), folders, &error)) {
    clearChildren(Tree, node);
    sortFolders(folders);
    // A std::function lets the lambda call itself. The root's own text is not added: a root
    // holding A, which holds B, puts A below node and B below A.
    std::function<void(QTreeWidgetItem*, const FolderNode&)> add = [&](QTreeWidgetItem* parent,
                                                                       const FolderNode& folder) {
      for (const FolderNode& child : folder.children)
        add(AddTreeNode(parent, child.text, NodeKind::Folder), child);
    };
    add(node, folders);
    return true;
  }
  dialogs().showMessage(error, InterfaceWords().msgError, Dialogs::Icon::Error);
  return false;
}

// Without an open table the totals keep their initial values, and these still overwrite the
// panels, so figures of an earlier node do not linger.
void TMainForm::ShowNodeTotals(QTreeWidgetItem* node) {
  NodeTotals totals;
  if (SongTable* table = m_catalogue->table())
    totals = ::ShowNodeTotals(*table, NodePathOf(node), CurrentFilterOptions(), PendingNodeName);
  SBar->setPanelText(kTimePanel, totals.time);
  SBar->setPanelText(kSizePanel, totals.size);
}

void TMainForm::TreeDblClick() { ExpandNode(Tree->currentItem(), NodeKind::None); }

void TMainForm::TreeExpanding(QTreeWidgetItem* node) {
  node->sortChildren(0, Qt::AscendingOrder);
  const int image = TreeImageIndex(NodeKindOf(node), true);
  if (image >= 0 && image < TreeImages.size()) node->setIcon(0, TreeImages[image]);
}

// An empty tree counts as an empty path and a missing or closed mainQ as zero songs, so the states
// can be computed at any time, including during setup.
void TMainForm::TreePMPopup() {
  const NodePath selected = Tree->topLevelItemCount() > 0 ? SelectedNodePath() : NodePath();
  const int songs = mainQ && mainQ->isOpen() ? mainQ->songCount() : 0;
  const TreeMenuStates states = TreePMPopupStates(selected, songs, 0);
  setCommandEnabled(tmiInterpreti, states.artists);
  setCommandEnabled(tmiAlbumy, states.albums);
  setCommandEnabled(tmiMP3disky, states.disks);
  setCommandEnabled(tmiAdresare, states.folders);
  setCommandEnabled(tmiNovyInt, states.newArtist);
  setCommandEnabled(tmiNovyAlb, states.newAlbum);
  setCommandEnabled(tmiVymaz, states.deleteMarked);
  setCommandEnabled(tmiObnovVetvu, states.refreshBranch);
  setCommandEnabled(tmiHrajSkl, states.playSongs);
  setCommandEnabled(tmiPridDoPl, states.addToPlaylist);
  setCommandEnabled(tmiVymazPl, states.clearPlaylist);
}

// A top-level node has no parent to refill, so the database list is refreshed instead. For any
// other node the parent's level is read again, which takes in the node's siblings too.
void TMainForm::tmiObnovVetvuClick() {
  QTreeWidgetItem* selected = Tree->currentItem();
  if (!selected) return;
  if (!selected->parent())
    RefreshDatabaseList();
  else
    ExpandNode(selected->parent(), NodeKind::None);
  // By now the refill may have deleted the selected node, with the selection moved to its parent,
  // so the old pointer must not be used from here on.
  UpdateCommands();
}
