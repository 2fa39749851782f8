// The main window's frame: menus, toolbar, position strip, tree and grid, the disk-path
// line, the status bar and the two pop-up menus, as they are before any part wires them.
#include "gui/core/main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "browse/grid_design.h"
#include "gui/core/grid_column_width.h"
#include "gui/core/hints.h"
#include "gui/core/popup_menu_keys.h"
#include "gui/core/status_bar.h"
#include "gui/core/text_bindings.h"
#include "gui/core/toolbar_pictures.h"
#include "gui/core/track_bar.h"
#include "settings/language_keys.h"

namespace {

// The side of a square toolbar button in pixels; the separators, the volume panel and its slider
// derive their sizes from it.
constexpr int kButtonSize = 25;
constexpr int kIconSize = 18;

// The fixed size of 8 by 21 pixels (25 - 4) keeps the line a little shorter than the buttons
// beside it.
QFrame* toolbarSeparator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
  line->setFixedSize(8, kButtonSize - 4);
  return line;
}

QLabel* stripLabel(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  // QLabel would otherwise guess the format, and a text that looks like markup, such as "<b>",
  // would be rendered instead of shown as it is.
  label->setTextFormat(Qt::PlainText);
  SetHint(label, hint);
  return label;
}

}  // namespace

// Creates every control and then stacks the rows. m_window has to be set first, as all the build
// methods reach the window through it. The window must also outlive no connection made here that
// uses this object: several lambdas capture `this` and read its members on later events, so the
// TMainFrame has to live as long as those events can come.
void TMainFrame::build(QMainWindow& window) {
  m_window = &window;
  auto* central = new QWidget(m_window);
  central->setObjectName(QStringLiteral("ClientArea"));
  // Installed before the parts are built, because they take m_window->centralWidget() as the
  // parent of their panels.
  m_window->setCentralWidget(central);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The order matters. The toolbar buttons connect to menu actions, so the menus come first. The
  // pop-up menus copy captures from menu items and connect to the tree, the grid and
  // bbVymazOznBtn, so they come last.
  buildMenus();
  buildToolbar();
  buildPositionStrip();
  buildBrowser();
  buildPopupMenus();

  column->addWidget(Panel1);
  column->addWidget(Panel4);
  // The only row with a stretch factor: it takes the height that the fixed rows leave over.
  column->addWidget(Splitter1, 1);
  column->addWidget(Panel2);
  SBar = new TStatusBar(central);
  column->addWidget(SBar);

  // The volume panel opens below its button, over the tree and grid.
  VolPanel = new QFrame(central);
  // The panel is in no layout, so it floats at whatever place it is moved to. Being created after
  // its siblings, it is stacked above them.
  VolPanel->setObjectName(QStringLiteral("VolPanel"));
  VolPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  // A child widget does not paint its own background by default; without this the tree and grid
  // would show through around the slider.
  VolPanel->setAutoFillBackground(true);
  VolPanel->setFixedSize(kButtonSize + 4, 110);
  VolumeBar = new TTrackBarNew(Qt::Vertical, VolPanel);
  VolumeBar->setObjectName(QStringLiteral("VolumeBar"));
  VolumeBar->setInvertedAppearance(true);  // the top is 0
  // The slider is 21 by 100 in a panel of 29 by 110, which leaves 5 pixels above and below it and
  // 4 on each side.
  VolumeBar->setGeometry(4, 5, kButtonSize - 4, 100);
  // Without an explicit hide, the panel would appear together with the window.
  VolPanel->hide();
}

// Makes an item that is disabled until the code for its command enables it; a disabled action
// ignores its shortcut too. The window owns the action, and `name` becomes its object name, so it
// can be found by name. Items appear in the menu in the order of the calls.
QAction* TMainFrame::addItem(QMenu* menu, const char* name, const QString& caption,
                             const QKeySequence& shortcut) {
  auto* action = new QAction(caption, m_window);
  action->setObjectName(QLatin1String(name));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  action->setEnabled(false);
  menu->addAction(action);
  return action;
}

