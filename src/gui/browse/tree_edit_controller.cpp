/*
 * Turns label edits, menu commands and drops on the filter tree into changes of the songs, then
 * brings the tree and the song list back in step. Label edits and text formatting both end in
 * TreeEdited, which makes the node's database current and checks the name before anything is
 * renamed. Drops are caught on the tree's viewport, judged while the mouse moves and carried out
 * from a timer. Changes to songs of the current table close the song list first and run through
 * runChange; what is redrawn afterwards depends on whether they finished, stopped or failed.
 */
#include "gui/browse/tree_edit_controller.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include "browse/song_copy.h"
#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/database_set.h"
#include "core/dialogs.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "edit/format_text.h"
#include "gui/browse/browse_controller.h"
#include "gui/browse/tree_node_item.h"
#include "gui/core/command_boundary.h"
#include "gui/core/command_registry.h"
#include "gui/core/grid_songs_drag.h"
#include "gui/core/gui_log.h"
#include "gui/core/long_command_runner.h"
#include "gui/core/status_bar.h"
#include "settings/message_texts.h"

namespace {

// Height in pixels of the strips at the viewport's top and bottom in which a drag scrolls the
// tree.
constexpr int kScrollMargin = 25;
// Messages s<n> of the language.
constexpr int kNameEmpty = 6;
constexpr int kNameTooLong = 7;
constexpr int kDatabaseNameTaken = 8;
constexpr int kDiskNameTaken = 9;
constexpr int kDeleteSongs = 11;
constexpr int kDeleteDatabase = 12;
constexpr int kWritingChange = 15;
constexpr int kCopying = 16;
constexpr int kDiskNameClash = 17;
constexpr int kDiskNameNeeded = 18;
constexpr int kCopiedCount = 19;
constexpr int kDiskNameCaption = 31;
constexpr int kDiskNamePrompt = 32;
constexpr int kFolderNotEdited = 33;

// The tree's label editor: the new text goes to the rename, never straight into the
// node, so a refused rename leaves the node as it was. The rename runs once the editor
// has closed, as it may remove nodes of the tree.
class TreeLabelDelegate : public QStyledItemDelegate {
 public:
  TreeLabelDelegate(QTreeWidget* tree, TreeEditController* controller)
      : QStyledItemDelegate(tree), m_tree(tree), m_controller(controller) {}

  // The model is left untouched here. Between the closing of the editor and the timer the node may
  // go, so it is held by a persistent index, which turns invalid in that case and the edit is
  // dropped. With the controller as the timer's context, the call is also dropped if the
  // controller is destroyed first.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    const QString text = editor->property("text").toString();
    const QPersistentModelIndex node(index);
    QTimer::singleShot(0, m_controller, [tree = m_tree, controller = m_controller, node, text] {
      if (QTreeWidgetItem* item = node.isValid() ? tree->itemFromIndex(node) : nullptr)
        controller->TreeEdited(item, text);
    });
  }

 private:
  QTreeWidget* m_tree;
  TreeEditController* m_controller;
};

// An item does not count as its own ancestor, and a null item has none. Callers that mean the
// whole branch compare for equality as well.
bool isAncestor(const QTreeWidgetItem* ancestor, const QTreeWidgetItem* item) {
  for (const QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent())
    if (up == ancestor) return true;
  return false;
}

// The sibling of node whose text equals `text` in any letter case: the nearest of those
// before it first, then the first of those after it.
QTreeWidgetItem* namesake(QTreeWidgetItem* node, const QString& text) {
  // A top-level node has no parent item, so its siblings are reached through the tree itself; `at`
  // and `own` hide that difference from the two loops.
  QTreeWidgetItem* parent = node->parent();
  QTreeWidget* tree = node->treeWidget();
  const int count = parent ? parent->childCount() : tree->topLevelItemCount();
  auto at = [&](int i) { return parent ? parent->child(i) : tree->topLevelItem(i); };
  const int own = parent ? parent->indexOfChild(node) : tree->indexOfTopLevelItem(node);
  // With siblings "Abba", "X", "ABBA" and the node at index 3, a search for "abba" tries index 2
  // first and returns "ABBA". The node itself is skipped, so a change of letter case alone does
  // not find it.
  for (int i = own - 1; i >= 0; --i)
    if (at(i)->text(0).compare(text, Qt::CaseInsensitive) == 0) return at(i);
  for (int i = own + 1; i < count; ++i)
    if (at(i)->text(0).compare(text, Qt::CaseInsensitive) == 0) return at(i);
  return nullptr;
}

}  // namespace

