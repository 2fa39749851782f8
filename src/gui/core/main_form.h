#pragma once

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "browse/node_path.h"
#include "core/program_paths.h"

class Catalogue;
class Dialogs;
class QtDialogs;
class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QSlider;
class QSplitter;
class QTableView;
class QToolButton;
class QTreeWidget;
class TStatusBar;
class TTrackBarNew;
class QTreeWidgetItem;
class SongListModel;
class Statement;
class TGridColumns;
class Volumes;
struct FilterOptions;

class TNewDbForm;
class TWaitForm;
class TSearchForm;
class TEditForm;
class TAdresarForm;
class TSaveForm;
class TPlaylistForm;
class TSettingsForm;
class TWaitProgrForm;
class TcielAdrForm;

// The main window: the frame (menus, toolbar, position strip, tree, grid, status bar)
// and the shared state of the running program through its Catalogue. Controls are
// public members named as their objectName, so the other windows and the tests reach
// them by name.
//
// Commands whose part is not built are present and disabled. Each part wires its own
// commands in a method setupXxxCommands() defined in its own .cpp file (for example
// database_commands.cpp) and called from setupCommands() in main_form.cpp.
class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // `dialogs` replaces the message boxes and file dialogs (tests); when null the window
  // uses the real ones. The window does not own a given `dialogs`.
  explicit TMainForm(const ProgramPaths& paths, Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~TMainForm() override;

  // Program entry step 3: the other ten windows, in their fixed order, all hidden; then
  // every part's commands are wired.
  void CreateOtherWindows();

  Catalogue& catalogue() { return *m_catalogue; }
  Dialogs& dialogs();
  const ProgramPaths& paths() const { return m_paths; }

  // Puts the long part of `hint` (after its first "|", or all of it) into panel 6.
  void ApplicationHint(const QString& hint);

  // ---- Import commands (gui/import/import_commands.cpp) ----
  // "Načítaj skladby": marked MP3 files and M3U playlists.
  void miNacSklClick();
  // "Prehľadaj adresár": every MP3 file (or playlist) below a chosen folder.
  void miPrehlAdrClick();

  // The tree's pictures: the strip "STROM", twelve 16x16 images, white transparent.
  QList<QIcon> TreeImages;

  // Menus of the menu bar.
  QMenu* MSubory = nullptr;
  QMenu* MDatabaza = nullptr;
  QMenu* MTriedenie = nullptr;
  QMenu* MPrehravanie = nullptr;
  QMenu* MNastavenia = nullptr;
  QMenu* MInformacie = nullptr;

  // "Súbory"
  QAction* miNacSkl = nullptr;
  QAction* miPrehlAdr = nullptr;
  QAction* miVypisSkl = nullptr;
  QAction* miAktCD = nullptr;
  QAction* miNovaDB = nullptr;
  QAction* miPrekonvertujDB = nullptr;
  QAction* miKoniec = nullptr;
  // "Datábaza"
  QAction* miEditSkl = nullptr;
  QAction* miVyhlSkl = nullptr;
  QAction* miVyprDb = nullptr;
  // "Triedenie"
  QAction* miTriedSto = nullptr;
  QAction* miTriedInt = nullptr;
  QAction* miTriedSkl = nullptr;
  QAction* miTriedAlb = nullptr;
  QAction* miTriedCas = nullptr;
  QAction* miTriedNet = nullptr;
  // "Prehrávanie"
  QAction* miPlaylist = nullptr;
  QAction* miOdoPlDoWamp = nullptr;
  QAction* miVymazPl = nullptr;
  QAction* miPrva = nullptr;
  QAction* miPredch = nullptr;
  QAction* miHraj = nullptr;
  QAction* miPauza = nullptr;
  QAction* miZastav = nullptr;
  QAction* miNasl = nullptr;
  QAction* miPosl = nullptr;
  // "Nastavenia"
  QAction* miPredvolby = nullptr;
  QActionGroup* CasGroup = nullptr;  // miCasUbehnuty, miCasZostvajuci
  QAction* miCasUbehnuty = nullptr;
  QAction* miCasZostvajuci = nullptr;
  QActionGroup* OpakGroup = nullptr;  // miNeopPlist, miOpakSkl, miOpakPlist
  QAction* miNeopPlist = nullptr;
  QAction* miOpakSkl = nullptr;
  QAction* miOpakPlist = nullptr;
  QAction* miCislaPlist = nullptr;
  QAction* miIbaExiDisky = nullptr;
  QAction* miHrajWamp = nullptr;
  // "Nápoveda"
  QAction* miNapoveda = nullptr;
  QAction* miAbout = nullptr;

  // Toolbar. A button that stands for a menu item triggers that item and follows its
  // enabled and checked states; bbPrevBtn, bbNextBtn and bbVolumeBtn stand alone.
  QFrame* Panel1 = nullptr;
  QToolButton* bbOpenMp3Btn = nullptr;
  QToolButton* bbPrehlAdrBtn = nullptr;
  QToolButton* bbVypisBtn = nullptr;
  QToolButton* bbNewBbBtn = nullptr;
  QToolButton* bbVyprDbBtn = nullptr;
  QToolButton* bbVymazOznBtn = nullptr;
  QToolButton* bbEditBtn = nullptr;
  QToolButton* bbSearchBtn = nullptr;
  QToolButton* bbNetriedBtn = nullptr;
  QToolButton* bbKontrCdBtn = nullptr;
  QToolButton* bbOnlyExistDisks = nullptr;
  QToolButton* bbWinampBtn = nullptr;
  QToolButton* bbPlaylistBtn = nullptr;
  QToolButton* bbVolumeBtn = nullptr;
  QToolButton* bbPrevBtn = nullptr;
  QToolButton* bbPlayBtn = nullptr;
  QToolButton* bbPauseBtn = nullptr;
  QToolButton* bbStopBtn = nullptr;
  QToolButton* bbNextBtn = nullptr;
  QToolButton* bbExitBtn = nullptr;
  // The volume panel that bbVolumeBtn shows and hides.
  QFrame* VolPanel = nullptr;
  QSlider* VolumeBar = nullptr;

  // Position strip.
  QFrame* Panel4 = nullptr;
  TTrackBarNew* SlideBar = nullptr;
  QLabel* LabAktPoz = nullptr;
  QLabel* LabTotal = nullptr;
  QLabel* LabTitul = nullptr;

  // Tree and grid.
  QSplitter* Splitter1 = nullptr;
  QTreeWidget* Tree = nullptr;
  QTableView* DBGridEh = nullptr;

  // Disk and path of the current song.
  QFrame* Panel2 = nullptr;
  QFrame* Bevel7 = nullptr;
  QLabel* LabDiskPath = nullptr;

  TStatusBar* SBar = nullptr;

  // The tree's pop-up menu.
  QMenu* TreePM = nullptr;
  QAction* tmiInterpreti = nullptr;
  QAction* tmiAlbumy = nullptr;
  QAction* tmiMP3disky = nullptr;
  QAction* tmiAdresare = nullptr;
  QAction* tmiNovyInt = nullptr;
  QAction* tmiNovyAlb = nullptr;
  QMenu* tmiFormTextMenu = nullptr;
  QAction* tmiFormText = nullptr;  // the submenu's own item
  QAction* fmiFormTextu1 = nullptr;
  QAction* fmiFormTextu2 = nullptr;
  QAction* fmiFormTextu3 = nullptr;
  QAction* fmiFormTextu4 = nullptr;
  QAction* tmiPremenuj = nullptr;
  QAction* tmiVymaz = nullptr;
  QAction* tmiObnovVetvu = nullptr;
  QAction* tmiHrajSkl = nullptr;
  QAction* tmiPridDoPl = nullptr;
  QAction* tmiVymazPl = nullptr;
  QAction* tmnKopNaDisk = nullptr;

  // The grid's pop-up menu.
  QMenu* GridPM = nullptr;
  QAction* gmiHrajSkl = nullptr;
  QAction* gmiPridDoPl = nullptr;
  QAction* gmiVymazPl = nullptr;
  QAction* gmiVymaz = nullptr;
  QAction* gmiVsetko = nullptr;
  QAction* gmiEdit = nullptr;

  // The other windows, created by CreateOtherWindows() and owned by this window.
  TNewDbForm* NewDbForm = nullptr;
  TWaitForm* WaitForm = nullptr;
  TSearchForm* SearchForm = nullptr;
  TEditForm* EditForm = nullptr;
  TAdresarForm* AdresarForm = nullptr;
  TSaveForm* SaveForm = nullptr;
  TPlaylistForm* PlaylistForm = nullptr;
  TSettingsForm* SettingsForm = nullptr;
  TWaitProgrForm* WaitProgrForm = nullptr;
  TcielAdrForm* cielAdrForm = nullptr;

  // ---- Browsing: the filter tree, the song grid and the search (gui/browse/) ----
  // The song list (owned by this window) and the grid's columns over it.
  SongListModel* mainQ = nullptr;
  TGridColumns* GridColumns = nullptr;
  // The grid's current song; 0 and empty texts while the list has no row.
  int CurrentSongId = 0;
  QString CurrentSongTitle;
  QString CurrentSongPath;
  // The new text of a level node while it is being renamed; emptied by TreeChange.
  QString PendingNodeName;

  // A new node of the filter tree below parent (a database node when parent is null).
  QTreeWidgetItem* AddTreeNode(QTreeWidgetItem* parent, const QString& text, NodeKind kind);
  // The selected node's path; empty when none is selected.
  NodePath SelectedNodePath() const;
  // What besides the node path narrows the songs: the active search and the option
  // "Iba existujúce disky".
  FilterOptions CurrentFilterOptions() const;
  // Appends the filter of node with the current options; nothing for no node.
  void AddNodeFilter(const QTreeWidgetItem* node, Statement& statement) const;

  void TreeChange(QTreeWidgetItem* node);
  void ExpandNode(QTreeWidgetItem* node, NodeKind kind);
  NodeKind NextLevelKind() const;
  bool FillLevel(QTreeWidgetItem* node, NodeKind kind);
  bool FillFolders(QTreeWidgetItem* node);
  void ShowNodeTotals(QTreeWidgetItem* node);

  void OpenSongList();
  QString SortClause() const;
  void ShowCurrentSong();
  QString GetSongPath(int id);
  QString ResolveDrive(const QString& path, const QString& serial);
  void DeleteMarkedSongs();
  void ToggleSortColumn(const QString& field);
  void SetGridIndicator(bool show);
  void UpdateCommands();

  // ---- Databases and disks (gui/core/database_commands.cpp) ----
  // Brings the tree's database nodes into line with the data folder.
  void RefreshDatabaseList();
  void miNovaDBClick();
  void miVyprDbClick();
  void miAktCDClick();
  // Runs when miIbaExiDisky has been triggered, which has inverted its check mark.
  void miIbaExiDiskyClick();

 signals:
  // The application was switched to or from (also at the first show): the database
  // list is to be read again.
  void applicationActivationChanged();
  // The main window is closing (always allowed): the settings are to be saved.
  void closing();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void miKoniecClick();

 private:
  // main_form_frame.cpp
  void buildFrame();
  void buildMenus();
  void buildToolbar();
  void buildPositionStrip();
  void buildBrowser();
  void buildPopupMenus();
  QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                   const QKeySequence& shortcut = QKeySequence());
  QToolButton* addButton(const char* name, const QIcon& icon, const QString& hint,
                         QAction* command = nullptr);

  void FormCreate();
  void FormResize();
  void FormDestroy();
  void WMActivateApp(Qt::ApplicationState state);

  void setupCommands();
  void setupFrameCommands();
  void setupImportCommands();
  void setupDatabaseCommands();
  // BuildDriveList over the drives as they are now.
  void rebuildDriveList();

  // gui/browse/tree_commands.cpp, grid_commands.cpp
  friend class TBrowseEvents;
  void setupBrowseCommands();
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
  const Volumes& driveTable();
  std::shared_ptr<Volumes> m_driveTable;  // the drives that DriveList was built from
  // The browsing commands' connections and event filters live with this member, so they
  // end before the window's widgets send their last signals.
  QObject m_browseContext;

  ProgramPaths m_paths;
  std::unique_ptr<QtDialogs> m_ownDialogs;
  std::unique_ptr<Catalogue> m_catalogue;
  bool m_shownOnce = false;
  bool m_wasActive = false;
};
