// The song grid of the main window: opening the song list, its ordering, the current
// song, the marks, the command states and the status bar's hints.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <chrono>
#include <thread>

#include "browse/duplicate_songs.h"
#include "browse/grid_design.h"
#include "browse/node_filter.h"
#include "browse/song_batches.h"
#include "browse/song_grid.h"
#include "browse/song_list_model.h"
#include "browse/sort_columns.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "core/long_command.h"
#include "core/off_thread.h"
#include "core/side_connection.h"
#include "core/song_table.h"
#include "core/sort_keys.h"
#include "gui/browse/browse_controller.h"
#include "gui/browse/grid_columns.h"
#include "gui/browse/grid_headers.h"
#include "gui/browse/grid_marking.h"
#include "gui/browse/search_form.h"
#include "gui/core/caption_bar.h"
#include "gui/core/command_boundary.h"
#include "gui/core/command_registry.h"
#include "gui/core/current_drives.h"
#include "gui/core/gui_log.h"
#include "gui/core/hints.h"
#include "gui/core/long_command_runner.h"
#include "gui/core/status_bar.h"
#include "import/volumes.h"
#include "settings/message_texts.h"

// Window events that the browsing commands answer: the main window's activation, the
// Enter key and the right mouse button in the tree.
class TBrowseEvents : public QObject {
 public:
  // The controller becomes the parent and so deletes the filter with itself. The tree is watched
  // twice because keys arrive at the tree widget, mouse presses at its viewport.
  TBrowseEvents(BrowseController& browse, QMainWindow& window, QTreeWidget* tree)
      : QObject(&browse), m_browse(browse), m_window(window), m_tree(tree) {
    window.installEventFilter(this);
    tree->installEventFilter(this);
    tree->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &m_window) {
      if (event->type() == QEvent::WindowActivate) m_browse.FormActivate();
    } else if (watched == m_tree) {
      // A key that a child widget, such as an item editor, leaves unhandled travels on to the
      // tree. The focus test keeps such an Enter from running the node's command.
      if (event->type() == QEvent::KeyPress && QApplication::focusWidget() == m_tree) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the keypad carries KeypadModifier, which is masked out; with Ctrl, Shift or Alt
        // the key is left to the tree.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
          m_browse.m_commands.run(QStringLiteral("TreeDblClick"), [this] { m_browse.TreeDblClick(); });
          return true;
        }
      }
    } else if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress) {
      // The pop-up menu works on the node that was right-clicked.
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        // The press position is in viewport coordinates, as itemAt() expects. A press beside the
        // nodes finds none and leaves the current item alone; the event goes on to the tree in
        // both cases.
        if (QTreeWidgetItem* node = m_tree->itemAt(mouse->position().toPoint())) m_tree->setCurrentItem(node);
      }
    }
    return false;
  }

 private:
  BrowseController& m_browse;
  QMainWindow& m_window;
  QTreeWidget* m_tree;
};

namespace {

// A list read for longer than this shows the wait window with its "Preruš".
constexpr int kListWaitWindowAfterMs = 300;

}  // namespace

// Just stores what it is given; the song list, the headers and the connections come with setup().
// The window, catalogue, drives and commands are kept by reference and must outlive the
// controller, while the struct of controls is copied.
BrowseController::BrowseController(QMainWindow& window, const BrowseControls& controls, Catalogue& catalogue,
                                   CurrentDrives& drives, CommandRegistry& commands, QObject* parent)
    : SongBrowser(parent),
      m_window(window),
      m_frame(controls),
      m_catalogue(catalogue),
      m_drives(drives),
      m_commands(commands) {}

BrowseController::~BrowseController() = default;

Dialogs& BrowseController::dialogs() { return m_catalogue.dialogs(); }