TreeEditController::TreeEditController(const JobContext& context, const TreeEditControls& controls,
                                       BrowseController& browse, QObject* parent)
    : JobController(context, parent), m_frame(controls), m_browse(browse) {}

QTreeWidget* TreeEditController::tree() const { return m_frame.Tree; }

void TreeEditController::setup() {
  tree()->setItemDelegate(new TreeLabelDelegate(tree(), this));
  tree()->setDragEnabled(true);
  tree()->setDragDropMode(QAbstractItemView::DragDrop);
  // A drop never moves the tree's own items: the songs change, the tree is grown anew.
  tree()->setDefaultDropAction(Qt::CopyAction);
  tree()->viewport()->setAcceptDrops(true);
  // The viewport, not the tree, receives the drag events. The filter installed last is asked
  // first, so dragEvent decides before the tree's own drag handling sees anything.
  tree()->viewport()->installEventFilter(this);

  // Connected before the signal sent at the end of setup, so that the states it may bring already
  // reach these items.
  connect(&m_browse, &SongBrowser::treeMenuShowing, this, [this](const TreeMenuStates& states) {
    m_commands.setEnabled(m_frame.tmiNovyInt, states.newArtist);
    m_commands.setEnabled(m_frame.tmiNovyAlb, states.newAlbum);
    m_commands.setEnabled(m_frame.tmiVymaz, states.deleteMarked);
  });
  const auto changes = CommandRegistry::Scope::ChangesData;
  m_commands.connect(m_frame.tmiPremenuj, changes, [this] { tmiPremenujClick(); });
  m_commands.connect(m_frame.tmiVymaz, changes, [this] { tmiVymazClick(); });
  // The new node is first called what the menu item says, without the mark of its keyboard
  // shortcut.
  m_commands.connect(m_frame.tmiNovyInt, changes, [this] {
    AddNewNode(NodeKind::Artist, m_frame.tmiNovyInt->text().remove(QLatin1Char('&')));
  });
  m_commands.connect(m_frame.tmiNovyAlb, changes, [this] {
    AddNewNode(NodeKind::Album, m_frame.tmiNovyAlb->text().remove(QLatin1Char('&')));
  });
  const QAction* formats[] = {m_frame.fmiFormTextu1, m_frame.fmiFormTextu2, m_frame.fmiFormTextu3,
                              m_frame.fmiFormTextu4};
  for (int mode = 1; mode <= 4; ++mode) {
    QAction* item = const_cast<QAction*>(formats[mode - 1]);
    m_commands.connect(item, changes, [this, mode] { fmiFormTextuClick(mode); });
    m_commands.setEnabled(item, true);
  }
  m_commands.setEnabled(m_frame.tmiPremenuj, true);
  // The other items follow the selected node when the menu opens.
  emit m_frame.TreePM->aboutToShow();
}

// Progress and the stop are copied out inside the callback, the only place where the command is at
// hand. If the runner does not run the work, the result is false and `stopped` is set to false
// too, so a caller that needs to tell this from success must preset its own result as failed.
bool TreeEditController::runChange(const QString& name, const std::function<void(LongCommand&)>& work,
                                   bool* stopped) {
  const MessageTexts& texts = m_catalogue.texts();
  LongCommandDisplay display;
  display.waitText = texts.MessageText(kWritingChange);
  display.progressText = [&texts](int done) { return texts.OwnText("wChangeProgress", {done}); };
  int done = 0;
  bool aborted = false;
  const bool ran = m_runner.run(name, display, [&](LongCommand& command) {
    work(command);
    done = command.progress();
    aborted = command.aborted();
  });
  if (aborted) showPanel(texts.OwnText("wChangeStopped", {done}));
  if (stopped) *stopped = aborted;
  return ran;
}

void TreeEditController::showPanel(const QString& text) {
  m_frame.SBar->setPanelText(TStatusBar::kMessagePanel, text);
}

void TreeEditController::warn(const QString& text) {
  m_catalogue.dialogs().showMessage(text, m_catalogue.texts().InterfaceWords().msgWarning,
                                    Dialogs::Icon::Warning);
}

// ---- Renaming -------------------------------------------------------------------------