// Fills the menu bar. Each name is used twice, as the object name and as the key of the default
// caption, so both literals of a call have to change together. The actions stored here are read
// later by buildToolbar() and buildPopupMenus().
void TMainFrame::buildMenus() {
  // addMenu() appends, so the order of the calls below is the order of the menus from left to
  // right.
  auto menu = [this](const char* name, const QString& title) {
    QMenu* m = m_window->menuBar()->addMenu(title);
    m->setObjectName(QLatin1String(name));
    return m;
  };
  MSubory = menu("MSubory", DefaultText("MSubory"));
  MDatabaza = menu("MDatabaza", DefaultText("MDatabaza"));
  MTriedenie = menu("MTriedenie", DefaultText("MTriedenie"));
  MPrehravanie = menu("MPrehravanie", DefaultText("MPrehravanie"));
  MNastavenia = menu("MNastavenia", DefaultText("MNastavenia"));
  MInformacie = menu("MInformacie", DefaultText("MInformacie"));

  miNacSkl = addItem(MSubory, "miNacSkl", DefaultText("miNacSkl"), QKeySequence(Qt::CTRL | Qt::Key_F2));
  miPrehlAdr = addItem(MSubory, "miPrehlAdr", DefaultText("miPrehlAdr"), QKeySequence(Qt::CTRL | Qt::Key_F3));
  miVypisSkl = addItem(MSubory, "miVypisSkl", DefaultText("miVypisSkl"), QKeySequence(Qt::Key_F4));
  miAktCD = addItem(MSubory, "miAktCD", DefaultText("miAktCD"), QKeySequence(Qt::Key_F5));
  MSubory->addSeparator();
  miNovaDB = addItem(MSubory, "miNovaDB", DefaultText("miNovaDB"));
  miPrekonvertujDB = addItem(MSubory, "miPrekonvertujDB", DefaultText("miPrekonvertujDB"));
  miNacitajDBv2 = addItem(MSubory, "miNacitajDBv2", DefaultText("miNacitajDBv2"));
  MSubory->addSeparator();
  miKoniec = addItem(MSubory, "miKoniec", DefaultText("miKoniec"));

  miEditSkl = addItem(MDatabaza, "miEditSkl", DefaultText("miEditSkl"), QKeySequence(Qt::Key_F2));
  miVyhlSkl = addItem(MDatabaza, "miVyhlSkl", DefaultText("miVyhlSkl"), QKeySequence(Qt::Key_F3));
  MDatabaza->addSeparator();
  miVyprDb = addItem(MDatabaza, "miVyprDb", DefaultText("miVyprDb"));
  MDatabaza->addSeparator();
  miAktDisk = addItem(MDatabaza, "miAktDisk", DefaultText("miAktDisk"));
  miDuplSkl = addItem(MDatabaza, "miDuplSkl", DefaultText("miDuplSkl"));
  // Checkable but in no action group, so this mark and that of miDuplSub can be set independently.
  miDuplSkl->setCheckable(true);
  miDuplSub = addItem(MDatabaza, "miDuplSub", DefaultText("miDuplSub"));
  miDuplSub->setCheckable(true);

  miTriedSto = addItem(MTriedenie, "miTriedSto", DefaultText("miTriedSto"));
  miTriedInt = addItem(MTriedenie, "miTriedInt", DefaultText("miTriedInt"));
  miTriedSkl = addItem(MTriedenie, "miTriedSkl", DefaultText("miTriedSkl"));
  miTriedAlb = addItem(MTriedenie, "miTriedAlb", DefaultText("miTriedAlb"));
  miTriedCas = addItem(MTriedenie, "miTriedCas", DefaultText("miTriedCas"));
  MTriedenie->addSeparator();
  miTriedNet = addItem(MTriedenie, "miTriedNet", DefaultText("miTriedNet"));

  miPlaylist = addItem(MPrehravanie, "miPlaylist", DefaultText("miPlaylist"), QKeySequence(Qt::Key_F11));
  miOdoPlDoWamp =
      addItem(MPrehravanie, "miOdoPlDoWamp", DefaultText("miOdoPlDoWamp"), QKeySequence(Qt::Key_F12));
  miVymazPl = addItem(MPrehravanie, "miVymazPl", DefaultText("miVymazPl"), QKeySequence(Qt::Key_F8));
  MPrehravanie->addSeparator();
  miPrva = addItem(MPrehravanie, "miPrva", DefaultText("miPrva"));
  miPredch = addItem(MPrehravanie, "miPredch", DefaultText("miPredch"));
  miHraj = addItem(MPrehravanie, "miHraj", DefaultText("miHraj"));
  miPauza = addItem(MPrehravanie, "miPauza", DefaultText("miPauza"));
  miZastav = addItem(MPrehravanie, "miZastav", DefaultText("miZastav"));
  miNasl = addItem(MPrehravanie, "miNasl", DefaultText("miNasl"));
  miPosl = addItem(MPrehravanie, "miPosl", DefaultText("miPosl"));

  miPredvolby = addItem(MNastavenia, "miPredvolby", DefaultText("miPredvolby"));
  MNastavenia->addSeparator();
  // A QActionGroup is exclusive by default: checking one of its items clears the other. The group
  // only links the items, while their place in the menu comes from addItem().
  CasGroup = new QActionGroup(m_window);
  CasGroup->setObjectName(QStringLiteral("CasGroup"));
  miCasUbehnuty = addItem(MNastavenia, "miCasUbehnuty", DefaultText("miCasUbehnuty"));
  miCasZostvajuci = addItem(MNastavenia, "miCasZostvajuci", DefaultText("miCasZostvajuci"));
  for (QAction* item : {miCasUbehnuty, miCasZostvajuci}) {
    item->setCheckable(true);
    CasGroup->addAction(item);
  }
  // An exclusive group may start with nothing checked, so one item is checked here to give the
  // pair a definite state from the start.
  miCasUbehnuty->setChecked(true);
  MNastavenia->addSeparator();
  OpakGroup = new QActionGroup(m_window);
  OpakGroup->setObjectName(QStringLiteral("OpakGroup"));
  miNeopPlist = addItem(MNastavenia, "miNeopPlist", DefaultText("miNeopPlist"));
  miOpakSkl = addItem(MNastavenia, "miOpakSkl", DefaultText("miOpakSkl"));
  miOpakPlist = addItem(MNastavenia, "miOpakPlist", DefaultText("miOpakPlist"));
  // Three alternatives this time: an item checked later clears whichever of the other two was on.
  for (QAction* item : {miNeopPlist, miOpakSkl, miOpakPlist}) {
    item->setCheckable(true);
    OpakGroup->addAction(item);
  }
  miNeopPlist->setChecked(true);
  MNastavenia->addSeparator();
  miCislaPlist = addItem(MNastavenia, "miCislaPlist", DefaultText("miCislaPlist"));
  miCislaPlist->setCheckable(true);
  MNastavenia->addSeparator();
  miIbaExiDisky =
      addItem(MNastavenia, "miIbaExiDisky", DefaultText("miIbaExiDisky"), QKeySequence(Qt::Key_F9));
  // Like miCislaPlist and miHrajWamp, this is a plain on/off mark outside the groups.
  // bbOnlyExistDisks copies the checkable state through addButton().
  miIbaExiDisky->setCheckable(true);
  miHrajWamp = addItem(MNastavenia, "miHrajWamp", DefaultText("miHrajWamp"), QKeySequence(Qt::Key_F10));
  miHrajWamp->setCheckable(true);

  miNapoveda = addItem(MInformacie, "miNapoveda", DefaultText("miNapoveda"), QKeySequence(Qt::Key_F1));
  miAbout = addItem(MInformacie, "miAbout", DefaultText("miAbout"));
}