// The grid comes first because it creates mainQ and GridColumns, which the opening, sorting and
// state methods use. UpdateCommands() ends the setup so that the commands start with states that
// fit the list.
void BrowseController::setup(TSearchForm* searchForm) {
  m_searchForm = searchForm;
  setupGridCommands();
  setupTreeCommands();
  new TBrowseEvents(*this, m_window, m_frame.Tree);
  m_commands.connect(m_frame.miVyhlSkl, CommandRegistry::Scope::ReadsOnly, [this] {
    UnrollForOpening(m_searchForm);
    m_searchForm->show();
    m_searchForm->raise();
    m_searchForm->activateWindow();
  });
  UpdateCommands();
}

// Builds the chain from the song list over its columns to the view, then connects the signals.
// Opening, closing and marking in mainQ come back through these connections, so the methods that
// trigger them need not refresh the window themselves.
void BrowseController::setupGridCommands() {
  mainQ = new SongListModel(this);
  mainQ->setObjectName(QStringLiteral("mainQ"));
  mainQ->followCatalogue(m_catalogue);
  GridColumns = new TGridColumns(this);
  GridColumns->setObjectName(QStringLiteral("GridColumns"));
  GridColumns->setSongList(mainQ);

  // The widths and the row height are read before the headers are replaced, because the new
  // headers start with sizes of their own.
  QList<int> widths;
  for (int i = 0; i < GridColumns->columnCount(); ++i) widths << m_frame.DBGridEh->columnWidth(i);
  const int rowHeight = m_frame.DBGridEh->verticalHeader()->defaultSectionSize();
  auto* titles = new TSortHeaderView(m_frame.DBGridEh);
  m_frame.DBGridEh->setHorizontalHeader(titles);
  auto* indicator = new TGridIndicator(m_frame.DBGridEh);
  indicator->setDefaultSectionSize(rowHeight);
  m_frame.DBGridEh->setVerticalHeader(indicator);
  m_frame.DBGridEh->setModel(GridColumns);
  // The widths can return only after setModel() has given the new header its sections. A width of
  // 0, as a hidden or absent column reports, is not put back.
  for (int i = 0; i < widths.size(); ++i)
    if (widths[i] > 0) m_frame.DBGridEh->setColumnWidth(i, widths[i]);
  // The current row is the grid's selection; marked rows are the song list's marks.
  m_frame.DBGridEh->setSelectionMode(QAbstractItemView::SingleSelection);
  m_frame.DBGridEh->setItemDelegate(new TGridRowDelegate(m_frame.DBGridEh));
  new TGridMarking(m_frame.DBGridEh, mainQ);

  connect(titles, &QHeaderView::sectionClicked, this, [this](int column) {
    m_commands.run(QStringLiteral("DBGridEhTitleBtnClick"),
                   [this, column] { DBGridEhTitleBtnClick(column); });
  });
  connect(titles, &QHeaderView::sectionMoved, this, [this] {
    m_commands.run(QStringLiteral("DBGridEhColumnMoved"), [this] { DBGridEhColumnMoved(); });
  });
  // Has to follow setModel(), which gives the view a new selection model; a connection made
  // earlier would stay with the old one.
  connect(m_frame.DBGridEh->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { ShowCurrentSong(); });
  connect(m_frame.DBGridEh, &QAbstractItemView::clicked, this, [this] { DBGridEhCellClick(); });
  connect(mainQ, &SongListModel::opened, this, [this] { mainQOpened(); });
  connect(mainQ, &SongListModel::closed, this, [this] { mainQAfterClose(); });
  connect(mainQ, &SongListModel::marksChanged, this, [this] { updateMarkCommands(); });
  connect(m_frame.GridPM, &QMenu::aboutToShow, this, [this] { GridPMPopup(); });
  m_commands.connect(m_frame.gmiVymaz, CommandRegistry::Scope::ChangesData, [this] { miVymOznClick(); });
  m_commands.connect(m_frame.gmiVsetko, CommandRegistry::Scope::ReadsOnly, [this] { gmiVsetkoClick(); });
  m_commands.connect(m_frame.miTriedNet, CommandRegistry::Scope::ReadsOnly, [this] { bbNetriedBtnClick(); });
  for (const GridDesignColumn& column : GridDesignColumns()) {
    // The menu items are found by their object names from the grid design. Each lambda holds its
    // own copy of the field, because `column` ends with its turn of the loop.
    QAction* item = m_window.findChild<QAction*>(QLatin1String(column.sortCommand));
    m_commands.connect(item, CommandRegistry::Scope::ReadsOnly,
                       [this, field = column.field] { ToggleSortColumn(field); });
    m_commands.setEnabled(item, true);
  }
  m_commands.setEnabled(m_frame.miTriedNet, true);
  connect(m_frame.SBar, &TStatusBar::mouseMoved, this, [this](int x) { SBarMouseMove(x); });
}