void TreeEditController::tmiPremenujClick() {
  QTreeWidgetItem* node = m_browse.SelectedNode();
  // Folder names are not edited in place.
  if (!node || NodeKindOf(node) == NodeKind::Folder) return;
  // The view opens an editor only on an item with the editable flag, so the flag must be set
  // before editItem. The text typed comes back through the delegate to TreeEdited.
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  tree()->scrollToItem(node);
  tree()->editItem(node, 0);
}

// Works without an editor: the formatted text takes the same way as a typed one, with the same
// checks of name and length.
void TreeEditController::fmiFormTextuClick(int mode) {
  QTreeWidgetItem* node = m_browse.SelectedNode();
  if (!node) return;
  TreeEdited(node, FormatText(mode, node->text(0)));
}

// The order matters: the node's table is made current first, because the permitted width is read
// from the current table, and the renames below work on that table as well. Without an open table
// the standard text width serves for the check.
void TreeEditController::TreeEdited(QTreeWidgetItem* node, const QString& newText) {
  if (!node) return;
  const NodeKind kind = NodeKindOf(node);
  const QString table = tableFileOf(NodePathOf(node));
  // The node edited is the selected one; its database is the current one.
  if (m_catalogue.CurrentTable() != table) m_catalogue.setCurrentTable(table);
  const SongTable* songs = m_catalogue.table();
  const int width = songs ? songs->textWidth() : SongTable::kTextWidth;
  const MessageTexts& texts = m_catalogue.texts();
  switch (CheckNodeName(kind, node->text(0), newText, width)) {
    case NodeNameCheck::Unchanged:
      return;
    case NodeNameCheck::Folder:
      warn(texts.MessageText(kFolderNotEdited));
      return;
    case NodeNameCheck::Empty:
      warn(texts.MessageText(kNameEmpty));
      return;
    case NodeNameCheck::TooLong:
      warn(texts.MessageText(kNameTooLong, MaxNodeNameLength(kind, width)));
      return;
    case NodeNameCheck::Accepted:
      break;
  }
  if (kind == NodeKind::Database)
    renameDatabase(node, newText);
  else
    renameLevelNode(node, newText);
}

// The reason for a refusal is worked out only after the attempt failed, from the narrowest to the
// widest: a name not allowed, a name already taken, then failure in general.
bool TreeEditController::renameDatabase(QTreeWidgetItem* node, const QString& newText) {
  m_browse.songList()->close();
  const bool renamed = SetDatabaseFileNames(m_catalogue, newText);
  if (!renamed) {
    const MessageTexts& texts = m_catalogue.texts();
    warn(!IsSafeDatabaseName(newText) ? texts.OwnText("eDatabaseNameNotAllowed", {newText})
         : DatabaseExists(m_catalogue.DataFolder, newText) ? texts.MessageText(kDatabaseNameTaken)
                                                           : texts.OwnText("eChangeFailed", {newText}));
  }
  // The text is taken from the current table, not from `newText`, so after a refusal the node
  // shows the name the database still has.
  node->setText(0, DatabaseNameOf(m_catalogue.CurrentTable()));
  // The caption, the current table and the song list follow the node's name.
  m_browse.TreeChange(node);
  return renamed;
}