// Appends a button to the end of the toolbar row, so the order of the calls is the order on
// screen. Panel1 and its layout must exist already. `name` is both the object name and the key of
// the picture. With no `command` the button stays disabled until other code enables it.
QToolButton* TMainFrame::addButton(const char* name, const QString& hint, QAction* command) {
  auto* button = new QToolButton(Panel1);
  button->setObjectName(QLatin1String(name));
  button->setIcon(toolbarPicture(QLatin1String(name), kIconSize));
  button->setIconSize(QSize(kIconSize, kIconSize));
  button->setFixedSize(kButtonSize, kButtonSize);
  button->setAutoRaise(true);
  // A click then leaves the keyboard focus where it was, for example in the tree or the grid.
  button->setFocusPolicy(Qt::NoFocus);
  button->setEnabled(false);
  SetHint(button, hint);
  Panel1->layout()->addWidget(button);
  if (command) {
    // The button runs the menu item's command and shows its states.
    QObject::connect(button, &QToolButton::clicked, command, &QAction::trigger);
    // Captures the two pointers by value, because the connection below uses the lambda long after
    // this call has returned.
    auto follow = [button, command] {
      button->setEnabled(command->isEnabled());
      // Has to come before setChecked(), which a button ignores while it is not checkable.
      button->setCheckable(command->isCheckable());
      button->setChecked(command->isChecked());
    };
    // For a checkable command, a click flips the button and triggers the action, which flips too
    // and emits changed(); follow then finds both equal. There is no endless round, as
    // setChecked() does not emit clicked(). With the button as context, the connection ends when
    // the button is destroyed.
    QObject::connect(command, &QAction::changed, button, follow);
    // changed() reports later changes only, so the current state is copied once here.
    follow();
  }
  return button;
}

