// The song grid of the main window: opening the song list, its ordering, the current
// song, the marks, the command states and the status bar's hints.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include "browse/node_filter.h"
#include "browse/song_grid.h"
#include "browse/song_list_model.h"
#include "browse/sort_columns.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "gui/browse/grid_columns.h"
#include "gui/browse/grid_headers.h"
#include "gui/browse/grid_marking.h"
#include "gui/browse/search_form.h"
#include "gui/core/main_form.h"
#include "gui/core/unbuilt_commands.h"
#include "gui/core/status_bar.h"
#include "import/volumes.h"
#include "settings/message_texts.h"

// Window events that the browsing commands answer: the main window's activation, the
// Enter key and the right mouse button in the tree.
class TBrowseEvents : public QObject {
 public:
  // The viewport needs a filter of its own: mouse presses arrive there, key presses at the tree
  // itself.
  TBrowseEvents(TMainForm& form, QObject* parent) : QObject(parent), m_form(form) {
    form.installEventFilter(this);
    form.Tree->installEventFilter(this);
    form.Tree->viewport()->installEventFilter(this);
  }

 protected:
  // Only a handled Enter returns true and stops there; every other event goes on to its receiver.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &m_form) {
      if (event->type() == QEvent::WindowActivate) m_form.FormActivate();
    } else if (watched == m_form.Tree) {
      // Key presses can also climb up from a child widget of the tree, so the tree itself must
      // have the focus.
      if (event->type() == QEvent::KeyPress && QApplication::focusWidget() == m_form.Tree) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the keypad carries KeypadModifier, which is masked out; Shift+Enter or
        // Ctrl+Enter does not count.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
          m_form.TreeDblClick();
          return true;
        }
      }
    } else if (watched == m_form.Tree->viewport() && event->type() == QEvent::MouseButtonPress) {
      // The pop-up menu works on the node that was right-clicked.
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        // A click on empty space finds no node and leaves the selection as it is.
        if (QTreeWidgetItem* node = m_form.Tree->itemAt(mouse->position().toPoint()))
          m_form.Tree->setCurrentItem(node);
      }
    }
    return false;
  }

 private:
  TMainForm& m_form;
};

namespace {

// Positions of the status bar panels written here; mainQAfterClose empties all four.
constexpr int kTotalPanel = 0;
constexpr int kListedPanel = 2;
constexpr int kTimePanel = 3;
constexpr int kSizePanel = 4;

}  // namespace

// The grid comes first because it creates mainQ, without which UpdateCommands returns at once.
void TMainForm::setupBrowseCommands() {
  setupGridCommands();
  setupTreeCommands();
  // The context is the parent and deletes the filter; it is also the receiver of the connections,
  // which end with it.
  new TBrowseEvents(*this, &m_browseContext);
  connect(miVyhlSkl, &QAction::triggered, &m_browseContext, [this] {
    // All three calls are needed to bring forward a window that is already open behind the main
    // one.
    SearchForm->show();
    SearchForm->raise();
    SearchForm->activateWindow();
  });
  UpdateCommands();
}

