#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <utility>

#include "browse/node_path.h"
#include "gui/core/song_browser.h"

class Catalogue;
class CommandRegistry;
class CurrentDrives;
class Dialogs;
class LongCommandRunner;
class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class SongListModel;
class Statement;
class TGridColumns;
class TSearchForm;
class TStatusBar;
struct FilterOptions;

// The main window's controls that the browsing works on: the tree and the grid with
// their pop-up menus, the search and sort commands, the disk-path line, the status bar
// and "Iba existujúce disky", whose check narrows the songs. Of the pop-up menus' items
// the browsing enables its own as the menus show and announces the others' states.
struct BrowseControls {
  QAction* miVyhlSkl = nullptr;
  QAction* miTriedNet = nullptr;
  QAction* miIbaExiDisky = nullptr;
  QTreeWidget* Tree = nullptr;
  QTableView* DBGridEh = nullptr;
  QLabel* LabDiskPath = nullptr;
  TStatusBar* SBar = nullptr;
  QMenu* TreePM = nullptr;
  QAction* tmiInterpreti = nullptr;
  QAction* tmiAlbumy = nullptr;
  QAction* tmiMP3disky = nullptr;
  QAction* tmiAdresare = nullptr;
  QAction* tmiObnovVetvu = nullptr;
  QMenu* GridPM = nullptr;
  QAction* gmiVymaz = nullptr;
  QAction* gmiVsetko = nullptr;
};

// Browsing the catalogue: the filter tree (selecting a node, growing levels, the node
// totals, the tree's pop-up menu), the song grid (the song list, its ordering, the
// current song, the marks, the grid's pop-up menu), the search window's filter and the
// command states that follow the list. Works on the main window's tree, grid, status
// bar and disk-path line; sets the window's caption.
class BrowseController : public SongBrowser {
  Q_OBJECT

 public:
  BrowseController(QMainWindow& window, const BrowseControls& controls, Catalogue& catalogue,
                   CurrentDrives& drives, CommandRegistry& commands, QObject* parent = nullptr);
  ~BrowseController() override;

  // Creates the song list and wires the tree's, the grid's and the search commands.
  void setup(TSearchForm* searchForm);
  // The runner of long commands (deleting marked songs, filling sort keys); without
  // one they run on the window thread at once.
  void setRunner(LongCommandRunner* runner) { m_runner = runner; }

  // The tree's pictures: the strip "STROM", twelve 16x16 images, white transparent.
  void setTreeImages(QList<QIcon> images) { TreeImages = std::move(images); }
  const QList<QIcon>& treeImages() const { return TreeImages; }

  SongListModel* songList() const override { return mainQ; }
  // The grid's columns over the song list; null until setup().
  TGridColumns* gridColumns() const { return GridColumns; }
  int currentSongId() const override { return CurrentSongId; }
  QString currentSongTitle() const override { return CurrentSongTitle; }
  QString currentSongPath() const override { return CurrentSongPath; }
  void setPlaylistEntries(std::function<int()> entries) override { PlaylistEntries = std::move(entries); }
  // The song list shows only the songs kept more than once (the groups kept by
  // StoreDuplicateGroups), group by group; the next OpenSongList follows the choice.
  void setShowDuplicates(bool show) { ShowDuplicates = show; }
  bool showsDuplicates() const { return ShowDuplicates; }

  // A new node of the filter tree below parent (a database node when parent is null).
  QTreeWidgetItem* AddTreeNode(QTreeWidgetItem* parent, const QString& text, NodeKind kind) override;
  // The node the user selected (clicked, reached with the keys, or that a command chose);
  // not Qt's current item, which the tree sets by itself when it gets the focus.
  QTreeWidgetItem* SelectedNode() const override;
  // The selected node's path; empty when none is selected.
  NodePath SelectedNodePath() const override;
  // What besides the node path narrows the songs: the active search and the option
  // "Iba existujúce disky".
  FilterOptions CurrentFilterOptions() const override;
  // Appends the filter of node with the current options; nothing for no node.
  void AddNodeFilter(const QTreeWidgetItem* node, Statement& statement) const override;

  void TreeChange(QTreeWidgetItem* node) override;
  void ExpandNode(QTreeWidgetItem* node, NodeKind kind);
  NodeKind NextLevelKind() const;
  bool FillLevel(QTreeWidgetItem* node, NodeKind kind);
  bool FillFolders(QTreeWidgetItem* node);
  void ShowNodeTotals(QTreeWidgetItem* node);

  void OpenSongList() override;
  QString SortClause() const override;
  void ShowCurrentSong() override;
  QString GetSongPath(int id);
  QString ResolveDrive(const QString& path, const QString& serial) override;
  // The drives as the program last read them.
  CurrentDrives& drives() override { return m_drives; }
  void DeleteMarkedSongs();
  void ToggleSortColumn(const QString& field);
  void SetGridIndicator(bool show) override;
  ListState listState() const override;
  void UpdateCommands() override;
  // Puts the long part of `hint` (after its first "|", or all of it) into the status bar's message panel.
  void ApplicationHint(const QString& hint);

 private:
  friend class TBrowseEvents;
  void setupTreeCommands();
  void setupGridCommands();
  void TreeDblClick();
  void TreeExpanding(QTreeWidgetItem* node);
  void TreePMPopup();
  void tmiObnovVetvuClick();
  void mainQOpened();
  void mainQAfterClose();
  void DBGridEhTitleBtnClick(int column);
  void DBGridEhColumnMoved();
  void DBGridEhCellClick();
  void GridPMPopup();
  void miVymOznClick();
  void gmiVsetkoClick();
  void bbNetriedBtnClick();
  void SBarMouseMove(int x);
  void FormActivate();
  void updateMarkCommands();
  // Fills the sort keys that rows written by another tool lack, after the list shows.
  void fillSortKeysLater();
  void fillSortKeys();
  Dialogs& dialogs();

  QMainWindow& m_window;
  const BrowseControls m_frame;
  Catalogue& m_catalogue;
  CurrentDrives& m_drives;
  CommandRegistry& m_commands;
  TSearchForm* m_searchForm = nullptr;
  LongCommandRunner* m_runner = nullptr;
  bool m_fillScheduled = false;
  // A song list is being read (OpenSongList waits in the runner).
  bool m_listOpening = false;
  QString m_sortKeysStoppedFor;

  QList<QIcon> TreeImages;
  // The song list (owned by the controller) and the grid's columns over it.
  SongListModel* mainQ = nullptr;
  TGridColumns* GridColumns = nullptr;
  // The grid's current song; 0 and empty texts while the list has no row.
  int CurrentSongId = 0;
  QString CurrentSongTitle;
  QString CurrentSongPath;
  // The new text of a level node while it is being renamed; emptied by TreeChange.
  QString PendingNodeName;
  // The number of playlist entries; none while no playlist is connected.
  std::function<int()> PlaylistEntries;
  bool ShowDuplicates = false;
};