void TMainFrame::buildToolbar() {
  Panel1 = new QFrame(m_window->centralWidget());
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  // The window may be narrower than the buttons: the row is then cut at the right.
  Panel1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // addButton() and the separator lambda reach this row through Panel1->layout(), so it must exist
  // before the first of those calls.
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(0);
  auto separator = [this] { Panel1->layout()->addWidget(toolbarSeparator(Panel1)); };

  bbOpenMp3Btn = addButton("bbOpenMp3Btn", QStringLiteral("Vlož mp3 súbory do DB [ Ctrl+F2 ]"), miNacSkl);
  bbPrehlAdrBtn =
      addButton("bbPrehlAdrBtn", QStringLiteral("Vyhľadaj mp3 súbory vo zvolenom adresári/disku [ Ctrl+F3 ]"),
                miPrehlAdr);
  bbVypisBtn = addButton("bbVypisBtn", QStringLiteral("Vygeneruj výpis skladieb [ F4 ]"), miVypisSkl);
  bbNewBbBtn = addButton("bbNewBbBtn", QStringLiteral("Vytvor novú DB"), miNovaDB);
  separator();
  bbVyprDbBtn = addButton("bbVyprDbBtn", QStringLiteral("Vyprázdni DB"), miVyprDb);
  // Gets no command here because its action, gmiVymaz, does not exist yet; buildPopupMenus()
  // connects the two.
  bbVymazOznBtn = addButton("bbVymazOznBtn", QStringLiteral("Vymaž označené skladby v mriežke"));
  bbEditBtn = addButton("bbEditBtn", QStringLiteral("Edituj údaje skladieb [ F2 ]"), miEditSkl);
  bbSearchBtn = addButton("bbSearchBtn", QStringLiteral("Vyhľadaj skladby [ F3 ]"), miVyhlSkl);
  separator();
  bbNetriedBtn = addButton("bbNetriedBtn", KeyText(kMainSection, "sNoSort"), miTriedNet);
  separator();
  // This hint has both parts: the tooltip shows the text before the bar, and the status bar shows
  // the longer one after it.
  bbKontrCdBtn = addButton(
      "bbKontrCdBtn", QStringLiteral("Aktualizuj vložené CD [ F5 ]|Aktualizuj vložené CD po výmene [ F5 ]"),
      miAktCD);
  bbOnlyExistDisks =
      addButton("bbOnlyExistDisks",
                QStringLiteral(
                    "Iba existujúce disky  [ F9 ]|Zobrazené budú len skladby na existujúcich diskoch [ F9 ]"),
                miIbaExiDisky);
  separator();
  bbWinampBtn =
      addButton("bbWinampBtn",
                QStringLiteral("Prehrávaj Winamp-om [ F10 ]|stlačené - Winamp, uvolnené - interný prehrávač"),
                miHrajWamp);
  bbPlaylistBtn =
      addButton("bbPlaylistBtn", QStringLiteral("Playlist + prehrávač playlistu [ F11 ]"), miPlaylist);
  bbVolumeBtn = addButton("bbVolumeBtn", KeyText(kMainSection, "h9"));
  // Set by hand, as there is no action whose checkable state the button could follow.
  bbVolumeBtn->setCheckable(true);
  // The line break makes a tooltip of two lines; SetHint() turns "\r\n" into "\n" for it, while
  // the status tip keeps the text unchanged.
  bbPrevBtn = addButton("bbPrevBtn", QStringLiteral("predchádzajúca [ Click ]\r\nprvá [ Ctrl+Click ]"));
  bbPlayBtn = addButton("bbPlayBtn", QStringLiteral("hraj"), miHraj);
  bbPauseBtn = addButton("bbPauseBtn", QStringLiteral("pauza"), miPauza);
  bbStopBtn = addButton("bbStopBtn", QStringLiteral("zastav"), miZastav);
  bbNextBtn = addButton("bbNextBtn", QStringLiteral("nasledujúca [ Click ]\r\nposledná [ Ctrl+Click ]"));
  separator();
  bbExitBtn = addButton("bbExitBtn", QStringLiteral("Ukonči program"), miKoniec);
  // Takes the spare width at the right end, so the buttons stay together at the left.
  row->addStretch(1);
}