// Builds the chain from song list over column model to grid, then connects it. The header views,
// the model and the connections have to come in this order, since each step uses what the one
// before it set up.
void TMainForm::setupGridCommands() {
  mainQ = new SongListModel(this);
  mainQ->setObjectName(QStringLiteral("mainQ"));
  mainQ->followCatalogue(*m_catalogue);
  GridColumns = new TGridColumns(this);
  GridColumns->setObjectName(QStringLiteral("GridColumns"));
  GridColumns->setSongList(mainQ);

  // Column widths and row height belong to the header views, which are replaced below, so they are
  // read first and applied to the new ones.
  QList<int> widths;
  for (int i = 0; i < GridColumns->columnCount(); ++i) widths << DBGridEh->columnWidth(i);
  const int rowHeight = DBGridEh->verticalHeader()->defaultSectionSize();
  auto* titles = new TSortHeaderView(DBGridEh);
  DBGridEh->setHorizontalHeader(titles);
  auto* indicator = new TGridIndicator(DBGridEh);
  indicator->setDefaultSectionSize(rowHeight);
  DBGridEh->setVerticalHeader(indicator);
  DBGridEh->setModel(GridColumns);
  // Widths can be restored only after setModel, which gives the new header its sections. A width
  // of 0 is skipped and leaves the header's own size.
  for (int i = 0; i < widths.size(); ++i)
    if (widths[i] > 0) DBGridEh->setColumnWidth(i, widths[i]);
  // The current row is the grid's selection; marked rows are the song list's marks.
  DBGridEh->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGridEh->setItemDelegate(new TGridRowDelegate(DBGridEh));
  new TGridMarking(DBGridEh, mainQ);

  connect(titles, &QHeaderView::sectionClicked, &m_browseContext,
          [this](int column) { DBGridEhTitleBtnClick(column); });
  connect(titles, &QHeaderView::sectionMoved, &m_browseContext, [this] { DBGridEhColumnMoved(); });
  // setModel gives the view a new selection model, so this connection must come after it.
  connect(DBGridEh->selectionModel(), &QItemSelectionModel::currentRowChanged, &m_browseContext,
          [this] { ShowCurrentSong(); });
  connect(DBGridEh, &QAbstractItemView::clicked, &m_browseContext, [this] { DBGridEhCellClick(); });
  connect(mainQ, &SongListModel::opened, &m_browseContext, [this] { mainQOpened(); });
  connect(mainQ, &SongListModel::closed, &m_browseContext, [this] { mainQAfterClose(); });
  connect(mainQ, &SongListModel::marksChanged, &m_browseContext, [this] { updateMarkCommands(); });
  connect(GridPM, &QMenu::aboutToShow, &m_browseContext, [this] { GridPMPopup(); });
  connect(gmiVymaz, &QAction::triggered, &m_browseContext, [this] { miVymOznClick(); });
  connect(gmiVsetko, &QAction::triggered, &m_browseContext, [this] { gmiVsetkoClick(); });
  connect(miTriedNet, &QAction::triggered, &m_browseContext, [this] { bbNetriedBtnClick(); });
  // Each menu item toggles the sort marker of one field, exactly as a click on that column's title
  // does.
  const std::pair<QAction*, const char*> sorts[] = {{miTriedSto, "track"},
                                                    {miTriedInt, "interpret"},
                                                    {miTriedSkl, "skladba"},
                                                    {miTriedAlb, "album"},
                                                    {miTriedCas, "time"}};
  for (const auto& [item, field] : sorts) {
    connect(item, &QAction::triggered, &m_browseContext,
            [this, field = field] { ToggleSortColumn(QLatin1String(field)); });
    item->setEnabled(true);
  }
  miTriedNet->setEnabled(true);
  connect(SBar, &TStatusBar::mouseMoved, &m_browseContext, [this](int x) { SBarMouseMove(x); });
}

// Without a current table the list stays as it is. The node, the filter options and the sort order
// are all read at this moment, so callers change them first and then call this.
void TMainForm::OpenSongList() {
  if (m_catalogue->CurrentTable().isEmpty()) return;
  // A table that cannot be read leaves the list closed; nothing is reported.
  ::OpenSongList(*mainQ, *m_catalogue, SelectedNodePath(), CurrentFilterOptions(), SortClause());
}

// Fills the counts and the totals, then picks the first row. Selecting a row normally reaches
// ShowCurrentSong through currentRowChanged; an empty list has no row to select, so it is called
// directly to clear the old song.
void TMainForm::mainQOpened() {
  if (SongTable* table = m_catalogue->table()) {
    const SongListCounts counts = ::mainQAfterOpen(*mainQ, *table);
    SBar->setPanelText(kListedPanel, QString::number(counts.listed));
    SBar->setPanelText(kTotalPanel, QString::number(counts.total));
  }
  ShowNodeTotals(Tree->currentItem());
  if (GridColumns->rowCount() > 0)
    DBGridEh->setCurrentIndex(GridColumns->index(0, DBGridEh->horizontalHeader()->logicalIndex(0)));
  else
    ShowCurrentSong();
  UpdateCommands();
}

