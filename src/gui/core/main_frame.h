#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QActionGroup;
class QFrame;
class QIcon;
class QLabel;
class QMainWindow;
class QMenu;
class QSlider;
class QSplitter;
class QTableView;
class QToolButton;
class QTreeWidget;
class TStatusBar;
class TTrackBarNew;

// The controls of the main window (menus, toolbar, position strip, tree and grid, the
// disk-path line, the status bar and the two pop-up menus) as they are before any
// controller wires them: every command is present and disabled. Each control is named
// as its objectName. The widgets belong to the window that build() fills.
struct TMainFrame {
  void build(QMainWindow& window);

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
  QAction* miNacitajDBv2 = nullptr;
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

  // Keeping the catalogue true as disks change: "Aktualizuj disk" in the database menu
  // and on the tree's pop-up menu; the songs kept more than once, by tags or by size.
  QAction* miAktDisk = nullptr;
  QAction* miDuplSkl = nullptr;
  QAction* miDuplSub = nullptr;
  QAction* tmiAktDisk = nullptr;

 private:
  void buildMenus();
  void buildToolbar();
  void buildPositionStrip();
  void buildBrowser();
  void buildPopupMenus();
  QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                   const QKeySequence& shortcut = QKeySequence());
  // A toolbar button with its own picture (toolbar_pictures.h) and hint.
  QToolButton* addButton(const char* name, const QString& hint, QAction* command = nullptr);

  QMainWindow* m_window = nullptr;
};