// Places the strip's controls by fixed coordinates instead of a layout. The height of 28 is the 20
// of the controls plus 4 above and 4 below, so a change of one number affects the others.
void TMainFrame::buildPositionStrip() {
  Panel4 = new QFrame(m_window->centralWidget());
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel4->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel4->setFixedHeight(28);
  Panel4->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

  SlideBar = new TTrackBarNew(Qt::Horizontal, Panel4);
  SlideBar->setObjectName(QStringLiteral("SlideBar"));
  // The x positions follow from each other: the slider covers 4 to 194, LabAktPoz 200 to 256 and
  // LabTotal 260 to 316, and LabTitul starts at 322. A wider control means moving all those to its
  // right.
  SlideBar->setGeometry(4, 4, 190, 20);
  SlideBar->setEnabled(false);
  SlideBar->setFocusPolicy(Qt::NoFocus);

  LabAktPoz = stripLabel(Panel4, "LabAktPoz", QStringLiteral("00:00"), KeyText(kMainSection, "h1"));
  LabTotal = stripLabel(Panel4, "LabTotal", QStringLiteral("00:00"), KeyText(kMainSection, "h2"));
  LabTitul = stripLabel(Panel4, "LabTitul", QString(), KeyText(kMainSection, "h3"));
  for (QLabel* label : {LabAktPoz, LabTotal}) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
  }
  LabAktPoz->setGeometry(200, 4, 56, 20);
  LabTotal->setGeometry(260, 4, 56, 20);
  LabTitul->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  LabTitul->setIndent(4);
  // A widget's font cannot be changed in place: a copy is altered and then set back.
  QFont bold = LabTitul->font();
  bold.setBold(true);
  LabTitul->setFont(bold);
  // The width of 100 is only a start; TMainForm::FormResize() stretches the label to 10 pixels
  // before the end of the panel.
  LabTitul->setGeometry(322, 4, 100, 20);
  // Sends the panel's resize events through the window's eventFilter(), where TMainForm fits
  // LabTitul to the new width.
  Panel4->installEventFilter(m_window);
}