// Renames the songs under an artist, album or other level node, and the node only after that. The
// three endings differ: a stop has the parent's level read again, a refusal keeps the old text,
// and success may first remove a sibling of the same name.
void TreeEditController::renameLevelNode(QTreeWidgetItem* node, const QString& newText) {
  SongTable* table = m_catalogue.table();
  if (!table) {
    ShowError(m_catalogue, m_catalogue.texts().MessageText(1));
    return;
  }
  m_browse.songList()->close();
  using Refusal = NodeRenameOutcome::Refusal;
  NodeRenameOutcome outcome;
  // Preset as failed, so that a runner that does not start the work is reported as a failure and
  // the node keeps its text.
  outcome.refusal = Refusal::Failed;
  runChange(QStringLiteral("RenameLevelNode"), [&](LongCommand& command) {
    outcome = RenameLevelNode(*table, NodePathOf(node), newText, m_browse.CurrentFilterOptions(), &command);
  });
  if (outcome.stopped) {
    // Some songs bear the new name, some the old: the node's level is read anew.
    if (QTreeWidgetItem* parent = node->parent()) m_browse.ExpandNode(parent, NodeKind::None);
    // From here on `node` must not be used, as reading its parent's level anew may have removed
    // it; hence the return. The panel then gives the count from the outcome in place of the one
    // runChange wrote.
    m_browse.OpenSongList();
    showPanel(m_catalogue.texts().OwnText("wChangeStopped", {outcome.renamed}));
    return;
  }
  if (outcome.refusal == Refusal::DiskNameTaken) {
    warn(m_catalogue.texts().MessageText(kDiskNameTaken));
  } else if (outcome.refusal == Refusal::Failed) {
    qCWarning(lcGui) << "renaming" << node->text(0) << "to" << newText << "failed:" << outcome.error;
    ShowError(m_catalogue, m_catalogue.texts().OwnText("eChangeFailed", {outcome.error}));
  } else if (outcome.refusal == Refusal::None) {
    // The renamed node takes the place of a sibling whose songs bear the name already.
    if (outcome.merged) {
      // Renaming "Abba" to "Queen" beside an existing "Queen" leaves both nodes standing for the
      // same songs. The other one goes before the text is set, so that a single "Queen" remains.
      if (QTreeWidgetItem* other = namesake(node, newText)) deleteNode(other);
    }
    node->setText(0, newText);
  }
  node->sortChildren(0, Qt::AscendingOrder);
  // The caption names the selected node as it is called now.
  if (const QTreeWidgetItem* selected = m_browse.SelectedNode())
    tree()->window()->setWindowTitle(treeCaption(NodePathOf(selected)));
  m_browse.OpenSongList();
}

// ---- New nodes and deleting -------------------------------------------------------------

void TreeEditController::AddNewNode(NodeKind kind, const QString& text) {
  // The new node becomes a sibling of the selected one, so nothing happens without a selection or
  // on a top-level node, which has no parent.
  QTreeWidgetItem* selected = m_browse.SelectedNode();
  if (!selected || !selected->parent()) return;
  QTreeWidgetItem* node = m_browse.AddTreeNode(selected->parent(), text, kind);
  // tmiPremenujClick edits the selected node, so the new one must be made current first. No song
  // is changed here; that is left to the rename when the label edit ends.
  tree()->setCurrentItem(node);
  tmiPremenujClick();
}

// Removes the node with its whole branch from the tree only; the songs are the caller's business.
// The pointer and those to its descendants are invalid afterwards.
void TreeEditController::deleteNode(QTreeWidgetItem* node) {
  // A selected node among those going hands the selection to the node's neighbour.
  QTreeWidgetItem* selected = m_browse.SelectedNode();
  if (selected && (selected == node || isAncestor(node, selected))) {
    // Take the rows A, B with its open children b1 and b2, then C. If B goes while b1 is selected,
    // b1 and b2 are passed over and C is selected; without C it is A. The neighbour must be found
    // before the delete, while the node still has its place, and must lie outside the branch to
    // survive it.
    QTreeWidgetItem* next = tree()->itemBelow(node);
    while (next && isAncestor(node, next)) next = tree()->itemBelow(next);
    if (!next) next = tree()->itemAbove(node);
    delete node;
    if (next) tree()->setCurrentItem(next);
    return;
  }
  delete node;
}