void BrowseController::OpenSongList() {
  if (m_catalogue.CurrentTable().isEmpty()) return;
  // The window handles events during the reading, so this method can be entered again. The flag is
  // up only around m_runner->run(), hence m_runner is not null here. The postponed call looks up
  // the node, filter and order afresh and so follows the latest choice.
  if (m_listOpening) {
    // Another node or order while a list is read: that reading gives way to this one.
    m_runner->requestAbort();
    m_runner->whenIdle(QStringLiteral("OpenSongList"), [this] { OpenSongList(); });
    return;
  }
  // The first rows and the counts come from a thread of their own; meanwhile the window
  // repaints and "Preruš" stops the reading. Inside another long command, plain waiting.
  const SongListModel::WaitForRead wait = [this](const std::function<bool()>& done,
                                                 const std::function<void()>& stop) {
    auto work = [&](LongCommand& command) { WaitOffThread(command, done, {}, stop); };
    LongCommandDisplay display;
    display.waitText = m_catalogue.texts().OwnText("wReadingList");
    display.waitWindowAfterMs = kListWaitWindowAfterMs;
    m_listOpening = true;
    // False without a runner or when the runner does not take the command. The loop below then
    // looks every millisecond whether the reading is done, without letting the window repaint.
    const bool ran = m_runner && m_runner->run(QStringLiteral("OpenSongList"), display, work);
    m_listOpening = false;
    while (!ran && !done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  // A table that cannot be read leaves the list closed; nothing is reported.
  ::OpenSongList(*mainQ, m_catalogue, SelectedNodePath(), CurrentFilterOptions(),
                 ShowDuplicates ? duplicateGroupsOrder(SortClause()) : SortClause(), nullptr, wait);
}

// Runs on the list's opened signal: first the counts and the node totals, then the current song,
// and last the command states, which depend on the list.
void BrowseController::mainQOpened() {
  if (SongTable* table = m_catalogue.table()) {
    const SongListCounts counts = ::mainQAfterOpen(*mainQ, *table);
    m_frame.SBar->setPanelText(TStatusBar::kListedPanel, QString::number(counts.listed));
    m_frame.SBar->setPanelText(TStatusBar::kTotalPanel, QString::number(counts.total));
  }
  ShowNodeTotals(SelectedNode());
  // Making the first row current normally reaches ShowCurrentSong() through currentRowChanged; an
  // empty list has no row to choose, so it is called directly to clear the old song.
  // logicalIndex(0) is the leftmost column on the screen: if column 3 was dragged to the front, it
  // gives 3.
  if (GridColumns->rowCount() > 0)
    m_frame.DBGridEh->setCurrentIndex(
        GridColumns->index(0, m_frame.DBGridEh->horizontalHeader()->logicalIndex(0)));
  else
    ShowCurrentSong();
  UpdateCommands();
  if (mainQ->sortKeyState() == SortKeyState::Missing) fillSortKeysLater();
}

namespace {

// Rows per statement of the sort-key fill: a few tens of milliseconds each.
constexpr int kSortKeyBatch = 2000;

}  // namespace

// The flag lets several openings in a row share one timer. It falls when the timer fires, before
// the fill runs, so an opening after that can schedule another.
void BrowseController::fillSortKeysLater() {
  // A fill that the user stopped starts again only for another database.
  if (m_fillScheduled || m_catalogue.CurrentTable() == m_sortKeysStoppedFor) return;
  m_fillScheduled = true;
  // After the rows show: the list is sorted rightly meanwhile, by keys made on the fly.
  QTimer::singleShot(0, this, [this] {
    m_fillScheduled = false;
    if (m_runner)
      m_runner->whenIdle(QStringLiteral("FillSortKeys"), [this] { fillSortKeys(); });
    else
      fillSortKeys();
  });
}

// Counts the rows without keys, fills up to one batch on this connection and hands more than that
// to a worker thread. After a complete fill the list is opened again, which orders it by the
// stored keys.
void BrowseController::fillSortKeys() {
  // Shared ownership keeps the table alive if the catalogue changes to another one while the
  // runner waits. The comparison at the end then leaves the other table's list alone.
  const std::shared_ptr<SongTable> table = m_catalogue.sharedTable();
  if (!table || !table->hasSortKeys()) return;
  const QSqlDatabase db = table->database();
  // Another program's lock is not waited for: the list stays sorted by keys made on the
  // fly, and the next opening tries again.
  table->setLockWait(false);
  // The destructor turns lock waiting on again on every way out of the method. It is declared
  // after `table` and so runs while the table still exists.
  struct LockWait {
    SongTable& table;
    ~LockWait() { table.setLockWait(true); }
  } lockWait{*table};
  // A few rows (another tool added a song) are filled at once, without a wait window.
  const int few = countMissingSortKeysUpTo(db, kSortKeyBatch + 1);
  // The count above is asked for up to one more than a batch, which is enough to tell the cases
  // apart: 2000 missing rows are filled here, 2001 leave `filled` at 0 and go to the thread below.
  // A negative number means that the count or the fill failed.
  int filled = few >= 0 && few <= kSortKeyBatch ? ::fillSortKeys(db, kSortKeyBatch) : 0;
  if (few < 0 || filled < 0) {
    qCInfo(lcGui) << "sort keys of" << table->filePath() << "left for later";
    return;
  }
  bool stopped = false;
  if (few > kSortKeyBatch) {
    // Many: on a connection and a thread of their own, so that no statement holds the
    // window, with the key indexes made again at the end.
    const MessageTexts& texts = m_catalogue.texts();
    // Atomic because the worker gets it by reference while the progress text reads it during the
    // wait.
    std::atomic<int> missing{0};
    LongCommandDisplay display;
    display.waitText = texts.OwnText("wSortKeys");
    display.progressText = [&texts, &missing](int done) {
      return texts.OwnText("wSortKeysProgress", {done, missing.load()});
    };
    auto work = [&](LongCommand& command) {
      // Opened inside the command and declared before RunOffThread(), so the connection outlives
      // the worker that uses it. Failing to open counts as stopped, which keeps the fill from
      // starting again at each opening of this database.
      SideConnection side(table->filePath());
      if (!side.isOpen()) {
        qCWarning(lcGui) << "sort keys not filled:" << side.error();
        stopped = true;
        return;
      }
      // The worker writes this and the lines below read it, which is right only because
      // RunOffThread() comes back after the worker is done.
      SortKeyFill fill;
      RunOffThread(
          command,
          [&](std::atomic<int>& progress) {
            fill = fillAllSortKeys(
                side.handle(), [&side] { return side.stopped(); }, progress, missing);
          },
          [&side] { side.stop(); });
      filled = fill.filled;
      stopped = fill.stopped || !fill.error.isEmpty();
      if (!fill.error.isEmpty()) qCWarning(lcGui) << "sort keys not all filled:" << fill.error;
    };
    if (m_runner) {
      // A command that was not run leaves no stop mark, so a later opening of the list can
      // schedule the fill again.
      if (!m_runner->run(QStringLiteral("FillSortKeys"), display, work)) return;
    } else {
      LongCommand command;
      work(command);
    }
  }
  qCInfo(lcGui) << "sort keys of" << filled << "songs of" << table->filePath() << "filled"
                << (stopped ? "(stopped)" : "");
  // Covers the user's stop as well as an error on the side connection. The remembered table makes
  // fillSortKeysLater() return early, whereas the early return after a failed small fill leaves it
  // unset.
  if (stopped) {
    m_sortKeysStoppedFor = m_catalogue.CurrentTable();
    m_frame.SBar->setPanelText(TStatusBar::kMessagePanel,
                               m_catalogue.texts().OwnText("wSortKeysStopped", {filled}));
    return;
  }
  // Ordered by the stored keys now, with their indexes.
  if (table == m_catalogue.sharedTable()) OpenSongList();
}

// Empties everything that described the closed list before UpdateCommands() announces the new
// state, so listeners do not meet the old song's title or path.
void BrowseController::mainQAfterClose() {
  for (const int panel :
       {TStatusBar::kTotalPanel, TStatusBar::kListedPanel, TStatusBar::kTimePanel, TStatusBar::kSizePanel})
    m_frame.SBar->setPanelText(panel, QString());
  m_frame.LabDiskPath->clear();
  CurrentSongId = 0;
  CurrentSongTitle.clear();
  CurrentSongPath.clear();
  UpdateCommands();
}

// The columns are passed in their order on the screen, not in the model: with the third column
// dragged to the front, the logical columns go in as 2, 0, 1. Moving a column can therefore change
// the order of the songs.
QString BrowseController::SortClause() const {
  QList<GridColumn> columns;
  const QHeaderView* header = m_frame.DBGridEh->horizontalHeader();
  for (int visual = 0; visual < header->count(); ++visual) {
    const int column = header->logicalIndex(visual);
    columns.append({GridColumns->fieldOf(column), GridColumns->markerOf(column)});
  }
  return ::SortClause(columns);
}

// Only the clicked column's marker moves on; the others keep theirs, so several columns can take
// part in the order. The marker is set first because OpenSongList() reads it through SortClause().
void BrowseController::DBGridEhTitleBtnClick(int column) {
  GridColumns->setMarker(column, nextSortMarker(GridColumns->markerOf(column)));
  OpenSongList();
}

// Goes the same way as a click on the title, so menu and header share one marker. A field without
// a column gives a negative index and is ignored.
void BrowseController::ToggleSortColumn(const QString& field) {
  const int column = GridColumns->columnOfField(field);
  if (column >= 0) DBGridEhTitleBtnClick(column);
}

void BrowseController::bbNetriedBtnClick() {
  GridColumns->clearMarkers();
  OpenSongList();
}

// The markers stay as they are, but SortClause() now lists them in another order, so the songs are
// read again.
void BrowseController::DBGridEhColumnMoved() { OpenSongList(); }

// Without a current index the row is -1 and the id becomes 0, which clears the texts and sends no
// signal. The id is set before GetSongPath() is asked, and currentSongShown goes out last, when
// title, path and label agree.
void BrowseController::ShowCurrentSong() {
  const int row = m_frame.DBGridEh->currentIndex().row();
  CurrentSongId = mainQ->isOpen() && row >= 0 ? mainQ->songId(row) : 0;
  if (CurrentSongId < 1) {
    CurrentSongTitle.clear();
    CurrentSongPath.clear();
    m_frame.LabDiskPath->clear();
    return;
  }
  CurrentSongTitle = mainQ->titleAt(row);
  CurrentSongPath = GetSongPath(CurrentSongId);
  m_frame.LabDiskPath->setText(mainQ->diskLabelAt(row) + QStringLiteral(" -> ") + CurrentSongPath);
  emit currentSongShown();
}

// The disk serial is taken from the grid's current row, not looked up by id, so the id should be
// that row's song. With no current row or a closed list -1 is passed instead.
QString BrowseController::GetSongPath(int id) {
  SongTable* table = m_catalogue.table();
  if (!table) return {};
  const int row = m_frame.DBGridEh->currentIndex().row();
  const qint32 serial = mainQ->isOpen() && row >= 0 ? mainQ->serialAt(row) : -1;
  return ::GetSongPath(*table, id, serial, driveContext(m_catalogue, m_drives.table()));
}

QString BrowseController::ResolveDrive(const QString& path, const QString& serial) {
  return ::ResolveDrive(path, serial, driveContext(m_catalogue, m_drives.table()));
}

void BrowseController::DeleteMarkedSongs() {
  if (mainQ->markedCount() == 0) return;
  SongTable* table = m_catalogue.table();
  if (!table) return;
  // Copied while the list is still open: the worker deletes by these ids, and the progress and
  // closing messages need their number.
  const QList<int> ids = mainQ->markedIds();
  // The list lets go of its rows before they go; it opens again afterwards.
  mainQ->close();
  const MessageTexts& texts = m_catalogue.texts();
  BatchedChange result;
  auto work = [&](LongCommand& command) {
    // On a connection and a thread of their own: large sets, and no statement holds the
    // window.
    SideConnection side(table->filePath());
    // Without a second connection the songs are deleted through the table's own, on the thread
    // that runs this command; `command` is passed along for that.
    if (!side.isOpen()) {
      result = ::DeleteMarkedSongs(*table, ids, &command);
      return;
    }
    RunOffThread(
        command,
        [&](std::atomic<int>& progress) {
          result = DeleteSongsOn(
              side.handle(), ids, [&side] { return side.stopped(); }, progress);
        },
        [&side] { side.stop(); });
  };
  if (m_runner) {
    LongCommandDisplay display;
    display.waitText = texts.OwnText("wDeleting");
    display.progressText = [&texts, total = int(ids.size())](int done) {
      return texts.OwnText("wDeletingProgress", {done, total});
    };
    // The list was closed above, so it has to open again even when the runner did not take the
    // command and nothing was deleted.
    if (!m_runner->run(QStringLiteral("DeleteMarkedSongs"), display, work)) {
      OpenSongList();
      return;
    }
  } else {
    LongCommand command;
    work(command);
  }
  qCInfo(lcGui) << "deleted" << result.changed << "of" << ids.size() << "marked songs from"
                << table->filePath() << "failed" << result.failed << (result.stopped ? "(stopped)" : "");
  // The grid shows the remaining songs before any message appears. UpdateCommands() follows on its
  // own because OpenSongList() can return without an open list, and then no opened signal
  // refreshes the states.
  OpenSongList();
  UpdateCommands();
  if (result.stopped)
    m_frame.SBar->setPanelText(TStatusBar::kMessagePanel,
                               texts.OwnText("wDeleteStopped", {result.changed, int(ids.size())}));
  // Separate from the stopped case, since a stopped deletion may have failures too. With 5 songs
  // deleted and 2 failed the text gets 5 and 2, followed by the error text on its own line if
  // there is one.
  if (result.failed > 0) {
    ShowError(m_catalogue, texts.OwnText("eNotDeleted") + QLatin1Char('\n') +
                               texts.OwnText("eDeletedSome", {result.changed, result.failed}) +
                               (result.error.isEmpty() ? QString() : QLatin1Char('\n') + result.error));
  }
}

// The question is asked only here; DeleteMarkedSongs() deletes without one, so another caller has
// to ask for itself.
void BrowseController::miVymOznClick() {
  if (dialogs().askYesNo(m_catalogue.texts().MessageText(10),
                         m_catalogue.texts().InterfaceWords().msgConfirm))
    DeleteMarkedSongs();
}

// Painting is off while the marks change, so the grid repaints once at the end. A new early return
// would have to turn it on again, or the grid would stay frozen.
void BrowseController::gmiVsetkoClick() {
  m_frame.DBGridEh->setUpdatesEnabled(false);
  const QModelIndex current = m_frame.DBGridEh->currentIndex();
  LongCommandDisplay display;
  display.waitWindowAfterMs = kListWaitWindowAfterMs;
  // When there is no runner or it does not take the command, the marking is done directly, without
  // a wait window.
  if (!m_runner || !m_runner->run(QStringLiteral("gmiVsetko"), display,
                                  [this](LongCommand& command) { mainQ->markAll(&command); }))
    mainQ->markAll();
  if (current.isValid()) m_frame.DBGridEh->setCurrentIndex(current);
  m_frame.DBGridEh->setUpdatesEnabled(true);
}

void BrowseController::updateMarkCommands() {
  m_commands.setEnabled(m_frame.gmiVymaz, mainQ->isOpen() && mainQ->markedCount() > 0);
}

void BrowseController::DBGridEhCellClick() { updateMarkCommands(); }

// Runs just before the menu appears. Both items need at least one marked song, so gmiVsetko
// extends an existing marking and does not begin one.
void BrowseController::GridPMPopup() {
  const bool marked = mainQ->isOpen() && mainQ->markedCount() > 0;
  m_commands.setEnabled(m_frame.gmiVymaz, marked);
  m_commands.setEnabled(m_frame.gmiVsetko, marked);
  emit gridMenuShowing();
}

void BrowseController::SetGridIndicator(bool show) { m_frame.DBGridEh->verticalHeader()->setVisible(show); }

// Gathers what the command states depend on. Before setup() it answers with the defaults; a closed
// list counts 0 songs, and without a connected playlist the entries are 0.
ListState BrowseController::listState() const {
  ListState state;
  if (!mainQ) return state;
  state.open = mainQ->isOpen();
  state.songCount = state.open ? mainQ->songCount() : 0;
  state.markedCount = mainQ->markedCount();
  state.nodeSelected = SelectedNode() != nullptr;
  state.treeEmpty = m_frame.Tree->topLevelItemCount() == 0;
  state.playlistEntries = PlaylistEntries ? PlaylistEntries() : 0;
  return state;
}

// The rules are in the free UpdateCommands(); this method collects their input and applies the
// result. The signal comes last, so listeners find the commands and the caption already settled.
void BrowseController::UpdateCommands() {
  if (!mainQ) return;
  const CommandStates states = ::UpdateCommands(listState());
  m_commands.setEnabled(m_frame.miVyhlSkl, states.search);
  m_commands.setEnabled(m_frame.gmiVymaz, states.deleteMarked);
  if (states.resetCaption) {
    m_window.setWindowTitle(QStringLiteral("Sonarch"));
    CurrentSongTitle.clear();
    CurrentSongPath.clear();
    m_frame.LabDiskPath->clear();
  }
  emit listStateChanged();
}

// The number of playlist entries is asked for only when the states are worked out, so returning to
// the window works them out anew.
void BrowseController::FormActivate() { UpdateCommands(); }

void BrowseController::SBarMouseMove(int x) {
  const QString hint = SBarHint(x, m_catalogue.texts());
  m_frame.SBar->setToolTip(hint);
  // Where there is no hint the tooltip goes at once, but the message panel keeps its last text
  // because ApplicationHint() is not reached.
  if (hint.isEmpty()) {
    QToolTip::hideText();
    return;
  }
  ApplicationHint(hint);
}

void BrowseController::ApplicationHint(const QString& hint) {
  m_frame.SBar->setPanelText(TStatusBar::kMessagePanel, LongHint(hint));
}