void TMainFrame::buildBrowser() {
  Splitter1 = new QSplitter(Qt::Horizontal, m_window->centralWidget());
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  // Keeps either side from being dragged down to nothing, where the user might not find it again.
  Splitter1->setChildrenCollapsible(false);

  Tree = new QTreeWidget(Splitter1);
  Tree->setObjectName(QStringLiteral("Tree"));
  Tree->setHeaderHidden(true);
  Tree->setColumnCount(1);
  Tree->setIconSize(QSize(16, 16));
  // No click or key opens an editor; a node's text can be edited only when code starts it.
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Makes a right click emit customContextMenuRequested(), which buildPopupMenus() connects to
  // TreePM.
  Tree->setContextMenuPolicy(Qt::CustomContextMenu);
  // The column grows with the widest name shown, so long names scroll sideways.
  Tree->header()->setStretchLastSection(false);
  Tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // The hint starts with the bar, so its short part is empty: the tree gets no tooltip and the
  // text appears in the status bar only.
  SetHint(Tree, QStringLiteral("|Strom => filter skladieb v databázach"));

  DBGridEh = new QTableView(Splitter1);
  DBGridEh->setObjectName(QStringLiteral("DBGridEh"));
  DBGridEh->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGridEh->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGridEh->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGridEh->setShowGrid(true);
  DBGridEh->setContextMenuPolicy(Qt::CustomContextMenu);
  // After the user moves a column, its place on screen differs from its index in the model. Code
  // that handles columns has to keep the logical and the visual index apart.
  DBGridEh->horizontalHeader()->setSectionsMovable(true);
  DBGridEh->horizontalHeader()->setSectionsClickable(true);
  DBGridEh->horizontalHeader()->setHighlightSections(false);
  // The row height is taken from the font once, here; a font set later does not change it.
  DBGridEh->verticalHeader()->setDefaultSectionSize(DBGridEh->fontMetrics().height() + 4);
  SetHint(DBGridEh, QStringLiteral("|Kliknutie na hlavičku stĺpca => triedenie vzostupné/zostupné"));

  // The grid's design columns, until the song list brings its own model: the field of
  // each column is in the title's Qt::UserRole.
  const QList<GridDesignColumn>& columns = GridDesignColumns();
  // A model with headers but no rows. The grid is its parent because setModel() does not take
  // ownership, so the model also outlives its replacement by another one.
  auto* design = new QStandardItemModel(0, int(columns.size()), DBGridEh);
  design->setObjectName(QStringLiteral("DesignColumns"));
  for (int i = 0; i < columns.size(); ++i) {
    design->setHeaderData(i, Qt::Horizontal, columns[i].title);
    design->setHeaderData(i, Qt::Horizontal, columns[i].field, Qt::UserRole);
  }
  // The model has to be set before the widths, since the header has no sections to resize until it
  // knows the columns.
  DBGridEh->setModel(design);
  for (int i = 0; i < columns.size(); ++i)
    DBGridEh->setColumnWidth(i, ScaledColumnWidth(*DBGridEh, columns[i], columns[i].width));

  // Both views are children of the splitter already; adding them again fixes the order, with the
  // tree as index 0 and the grid as index 1 for the calls below.
  Splitter1->addWidget(Tree);
  Splitter1->addWidget(DBGridEh);
  // Factor 0 for the tree and 1 for the grid: when the window grows, the grid takes the added
  // width.
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  // The sizes act as proportions: when they do not add up to the splitter's width, Qt distributes
  // the difference according to them.
  Splitter1->setSizes({185, 600});

  Panel2 = new QFrame(m_window->centralWidget());
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(22);
  Panel2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  Bevel7 = new QFrame(Panel2);
  Bevel7->setObjectName(QStringLiteral("Bevel7"));
  Bevel7->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Bevel7 fills the height of Panel2, 2 + 18 + 2 = 22. Its width is set again by
  // TMainForm::FormResize().
  Bevel7->setGeometry(2, 2, 100, 18);
  // A sibling of Bevel7, not its child. It is created later and therefore drawn over it, so the
  // path appears inside the sunken frame.
  LabDiskPath = new QLabel(Panel2);
  LabDiskPath->setObjectName(QStringLiteral("LabDiskPath"));
  LabDiskPath->setTextFormat(Qt::PlainText);
  LabDiskPath->setGeometry(8, 3, 100, 16);
  SetHint(LabDiskPath, KeyText(kMainSection, "h6"));
  // As with Panel4, the window has to see this panel's resizes to fit Bevel7 and LabDiskPath.
  Panel2->installEventFilter(m_window);
}