// A database loses its files, any other node the songs under it that pass the current filter
// options. The node leaves the tree only at the end, so the returns after a stop or a failed
// change of songs keep it for the songs still there.
void TreeEditController::tmiVymazClick() {
  QTreeWidgetItem* node = m_browse.SelectedNode();
  if (!node) return;
  const bool database = NodeKindOf(node) == NodeKind::Database;
  const MessageTexts& texts = m_catalogue.texts();
  const QString question =
      database ? texts.MessageText(kDeleteDatabase, node->text(0)) : texts.MessageText(kDeleteSongs);
  if (!m_catalogue.dialogs().askYesNo(question, texts.InterfaceWords().msgConfirm)) return;

  m_browse.songList()->close();
  if (database) {
    // DeleteDatabaseFiles is given no name and works on the catalogue's current table, so the
    // node's own database has to be current before the call.
    if (m_catalogue.CurrentTable() != tableFileOf(NodePathOf(node)))
      m_catalogue.setCurrentTable(tableFileOf(NodePathOf(node)));
    const QString name = node->text(0);
    DeleteDatabaseFiles(m_catalogue);
    // Whether the deletion worked is judged by looking in the data folder for files that still
    // belong to the name.
    const QStringList left = DatabaseFiles(m_catalogue.DataFolder, name);
    if (!left.isEmpty()) {
      qCWarning(lcGui) << "files of" << name << "not deleted:" << left;
      ShowError(m_catalogue, m_catalogue.texts().OwnText("eChangeFailed", {left.join(QStringLiteral(", "))}));
    }
  } else {
    SongTable* table = m_catalogue.table();
    // Starts as a failure with a message, which stays in force if there is no table or the runner
    // does not run the work.
    TreeEditResult deleted{false, 0, m_catalogue.texts().MessageText(1)};
    if (table) {
      runChange(QStringLiteral("DeleteNodeSongs"), [&](LongCommand& command) {
        deleted = ::DeleteNodeSongs(*table, NodePathOf(node), m_browse.CurrentFilterOptions(), &command);
      });
    }
    // Asked before the test for failure: a stop has been told on the status bar by runChange and
    // needs no error message.
    if (deleted.stopped) {
      m_browse.OpenSongList();
      return;
    }
    if (!deleted) {
      ShowError(m_catalogue, m_catalogue.texts().OwnText("eChangeFailed", {deleted.error}));
      m_browse.OpenSongList();
      return;
    }
  }
  deleteNode(node);
  if (tree()->topLevelItemCount() == 0) m_browse.songList()->close();
  m_browse.UpdateCommands();
}

// ---- Dragging and dropping --------------------------------------------------------------

DropPlace TreeEditController::dropPlace(QTreeWidgetItem* target) const {
  QTreeWidgetItem* source = m_browse.SelectedNode();
  DropPlace place;
  place.source = NodePathOf(source);
  place.target = NodePathOf(target);
  place.targetIsSource = target && target == source;
  place.sameParent = target && source && target->parent() == source->parent();
  place.targetIsAncestor = target && isAncestor(target, source);
  return place;
}

// Asked for each move of the mouse as well as for the drop, so it only answers and changes
// nothing. DropRefusal gives 0 when the drop is permitted.
bool TreeEditController::TreeDragOver(DragSource from, QTreeWidgetItem* target) const {
  if (m_commands.busy()) return false;
  return DropRefusal(from, dropPlace(target)) == 0;
}

void TreeEditController::TreeDragDrop(DragSource from, QTreeWidgetItem* target, const QList<int>& ids) {
  // Asked again although the drop was accepted: this runs later from a timer, and the source is
  // read anew from the selection, which may have changed meanwhile.
  if (m_commands.busy() || !TreeDragOver(from, target)) return;
  if (from == DragSource::Grid && ids.isEmpty()) return;
  const DropAction action = TreeDropAction(from, dropPlace(target));
  if (action.kind == DropAction::Kind::Nothing) return;
  if (action.kind == DropAction::Kind::CopyToDatabase) {
    showPanel(m_catalogue.texts().MessageText(kWritingChange));
    // Clears the panel when the block is left, whichever of copyToDatabase's returns ends the
    // copying.
    struct Ending {
      TreeEditController* controller;
      ~Ending() { controller->showPanel(QString()); }
    } ending{this};
    copyToDatabase(from, target, ids);
    return;
  }
  SongTable* table = m_catalogue.table();
  if (!table) {
    ShowError(m_catalogue, m_catalogue.texts().MessageText(1));
    return;
  }
  if (action.kind == DropAction::Kind::ReassignSongs) {
    // The rows get the name and column chosen by TreeDropAction. The result is preset as failed
    // for the case that the runner does not run the work.
    TreeEditResult result{false, 0, m_catalogue.texts().MessageText(1)};
    m_browse.songList()->close();
    runChange(QStringLiteral("ReassignSongs"), [&](LongCommand& command) {
      result = ReassignSongs(*table, action.newName, action.column, ids, &command);
    });
    if (!result) ShowError(m_catalogue, m_catalogue.texts().OwnText("eChangeFailed", {result.error}));
    m_browse.OpenSongList();
    return;
  }
  // For a dragged tree node, the songs under it take the new name in the action's column. Its node
  // is then empty and is removed, and the target is read anew to show what it gained.
  QTreeWidgetItem* source = m_browse.SelectedNode();
  m_browse.songList()->close();
  TreeEditResult result{false, 0, m_catalogue.texts().MessageText(1)};
  runChange(QStringLiteral("RenameNodeSongs"), [&](LongCommand& command) {
    result = RenameNodeSongs(*table, action.newName, action.column, NodePathOf(source),
                             m_browse.CurrentFilterOptions(), &command);
  });
  if (result.stopped) {
    // Some songs of the node bear the new name, some the old: both nodes are read anew.
    m_browse.ExpandNode(target, NodeKind::None);
    m_browse.OpenSongList();
    showPanel(m_catalogue.texts().OwnText("wChangeStopped", {result.changed}));
    return;
  }
  if (!result) {
    ShowError(m_catalogue, m_catalogue.texts().OwnText("eChangeFailed", {result.error}));
    m_browse.OpenSongList();
    return;
  }
  // Last use of `source`: the call deletes it, perhaps together with parents it leaves empty.
  removeBranch(source);
  m_browse.ExpandNode(target, NodeKind::None);
}