// Clears everything that described the closed list, so that no command works on a song that is no
// longer shown.
void TMainForm::mainQAfterClose() {
  for (const int panel : {kTotalPanel, kListedPanel, kTimePanel, kSizePanel})
    SBar->setPanelText(panel, QString());
  LabDiskPath->clear();
  CurrentSongId = 0;
  CurrentSongTitle.clear();
  CurrentSongPath.clear();
  UpdateCommands();
}

// Collects the columns from left to right as they stand on screen, not in model order. If album
// has been dragged before artist, album is handed over first.
QString TMainForm::SortClause() const {
  QList<GridColumn> columns;
  const QHeaderView* header = DBGridEh->horizontalHeader();
  for (int visual = 0; visual < header->count(); ++visual) {
    const int column = header->logicalIndex(visual);
    columns.append({GridColumns->fieldOf(column), GridColumns->markerOf(column)});
  }
  return ::SortClause(columns);
}

// Advances only this column's marker and reopens the list; markers on other columns stay, so
// several columns can carry one.
void TMainForm::DBGridEhTitleBtnClick(int column) {
  GridColumns->setMarker(column, nextSortMarker(GridColumns->markerOf(column)));
  OpenSongList();
}

void TMainForm::ToggleSortColumn(const QString& field) {
  // A field that no column shows gives -1, and the command then does nothing.
  const int column = GridColumns->columnOfField(field);
  if (column >= 0) DBGridEhTitleBtnClick(column);
}

void TMainForm::bbNetriedBtnClick() {
  GridColumns->clearMarkers();
  OpenSongList();
}

// The sort clause follows the visual order, so a moved column can change it and the list is read
// again.
void TMainForm::DBGridEhColumnMoved() { OpenSongList(); }

// Copies the current row into the CurrentSong fields and the path label. A closed list or no
// current row gives id 0, and an id below 1 clears all of them.
void TMainForm::ShowCurrentSong() {
  const int row = DBGridEh->currentIndex().row();
  CurrentSongId = mainQ->isOpen() && row >= 0 ? mainQ->songId(row) : 0;
  if (CurrentSongId < 1) {
    CurrentSongTitle.clear();
    CurrentSongPath.clear();
    LabDiskPath->clear();
    return;
  }
  CurrentSongTitle = mainQ->titleAt(row);
  CurrentSongPath = GetSongPath(CurrentSongId);
  // A disk label "Disk 1" and a path "a/b.mp3" read "Disk 1 -> a/b.mp3".
  LabDiskPath->setText(mainQ->diskLabelAt(row) + QStringLiteral(" -> ") + CurrentSongPath);
}

// Built at first use and kept afterwards. rebuildDriveList has to fill m_driveTable, since it is
// dereferenced right after.
const Volumes& TMainForm::driveTable() {
  if (!m_driveTable) rebuildDriveList();
  return *m_driveTable;
}

// The disk serial comes from the grid's current row, not from the id, so the id should be that of
// the current song. Without a current row the serial is -1, and without a table the path is empty.
QString TMainForm::GetSongPath(int id) {
  SongTable* table = m_catalogue->table();
  if (!table) return {};
  const int row = DBGridEh->currentIndex().row();
  const qint32 serial = mainQ->isOpen() && row >= 0 ? mainQ->serialAt(row) : -1;
  return ::GetSongPath(*table, id, serial, driveContext(*m_catalogue, driveTable()));
}

QString TMainForm::ResolveDrive(const QString& path, const QString& serial) {
  return ::ResolveDrive(path, serial, driveContext(*m_catalogue, driveTable()));
}