// Builds both pop-up menus and connects them to their views. Several keys repeat those of the menu
// bar: F8 is on miVymazPl, tmiVymazPl and gmiVymazPl, and F2 on miEditSkl and gmiEdit. A key
// changed in one place has to be changed in the others as well.
void TMainFrame::buildPopupMenus() {
  TreePM = new QMenu(m_window);
  TreePM->setObjectName(QStringLiteral("TreePM"));
  tmiInterpreti =
      addItem(TreePM, "tmiInterpreti", QStringLiteral("Interpreti"), QKeySequence(Qt::CTRL | Qt::Key_1));
  tmiAlbumy = addItem(TreePM, "tmiAlbumy", QStringLiteral("Albumy"), QKeySequence(Qt::CTRL | Qt::Key_2));
  tmiMP3disky =
      addItem(TreePM, "tmiMP3disky", QStringLiteral("MP3 disky"), QKeySequence(Qt::CTRL | Qt::Key_3));
  tmiAdresare =
      addItem(TreePM, "tmiAdresare", QStringLiteral("Adresáre"), QKeySequence(Qt::CTRL | Qt::Key_4));
  tmiNovyInt = addItem(TreePM, "tmiNovyInt", DefaultText("tmiNovyInt"));
  tmiNovyAlb = addItem(TreePM, "tmiNovyAlb", DefaultText("tmiNovyAlb"));
  TreePM->addSeparator();
  tmiFormTextMenu = TreePM->addMenu(KeyText(kMainSection, "tm6"));
  tmiFormTextMenu->setObjectName(QStringLiteral("tmiFormTextMenu"));
  // The item that opens the submenu is made by Qt, not by addItem(), so it starts enabled and
  // needs its object name set separately.
  tmiFormText = tmiFormTextMenu->menuAction();
  tmiFormText->setObjectName(QStringLiteral("tmiFormText"));
  fmiFormTextu1 = addItem(tmiFormTextMenu, "fmiFormTextu1", DefaultText("fmiFormTextu1"));
  fmiFormTextu2 = addItem(tmiFormTextMenu, "fmiFormTextu2", DefaultText("fmiFormTextu2"));
  fmiFormTextu3 = addItem(tmiFormTextMenu, "fmiFormTextu3", DefaultText("fmiFormTextu3"));
  fmiFormTextu4 = addItem(tmiFormTextMenu, "fmiFormTextu4", DefaultText("fmiFormTextu4"));
  tmiPremenuj = addItem(TreePM, "tmiPremenuj", DefaultText("tmiPremenuj"));
  tmiVymaz = addItem(TreePM, "tmiVymaz", DefaultText("tmiVymaz"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  tmiObnovVetvu =
      addItem(TreePM, "tmiObnovVetvu", DefaultText("tmiObnovVetvu"), QKeySequence(Qt::CTRL | Qt::Key_F5));
  TreePM->addSeparator();
  tmiHrajSkl = addItem(TreePM, "tmiHrajSkl", DefaultText("tmiHrajSkl"), QKeySequence(Qt::Key_F6));
  tmiPridDoPl = addItem(TreePM, "tmiPridDoPl", DefaultText("tmiPridDoPl"), QKeySequence(Qt::Key_F7));
  // The caption is copied once from the menu bar's item; a later change of that item's text does
  // not reach this one.
  tmiVymazPl = addItem(TreePM, "tmiVymazPl", miVymazPl->text(), QKeySequence(Qt::Key_F8));
  TreePM->addSeparator();
  tmnKopNaDisk = addItem(TreePM, "tmnKopNaDisk", QStringLiteral("Kopíruj na disk"));
  tmiAktDisk = addItem(TreePM, "tmiAktDisk", DefaultText("tmiAktDisk"));

  GridPM = new QMenu(m_window);
  GridPM->setObjectName(QStringLiteral("GridPM"));
  gmiHrajSkl = addItem(GridPM, "gmiHrajSkl", DefaultText("gmiHrajSkl"), QKeySequence(Qt::Key_F6));
  // Takes its caption from the tree's item, so TreePM has to be filled before GridPM.
  gmiPridDoPl = addItem(GridPM, "gmiPridDoPl", tmiPridDoPl->text(), QKeySequence(Qt::Key_F7));
  gmiVymazPl = addItem(GridPM, "gmiVymazPl", miVymazPl->text(), QKeySequence(Qt::Key_F8));
  GridPM->addSeparator();
  gmiVymaz = addItem(GridPM, "gmiVymaz", DefaultText("gmiVymaz"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  gmiVsetko = addItem(GridPM, "gmiVsetko", DefaultText("gmiVsetko"), QKeySequence(Qt::CTRL | Qt::Key_A));
  gmiEdit = addItem(GridPM, "gmiEdit", miEditSkl->text(), QKeySequence(Qt::Key_F2));

  // bbVymazOznBtn stands for the grid's "Vymaž označené skladby".
  QObject::connect(bbVymazOznBtn, &QToolButton::clicked, gmiVymaz, &QAction::trigger);
  // Only the enabled state is copied, as neither the button nor its action is checkable.
  auto follow = [this] { bbVymazOznBtn->setEnabled(gmiVymaz->isEnabled()); };
  QObject::connect(gmiVymaz, &QAction::changed, bbVymazOznBtn, follow);
  follow();

  // For a scrolling view the position is relative to the viewport, so it is the viewport that maps
  // it to the screen. popup() returns at once, without waiting for a choice.
  QObject::connect(Tree, &QWidget::customContextMenuRequested, m_window,
                   [this](const QPoint& pos) { TreePM->popup(Tree->viewport()->mapToGlobal(pos)); });
  // The difference matters more here: mapping from the grid itself would put the menu too high by
  // the height of the column header.
  QObject::connect(DBGridEh, &QWidget::customContextMenuRequested, m_window,
                   [this](const QPoint& pos) { GridPM->popup(DBGridEh->viewport()->mapToGlobal(pos)); });
  PopupMenuKeys::attach(Tree, TreePM);
  PopupMenuKeys::attach(DBGridEh, GridPM);
}