void TreeEditController::removeBranch(QTreeWidgetItem* node) {
  // Up to the highest node that would be left without children; never a database.
  while (node->parent() && node->parent()->parent() && node->parent()->childCount() == 1)
    node = node->parent();
  deleteNode(node);
}

// Copies from the current table into a second table opened just for this call. The current table
// changes only after the copying, while the target node is read anew, and is then set back by the
// name kept in `sourceTable`.
void TreeEditController::copyToDatabase(DragSource from, QTreeWidgetItem* target, const QList<int>& ids) {
  const MessageTexts& texts = m_catalogue.texts();
  showPanel(texts.MessageText(kCopying));
  // Shared ownership keeps the source table alive for the whole copy, whatever becomes current in
  // the catalogue meanwhile.
  const std::shared_ptr<SongTable> source = m_catalogue.sharedTable();
  if (!source) {
    ShowError(m_catalogue, texts.MessageText(1));
    return;
  }
  const QString sourceTable = m_catalogue.CurrentTable();
  const QString targetTable = tableFileOf(NodePathOf(target));
  SongTable destination(m_catalogue.DataFolder + QLatin1Char('/') + targetTable);
  if (!destination.open()) {
    ShowError(m_catalogue,
              m_catalogue.texts().OwnText("eTargetUnusable", {target->text(0), destination.openError()}));
    return;
  }

  SongCopyRequest request;
  // Grid rows are named by their ids and carry a way to resolve paths; a tree node is described by
  // its path and the filter options, so that only songs passing the filter are asked for.
  if (from == DragSource::Grid) {
    request.ids = ids;
    request.resolvePath = [this](const QString& path, qint32 serial) {
      return m_browse.ResolveDrive(path, QString::number(serial));
    };
  } else {
    request.node = NodePathOf(m_browse.SelectedNode());
    request.options = m_browse.CurrentFilterOptions();
  }
  Dialogs& dialogs = m_catalogue.dialogs();
  // Handed to CopySongs to be called when a disk name clashes. The user first learns which stored
  // name is meant, then types another into `field`, limited to the width of a disk label; the
  // prompt's answer goes back to the copying.
  auto askDiskName = [&](const QString& storedName, QString& field) {
    dialogs.showMessage(texts.MessageText(kDiskNameClash, storedName) + QStringLiteral("\r\n") +
                            texts.MessageText(kDiskNameNeeded),
                        texts.InterfaceWords().msgWarning, Dialogs::Icon::Warning);
    return dialogs.promptName(texts.MessageText(kDiskNameCaption), texts.MessageText(kDiskNamePrompt),
                              SongTable::kDiskLabelWidth, field);
  };
  SongCopyResult result;
  LongCommandDisplay display;
  // Progress goes to the status bar as a running count, which is why the runner is called directly
  // here and not through runChange.
  display.showProgress = [this](int done) { showPanel(m_catalogue.texts().MessageText(kCopiedCount, done)); };
  m_runner.run(QStringLiteral("CopySongToDatabase"), display, [&](LongCommand& command) {
    result = CopySongs(*source, destination, request, askDiskName, &command);
  });
  qCInfo(lcGui) << "copied" << result.copied << "songs into" << targetTable << "refused" << result.refused;
  m_frame.SBar->showResult(texts.MessageText(kCopiedCount, result.copied));
  // The three reports do not exclude each other: a copy may end early and also have refused songs,
  // and each is then told separately.
  if (!result.error.isEmpty())
    ShowError(m_catalogue, m_catalogue.texts().OwnText("eCopyFailed", {result.error}));
  if (result.written.ended)
    ShowError(m_catalogue, m_catalogue.texts().OwnText("eChangeFailed", {result.written.endReason}));
  if (result.refused > 0)
    ShowError(m_catalogue,
              m_catalogue.texts().OwnText("eCopyRefused", {result.refused, result.firstRefusal}));

  // The target's first level is grown anew from its own table; then the source is
  // current again.
  m_catalogue.setCurrentTable(targetTable);
  m_browse.ExpandNode(target, NodeKind::None);
  m_catalogue.setCurrentTable(sourceTable);
  m_browse.OpenSongList();
}