// Does nothing without marks or a table. It asks no question itself; miVymOznClick does that
// before calling it.
void TMainForm::DeleteMarkedSongs() {
  if (mainQ->markedCount() == 0) return;
  SongTable* table = m_catalogue->table();
  if (!table) return;
  ::DeleteMarkedSongs(*table, mainQ->markedIds());
  // The list is opened again so that the deleted rows disappear from the grid.
  OpenSongList();
  UpdateCommands();
}

void TMainForm::miVymOznClick() {
  if (dialogs().askYesNo(MessageText(10), InterfaceWords().msgConfirm)) DeleteMarkedSongs();
}

// Painting is held back while all rows are marked and the current row is put back, so the grid
// repaints once with the final state.
void TMainForm::gmiVsetkoClick() {
  DBGridEh->setUpdatesEnabled(false);
  const QModelIndex current = DBGridEh->currentIndex();
  mainQ->markAll();
  if (current.isValid()) DBGridEh->setCurrentIndex(current);
  DBGridEh->setUpdatesEnabled(true);
}

void TMainForm::updateMarkCommands() {
  // A closed list disables the command whatever the mark count says.
  setCommandEnabled(gmiVymaz, mainQ->isOpen() && mainQ->markedCount() > 0);
}

void TMainForm::DBGridEhCellClick() { updateMarkCommands(); }

void TMainForm::GridPMPopup() {
  const bool open = mainQ->isOpen();
  const bool marked = open && mainQ->markedCount() > 0;
  // Playing and adding to the playlist follow the state of the play button, so the rule for it is
  // kept in one place.
  setCommandEnabled(gmiHrajSkl, open && bbPlayBtn->isEnabled());
  setCommandEnabled(gmiPridDoPl, open && bbPlayBtn->isEnabled());
  setCommandEnabled(gmiVymaz, marked);
  setCommandEnabled(gmiVsetko, marked);
  setCommandEnabled(gmiEdit, open && mainQ->songCount() > 0);
  setCommandEnabled(gmiVymazPl, false);  // the playlist holds no entries yet
}

void TMainForm::SetGridIndicator(bool show) { DBGridEh->verticalHeader()->setVisible(show); }

// Gathers the state of list and tree, lets the free function of the same name decide, and applies
// its answer to the menu items. It is called after any change that could affect them, and returns
// early while the song list has not been created.
void TMainForm::UpdateCommands() {
  if (!mainQ) return;
  ListState state;
  state.open = mainQ->isOpen();
  // The count is read only from an open list and is 0 otherwise.
  state.songCount = state.open ? mainQ->songCount() : 0;
  state.markedCount = mainQ->markedCount();
  state.nodeSelected = Tree->currentItem() != nullptr;
  state.treeEmpty = Tree->topLevelItemCount() == 0;
  const CommandStates states = ::UpdateCommands(state);
  setCommandEnabled(miNacSkl, states.importSongs);
  setCommandEnabled(miPrehlAdr, states.scanFolder);
  setCommandEnabled(miVypisSkl, states.listing);
  setCommandEnabled(miEditSkl, states.edit);
  setCommandEnabled(miVyhlSkl, states.search);
  setCommandEnabled(gmiVymaz, states.deleteMarked);
  setCommandEnabled(miVyprDb, states.emptyDatabase);
  setCommandEnabled(miOdoPlDoWamp, states.sendPlaylist);
  setCommandEnabled(miVymazPl, states.clearPlaylist);
  // Back to the bare program title, and the remains of the last song go with it.
  if (states.resetCaption) {
    setWindowTitle(QStringLiteral("Sonarch"));
    CurrentSongTitle.clear();
    CurrentSongPath.clear();
    LabDiskPath->clear();
  }
}

// Something may have changed while another window was active, so the states are worked out again.
void TMainForm::FormActivate() { UpdateCommands(); }

// The hint depends on the horizontal position, so it is looked up at each move. Where there is
// none, a tip still on screen is hidden at once.
void TMainForm::SBarMouseMove(int x) {
  const QString hint = SBarHint(x);
  SBar->setToolTip(hint);
  if (hint.isEmpty()) {
    QToolTip::hideText();
    return;
  }
  ApplicationHint(hint);
}