// ---- Events of the tree -----------------------------------------------------------------

bool TreeEditController::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree()->viewport()) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return dragEvent(event);
      default:
        return false;
    }
  }
  return false;
}

bool TreeEditController::dragEvent(QEvent* event) {
  // Valid for all three types let through by eventFilter, since the enter and move events derive
  // from QDropEvent.
  auto* drag = static_cast<QDropEvent*>(event);
  const QObject* origin = drag->source();
  const QList<int> ids = GridSongIds(drag->mimeData());
  // The origin is null for a drag from another program, which makes it Other. So does a drag from
  // the grid whose data holds no song ids.
  const DragSource from = origin == tree()                                 ? DragSource::Tree
                          : (origin == m_frame.DBGridEh && !ids.isEmpty()) ? DragSource::Grid
                                                                           : DragSource::Other;
  const QPoint at = drag->position().toPoint();
  QTreeWidgetItem* target = tree()->itemAt(at);
  // The tree's own scrolling during a drag does not start, as the moves never reach it. In a
  // viewport 300 pixels high, y up to 25 brings the row above the target into view, and y from 275
  // on the row below.
  if (event->type() == QEvent::DragMove && target) {
    if (at.y() <= kScrollMargin) {
      if (QTreeWidgetItem* above = tree()->itemAbove(target)) tree()->scrollToItem(above);
    } else if (at.y() >= tree()->viewport()->height() - kScrollMargin) {
      if (QTreeWidgetItem* below = tree()->itemBelow(target)) tree()->scrollToItem(below);
    }
  }
  // Qt sends moves only after the enter event was accepted, so the target must not be judged yet:
  // entering over an unsuitable node would otherwise bar the whole tree.
  if (event->type() == QEvent::DragEnter) {
    // The moves that follow at once decide node by node.
    auto* enter = static_cast<QDragEnterEvent*>(event);
    if (from == DragSource::Other) {
      enter->ignore();
    } else {
      enter->setDropAction(Qt::CopyAction);
      enter->accept();
    }
    return true;
  }
  const bool accepted = TreeDragOver(from, target);
  if (event->type() == QEvent::DragMove) {
    auto* move = static_cast<QDragMoveEvent*>(event);
    if (accepted) {
      move->setDropAction(Qt::CopyAction);
      move->accept();
    } else {
      // An ignored move refuses this place only; later moves still arrive and may be accepted over
      // another node.
      move->ignore();
    }
    return true;
  }
  // Only a drop on a node's picture or label acts, not on its expand button or beyond.
  QRect label = tree()->visualItemRect(target);
  if (target) {
    // With an icon 16 pixels wide and a text of 60, the first 84 pixels of the item accept the
    // drop. The item's rectangle starts after the indentation, which leaves out the expand button,
    // and qMin keeps the width from growing past it.
    const int width =
        tree()->iconSize().width() + 8 + tree()->fontMetrics().horizontalAdvance(target->text(0));
    label.setWidth(qMin(label.width(), width));
  }
  if (!accepted || !label.contains(at)) {
    drag->ignore();
    return true;
  }
  drag->setDropAction(Qt::CopyAction);
  drag->accept();
  // The ids are copied into the timer's call because the drag's data does not outlive it, and the
  // node is held by a persistent index, so a node removed meanwhile makes the drop do nothing.
  const QPersistentModelIndex node(tree()->indexFromItem(target));
  // The drop's work runs after the drag has ended, outside its event loop.
  QTimer::singleShot(0, this, [this, from, node, ids] {
    m_commands.run(QStringLiteral("TreeDragDrop"), [&] {
      if (QTreeWidgetItem* item = node.isValid() ? tree()->itemFromIndex(node) : nullptr)
        TreeDragDrop(from, item, ids);
    });
  });
  return true;
}
