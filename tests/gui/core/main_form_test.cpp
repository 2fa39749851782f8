/*
 * Builds the real main form on a temporary folder and checks its menus, toolbar, layout, hints,
 * start-up, closing and keyboard dispatch. FrameTest stops after the constructor, where the
 * actions exist but run nothing, so a test can enable one and count its triggers alone.
 * MainFormTest also calls CreateOtherWindows, which adds the other windows and wires the commands.
 * Expected menus, captions and sizes are written out as tables, and controls are looked up by
 * object name, so renaming a control breaks these tests.
 */
#include "gui/main/main_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalSpy>
#include <QSlider>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include "core/catalogue.h"
#include "gui/browse/browse_controller.h"
#include "gui/copy/ciel_adr_form.h"
#include "gui/core/new_db_form.h"
#include "gui/core/status_bar.h"
#include "gui/playback/playlist_form.h"
#include "gui/settings/help_form.h"
#include "gui/settings/language_controller.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

// The frame as it is before any part wires its commands: keys and clicks reach the
// actions without running a command.
class FrameTest : public ::testing::Test {
 protected:
  // The form takes its paths from folder and its dialogs from the scripted ones, so both are
  // declared above it: they exist before it and outlive it.
  FrameTest() : form(folder.programPaths(), &dialogs) {}

  template <typename T>
  T* find(const char* name) {
    // Searches all descendants of the form by object name. A miss is reported but does not stop
    // the test, and the caller then gets null.
    T* found = form.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // Shortcuts work in the active window, so key tests need more than a visible form and wait until
  // the window system has activated it.
  void showActive() {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  TempDataFolder folder;
  ScriptedDialogs dialogs;
  TMainForm form;
};

// The whole program as the entry makes it: the other windows exist, the commands are
// wired.
class MainFormTest : public FrameTest {
 protected:
  MainFormTest() { form.CreateOtherWindows(); }
};

// One expected menu entry. The caption is UTF-8 and has to be read with fromUtf8; the name and the
// shortcut are plain Latin text. An empty shortcut stands for an action without a key.
struct Item {
  const char* name;
  const char* caption;
  const char* shortcut;
};

// One expected top menu with its entries in order, separators left out.
struct MenuCase {
  const char* name;
  const char* title;
  std::vector<Item> items;
};

// Names of a menu's items in order, "-" for a separator.
QStringList itemNames(const QMenu* menu) {
  QStringList names;
  for (QAction* action : menu->actions())
    names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
  return names;
}

TEST_F(MainFormTest, MenusHoldEveryCommandWithItsCaptionAndShortcut) {
  const std::vector<MenuCase> menus = {
      {"MSubory",
       "&Súbory",
       {{"miNacSkl", "&Načítaj skladby", "Ctrl+F2"},
        {"miPrehlAdr", "&Prehľadaj adresár", "Ctrl+F3"},
        {"miVypisSkl", "&Vegeneruj výpis skladieb", "F4"},
        {"miAktCD", "&Aktualizuj vložené CD", "F5"},
        {"miNovaDB", "Nová &databáza", ""},
        {"miPrekonvertujDB", "Prekonver&tuj DB z v1.x", ""},
        {"miNacitajDBv2", "Načítaj data&bázu z v2.x", ""},
        {"miKoniec", "&Koniec", ""}}},
      {"MDatabaza",
       "&Datábaza",
       {{"miEditSkl", "&Editovanie...", "F2"},
        {"miVyhlSkl", "&Vyhľadávanie ( filter ) ...", "F3"},
        {"miVyprDb", "V&yprázdni databázu", ""},
        {"miAktDisk", "&Aktualizuj disk", ""},
        {"miDuplSkl", "Skladby uložené viac&krát", ""},
        {"miDuplSub", "&Rovnaké súbory (veľkosť a dĺžka)", ""}}},
      {"MTriedenie",
       "&Triedenie",
       {{"miTriedSto", "&Stopa", ""},
        {"miTriedInt", "&Interpret", ""},
        {"miTriedSkl", "S&kladba", ""},
        {"miTriedAlb", "Al&bum", ""},
        {"miTriedCas", "Č&as", ""},
        {"miTriedNet", "&Netriediť", ""}}},
      {"MPrehravanie",
       "&Prehrávanie",
       {{"miPlaylist", "&Zobraz prehrávač playlistu", "F11"},
        {"miOdoPlDoWamp", "&Odovzdaj playlist do Winamp-u", "F12"},
        {"miVymazPl", "&Vymaž playlist", "F8"},
        {"miPrva", "P&rvá", ""},
        {"miPredch", "Pre&dchádzajúca", ""},
        {"miHraj", "&Hraj", ""},
        {"miPauza", "P&auza", ""},
        {"miZastav", "Za&stav", ""},
        {"miNasl", "&Nasledujúca", ""},
        {"miPosl", "&Posledná", ""}}},
      {"MNastavenia",
       "&Nastavenia",
       {{"miPredvolby", "&Predvoľby...", ""},
        {"miCasUbehnuty", "Čas &ubehnutý", ""},
        {"miCasZostvajuci", "Čas &zostávajúci", ""},
        {"miNeopPlist", "&Neopakuj playlist", ""},
        {"miOpakSkl", "&Opakuj jednu skladbu", ""},
        {"miOpakPlist", "Opakuj p&laylist", ""},
        {"miCislaPlist", "&V playliste zobraz čísla", ""},
        {"miIbaExiDisky", "&Iba existujúce disky", "F9"},
        {"miHrajWamp", "Prehrávaj &Winamp-om", "F10"}}},
      {"MInformacie", "Nápo&veda", {{"miNapoveda", "&Obsah", "F1"}, {"miAbout", "O &programe...", ""}}},
  };
  const QList<QAction*> bar = form.menuBar()->actions();
  // Must stop the test on a mismatch, because the loop below indexes bar by the table's count.
  ASSERT_EQ(bar.size(), int(menus.size()));
  for (size_t m = 0; m < menus.size(); ++m) {
    const MenuCase& expected = menus[m];
    QMenu* menu = bar[int(m)]->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QLatin1String(expected.name));
    EXPECT_EQ(menu->title(), QString::fromUtf8(expected.title));
    QStringList names = itemNames(menu);
    // Separators are dropped before comparing, so their places are not checked here, unlike in the
    // test of the pop-up menus.
    names.removeAll(QStringLiteral("-"));
    QStringList expectedNames;
    for (const Item& item : expected.items) expectedNames << QLatin1String(item.name);
    EXPECT_EQ(names, expectedNames) << expected.name;
    for (const Item& item : expected.items) {
      auto* action = form.findChild<QAction*>(QLatin1String(item.name));
      ASSERT_NE(action, nullptr) << item.name;
      EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
      // toString() gives the portable form, such as Ctrl+F2, whatever the language of the system;
      // an action without a key gives an empty string.
      EXPECT_EQ(action->shortcut().toString(), QLatin1String(item.shortcut)) << item.name;
    }
  }
}

TEST_F(MainFormTest, RadioGroupsAndCheckItemsStartAsDesigned) {
  // Exclusive means that checking one action unchecks the others of its group. In both groups the
  // first action is the one that starts checked.
  EXPECT_TRUE(control<QActionGroup>(form, "CasGroup")->isExclusive());
  EXPECT_EQ(
      control<QActionGroup>(form, "CasGroup")->actions(),
      (QList<QAction*>{control<QAction>(form, "miCasUbehnuty"), control<QAction>(form, "miCasZostvajuci")}));
  EXPECT_TRUE(control<QAction>(form, "miCasUbehnuty")->isChecked());
  EXPECT_EQ(control<QActionGroup>(form, "OpakGroup")->actions(),
            (QList<QAction*>{control<QAction>(form, "miNeopPlist"), control<QAction>(form, "miOpakSkl"),
                             control<QAction>(form, "miOpakPlist")}));
  EXPECT_TRUE(control<QAction>(form, "miNeopPlist")->isChecked());
  for (QAction* check : {control<QAction>(form, "miCislaPlist"), control<QAction>(form, "miIbaExiDisky"),
                         control<QAction>(form, "miHrajWamp")}) {
    EXPECT_TRUE(check->isCheckable()) << check->objectName().toStdString();
    EXPECT_FALSE(check->isChecked()) << check->objectName().toStdString();
  }
}

TEST_F(MainFormTest, PopupMenusHoldTheirItems) {
  // Joined into one string with the dashes left in, so both the order and the places of the
  // separators are compared.
  EXPECT_EQ(
      itemNames(control<QMenu>(form, "TreePM")).join(QLatin1Char(' ')),
      QStringLiteral("tmiInterpreti tmiAlbumy tmiMP3disky tmiAdresare tmiNovyInt tmiNovyAlb - tmiFormText "
                     "tmiPremenuj tmiVymaz tmiObnovVetvu - tmiHrajSkl tmiPridDoPl tmiVymazPl - tmnKopNaDisk "
                     "tmiAktDisk"));
  EXPECT_EQ(itemNames(control<QMenu>(form, "tmiFormTextMenu")).join(QLatin1Char(' ')),
            QStringLiteral("fmiFormTextu1 fmiFormTextu2 fmiFormTextu3 fmiFormTextu4"));
  EXPECT_EQ(itemNames(control<QMenu>(form, "GridPM")).join(QLatin1Char(' ')),
            QStringLiteral("gmiHrajSkl gmiPridDoPl gmiVymazPl - gmiVymaz gmiVsetko gmiEdit"));
  // F6, F7, F8 and Ctrl+Del stand in both pop-up menus, and F2 and F8 are in the main menu as
  // well. ShortcutDispatchTest checks which action gets such a shared key.
  const std::vector<Item> items = {
      {"tmiInterpreti", "Interpreti", "Ctrl+1"},  {"tmiAlbumy", "Albumy", "Ctrl+2"},
      {"tmiMP3disky", "MP3 disky", "Ctrl+3"},     {"tmiAdresare", "Adresáre", "Ctrl+4"},
      {"tmiNovyInt", "Nový interpret", ""},       {"tmiNovyAlb", "Nový album", ""},
      {"tmiFormText", "Formátuj text", ""},       {"fmiFormTextu1", "Formát textu", ""},
      {"fmiFormTextu2", "Formát Textu", ""},      {"fmiFormTextu3", "formát textu", ""},
      {"fmiFormTextu4", "FORMÁT TEXTU", ""},      {"tmiPremenuj", "Premenuj", ""},
      {"tmiVymaz", "Vymaž označené", "Ctrl+Del"}, {"tmiObnovVetvu", "Obnov vetvu stromu", "Ctrl+F5"},
      {"tmiHrajSkl", "Hraj skladby", "F6"},       {"tmiPridDoPl", "Pridaj do playlistu", "F7"},
      {"tmiVymazPl", "&Vymaž playlist", "F8"},    {"tmnKopNaDisk", "Kopíruj na disk", ""},
      {"gmiHrajSkl", "Hraj skladbu", "F6"},       {"gmiPridDoPl", "Pridaj do playlistu", "F7"},
      {"gmiVymazPl", "&Vymaž playlist", "F8"},    {"gmiVymaz", "Vymaž označené skladby", "Ctrl+Del"},
      {"gmiVsetko", "Označ všetko", "Ctrl+A"},    {"gmiEdit", "&Editovanie...", "F2"},
  };
  for (const Item& item : items) {
    auto* action = form.findChild<QAction*>(QLatin1String(item.name));
    ASSERT_NE(action, nullptr) << item.name;
    EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
    EXPECT_EQ(action->shortcut().toString(), QLatin1String(item.shortcut)) << item.name;
  }
}

TEST_F(MainFormTest, ToolbarHoldsItsButtonsInOrderWithSeparators) {
  QStringList order;
  QLayout* row = control<QFrame>(form, "Panel1")->layout();
  // Walks the layout and not the list of children, because the layout gives the order on screen.
  // Items without a widget, such as spacers, are passed over; a widget that is not a tool button
  // counts as a separator.
  for (int i = 0; i < row->count(); ++i) {
    QWidget* widget = row->itemAt(i)->widget();
    if (!widget) continue;
    order << (qobject_cast<QToolButton*>(widget) ? widget->objectName() : QStringLiteral("|"));
  }
  EXPECT_EQ(
      order.join(QLatin1Char(' ')),
      QStringLiteral("bbOpenMp3Btn bbPrehlAdrBtn bbVypisBtn bbNewBbBtn | bbVyprDbBtn bbVymazOznBtn bbEditBtn "
                     "bbSearchBtn | bbNetriedBtn | bbKontrCdBtn bbOnlyExistDisks | bbWinampBtn bbPlaylistBtn "
                     "bbVolumeBtn bbPrevBtn bbPlayBtn bbPauseBtn bbStopBtn bbNextBtn | bbExitBtn"));
  for (const QString& name : order) {
    if (name == QLatin1String("|")) continue;
    auto* button = form.findChild<QToolButton*>(name);
    EXPECT_TRUE(button->autoRaise()) << name.toStdString();
    EXPECT_FALSE(button->icon().isNull()) << name.toStdString();
    // A button that took the focus on a click would pull it away from the tree or the grid, and
    // the shared keys act on the focused widget.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name.toStdString();
  }
  EXPECT_TRUE(find<QToolButton>("bbOnlyExistDisks")->isCheckable());
  EXPECT_TRUE(find<QToolButton>("bbWinampBtn")->isCheckable());
}

TEST_F(MainFormTest, ToolbarButtonsCarryTheirHints) {
  struct HintCase {
    const char* button;
    const char* tooltip;
  };
  // A tooltip holds only the short part of a hint; the longer part goes to the status bar, as
  // HintsLongPartGoesToPanelSix shows for bbKontrCdBtn.
  const HintCase cases[] = {
      {"bbOpenMp3Btn", "Vlož mp3 súbory do DB [ Ctrl+F2 ]"},
      {"bbPrehlAdrBtn", "Vyhľadaj mp3 súbory vo zvolenom adresári/disku [ Ctrl+F3 ]"},
      {"bbVypisBtn", "Vygeneruj výpis skladieb [ F4 ]"},
      {"bbNewBbBtn", "Vytvor novú DB"},
      {"bbVyprDbBtn", "Vyprázdni DB"},
      {"bbVymazOznBtn", "Vymaž označené skladby v mriežke"},
      {"bbEditBtn", "Edituj údaje skladieb [ F2 ]"},
      {"bbSearchBtn", "Vyhľadaj skladby [ F3 ]"},
      {"bbNetriedBtn", "Skladby netriediť"},
      {"bbKontrCdBtn", "Aktualizuj vložené CD [ F5 ]"},
      {"bbOnlyExistDisks", "Iba existujúce disky  [ F9 ]"},
      {"bbWinampBtn", "Prehrávaj Winamp-om [ F10 ]"},
      {"bbPlaylistBtn", "Playlist + prehrávač playlistu [ F11 ]"},
      {"bbVolumeBtn", "Hlasitosť"},
      {"bbPrevBtn", "predchádzajúca [ Click ]\nprvá [ Ctrl+Click ]"},
      {"bbPlayBtn", "hraj"},
      {"bbPauseBtn", "pauza"},
      {"bbStopBtn", "zastav"},
      {"bbNextBtn", "nasledujúca [ Click ]\nposledná [ Ctrl+Click ]"},
      {"bbExitBtn", "Ukonči program"},
  };
  for (const HintCase& c : cases)
    EXPECT_EQ(find<QToolButton>(c.button)->toolTip(), QString::fromUtf8(c.tooltip)) << c.button;
}

// Each part enables the commands it wires; the frame alone offers none of them.
TEST_F(FrameTest, CommandsStartDisabledUntilTheirPartWiresThem) {
  // Collects the names of what is enabled at the time of the call. Separators, entries that open a
  // submenu and unnamed actions are not commands and are left out.
  auto enabledCommands = [this] {
    QStringList enabled;
    for (QAction* action : form.findChildren<QAction*>()) {
      if (action->isSeparator() || action->menu() || action->objectName().isEmpty()) continue;
      if (action->isEnabled()) enabled << action->objectName();
    }
    for (QToolButton* button : control<QFrame>(form, "Panel1")->findChildren<QToolButton*>())
      if (button->isEnabled()) enabled << button->objectName();
    return enabled;
  };
  EXPECT_EQ(enabledCommands(), QStringList());
  // The same form is looked at before and after the wiring, so the change can only come from this
  // call.
  form.CreateOtherWindows();
  EXPECT_TRUE(enabledCommands().contains(QStringLiteral("miKoniec")));
  EXPECT_TRUE(enabledCommands().contains(QStringLiteral("bbExitBtn")));
}

TEST_F(FrameTest, ToolbarButtonFollowsAndRunsItsMenuCommand) {
  // The spy sits on the menu action while the click goes to the button. A count of 1 shows that
  // the button runs the action, and that keeping the two checked states in step does not trigger
  // it a second time.
  QSignalSpy triggered(control<QAction>(form, "miIbaExiDisky"), &QAction::triggered);
  control<QAction>(form, "miIbaExiDisky")->setEnabled(true);
  EXPECT_TRUE(control<QToolButton>(form, "bbOnlyExistDisks")->isEnabled());
  QTest::mouseClick(control<QToolButton>(form, "bbOnlyExistDisks"), Qt::LeftButton);
  EXPECT_EQ(triggered.count(), 1);
  EXPECT_TRUE(control<QAction>(form, "miIbaExiDisky")->isChecked());
  EXPECT_TRUE(control<QToolButton>(form, "bbOnlyExistDisks")->isChecked());
  // The other direction: a change made on the action must reach the button too.
  control<QAction>(form, "miIbaExiDisky")->setChecked(false);
  EXPECT_FALSE(control<QToolButton>(form, "bbOnlyExistDisks")->isChecked());
  control<QAction>(form, "miIbaExiDisky")->setEnabled(false);
  EXPECT_FALSE(control<QToolButton>(form, "bbOnlyExistDisks")->isEnabled());
}

TEST_F(MainFormTest, FrameHoldsItsControlsTopToBottom) {
  for (const char* name : {"Panel1", "Panel4", "Splitter1", "Panel2", "SBar"})
    ASSERT_NE(find<QWidget>(name), nullptr);
  // Showing the form makes the layout place its controls; the comparisons of positions below
  // depend on that.
  form.show();
  const int panel1 = control<QFrame>(form, "Panel1")->geometry().top();
  EXPECT_LT(panel1, control<QFrame>(form, "Panel4")->geometry().top());
  EXPECT_LT(control<QFrame>(form, "Panel4")->geometry().top(),
            control<QSplitter>(form, "Splitter1")->geometry().top());
  EXPECT_LT(control<QSplitter>(form, "Splitter1")->geometry().top(),
            control<QFrame>(form, "Panel2")->geometry().top());
  EXPECT_LT(control<QFrame>(form, "Panel2")->geometry().top(),
            control<TStatusBar>(form, "SBar")->geometry().top());
  EXPECT_EQ(control<QSplitter>(form, "Splitter1")->widget(0), find<QTreeWidget>("Tree"));
  EXPECT_EQ(control<QSplitter>(form, "Splitter1")->widget(1), find<QTableView>("DBGridEh"));
  for (const char* name : {"SlideBar", "LabAktPoz", "LabTotal", "LabTitul"})
    EXPECT_EQ(find<QWidget>(name)->parentWidget(), control<QFrame>(form, "Panel4")) << name;
  EXPECT_EQ(find<QWidget>("Bevel7")->parentWidget(), control<QFrame>(form, "Panel2"));
  EXPECT_EQ(find<QWidget>("LabDiskPath")->parentWidget(), control<QFrame>(form, "Panel2"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Sonarch"));
  EXPECT_EQ(control<QSlider>(form, "VolumeBar")->maximum(), 65535);
  // This means something only after show(): a child of a hidden form reports false whatever its
  // own state.
  EXPECT_FALSE(control<QFrame>(form, "VolPanel")->isVisible());
}

TEST_F(FrameTest, GridShowsItsDesignColumns) {
  // No database is open here, yet the model must already supply five headers, with the title in
  // the display role and the field name in UserRole.
  const QAbstractItemModel* model = control<QTableView>(form, "DBGridEh")->model();
  ASSERT_NE(model, nullptr);
  const QStringList titles = {QStringLiteral("stopa"), QStringLiteral("Skladba"), QStringLiteral("Interpret"),
                              QStringLiteral("Album"), QStringLiteral("čas")};
  const QStringList fields = {QStringLiteral("track"), QStringLiteral("skladba"), QStringLiteral("interpret"),
                              QStringLiteral("album"), QStringLiteral("time")};
  const int designWidths[] = {32, 100, 116, 89, 35};  // grown with the font (grid_widths.h)
  ASSERT_EQ(model->columnCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(model->headerData(i, Qt::Horizontal).toString(), titles[i]);
    EXPECT_EQ(model->headerData(i, Qt::Horizontal, Qt::UserRole).toString(), fields[i]);
    EXPECT_GE(control<QTableView>(form, "DBGridEh")->columnWidth(i), designWidths[i]);
  }
  EXPECT_EQ(control<QTableView>(form, "DBGridEh")->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(control<QTableView>(form, "DBGridEh")->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(MainFormTest, StatusBarHasSevenPanelsOfTheirWidths) {
  form.resize(800, 500);
  form.show();
  // Runs the pending events, so that the resize has reached the layout before the panels are
  // measured.
  QTest::qWait(0);
  // The six fixed widths add up to 60 + 10 + 60 + 90 + 90 + 10 = 320, and the seventh panel takes
  // the rest: a bar 800 wide leaves it 480.
  const int widths[] = {60, 10, 60, 90, 90, 10};
  int x = 0;
  for (int i = 0; i < 7; ++i) {
    auto* panel = control<TStatusBar>(form, "SBar")->findChild<QLabel*>(QStringLiteral("SBarPanel%1").arg(i));
    ASSERT_NE(panel, nullptr) << i;
    EXPECT_EQ(panel->x(), x) << i;
    // The condition also keeps the index inside widths, which has no entry for panel 6.
    const int expected = i < 6 ? widths[i] : control<TStatusBar>(form, "SBar")->width() - 320;
    EXPECT_EQ(panel->width(), expected) << i;
    // Running sum of the widths: each panel must begin where the one before it ended, and the last
    // must end at the edge of the bar.
    x += panel->width();
    EXPECT_EQ(panel->alignment() & Qt::AlignHorizontal_Mask, i <= 4 ? Qt::AlignHCenter : Qt::AlignLeft) << i;
    // Panels 1 and 5, both 10 wide, are bare gaps. Comparing the two conditions also demands a
    // frame on the other five.
    EXPECT_EQ(panel->frameShape() == QFrame::NoFrame, i == 1 || i == 5) << i;
  }
  EXPECT_EQ(x, control<TStatusBar>(form, "SBar")->width());
  control<TStatusBar>(form, "SBar")->setPanelText(3, QStringLiteral("01:02:05"));
  EXPECT_EQ(control<TStatusBar>(form, "SBar")->panelText(3), QStringLiteral("01:02:05"));
  EXPECT_EQ(control<TStatusBar>(form, "SBar")->panel(3)->text(), QStringLiteral("01:02:05"));
}

TEST_F(MainFormTest, WindowCannotBeMadeSmallerThan560By240) {
  EXPECT_EQ(form.minimumSize(), QSize(560, 240));
  form.show();
  // Asks for less than the minimum in both directions; the form must stop at 560 by 240.
  form.resize(300, 100);
  QTest::qWait(0);
  EXPECT_GE(form.width(), 560);
  EXPECT_GE(form.height(), 240);
}

TEST_F(MainFormTest, AfterAnyResizeTitleEndsTenPixelsBeforeTheStripEnd) {
  form.show();
  // Shrinks the form and then widens it, so a label that follows in one direction only is caught.
  // On a strip 900 wide the label's last column is 889, and 889 + 1 = 900 - 10.
  for (QSize size : {QSize(900, 600), QSize(560, 240), QSize(1200, 400)}) {
    form.resize(size);
    QTest::qWait(0);
    EXPECT_EQ(control<QLabel>(form, "LabTitul")->geometry().right() + 1,
              control<QFrame>(form, "Panel4")->width() - 10)
        << size.width();
    EXPECT_EQ(control<QFrame>(form, "Bevel7")->geometry().right() + 1,
              control<QFrame>(form, "Panel2")->width())
        << size.width();
  }
}

TEST_F(MainFormTest, HintsLongPartGoesToPanelSix) {
  struct HintCase {
    QWidget* widget;
    QString panel6;
    QString tooltip;
  };
  // The first hint has separate short and long parts. The tree fills the panel but has no tooltip,
  // and the other two show the same text in both places.
  const HintCase cases[] = {
      {control<QToolButton>(form, "bbKontrCdBtn"), QStringLiteral("Aktualizuj vložené CD po výmene [ F5 ]"),
       QStringLiteral("Aktualizuj vložené CD [ F5 ]")},
      {control<QToolButton>(form, "bbEditBtn"), QStringLiteral("Edituj údaje skladieb [ F2 ]"),
       QStringLiteral("Edituj údaje skladieb [ F2 ]")},
      {control<QTreeWidget>(form, "Tree"), QStringLiteral("Strom => filter skladieb v databázach"),
       QString()},
      {control<QLabel>(form, "LabTitul"), QStringLiteral("Interpret a názov skladby"),
       QStringLiteral("Interpret a názov skladby")},
  };
  for (const HintCase& c : cases) {
    // Other text goes in first, so a hint that never arrives cannot pass by finding matching text
    // already there.
    control<TStatusBar>(form, "SBar")->setPanelText(TStatusBar::kMessagePanel, QStringLiteral("old"));
    // An enter event made by hand stands in for the pointer. sendEvent returns after the event is
    // handled, so the panel can be read at once.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(c.widget, &enter);
    EXPECT_EQ(control<TStatusBar>(form, "SBar")->panelText(TStatusBar::kMessagePanel), c.panel6)
        << c.widget->objectName().toStdString();
    EXPECT_EQ(c.widget->toolTip(), c.tooltip) << c.widget->objectName().toStdString();
  }

  // A hint of another window reaches the main window's status bar too.
  auto* other = new QLabel;
  other->setStatusTip(QStringLiteral("short|from another window"));
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(other, &enter);
  EXPECT_EQ(control<TStatusBar>(form, "SBar")->panelText(TStatusBar::kMessagePanel),
            QStringLiteral("from another window"));
  delete other;

  // Only the first bar divides the text: a|b|c gives b|c, and a| gives an empty text and not the
  // short part.
  form.browse().ApplicationHint(QStringLiteral("a|b|c"));
  EXPECT_EQ(control<TStatusBar>(form, "SBar")->panelText(TStatusBar::kMessagePanel), QStringLiteral("b|c"));
  form.browse().ApplicationHint(QStringLiteral("a|"));
  EXPECT_EQ(control<TStatusBar>(form, "SBar")->panelText(TStatusBar::kMessagePanel), QString());
}

TEST_F(MainFormTest, ACommandsResultStaysReadableUntilTheNextCommand) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* bar = control<TStatusBar>(form, "SBar");
  auto* shown = control<QLabel>(form, "SBarPanel6");
  const QString result =
      QStringLiteral("Načítaných 1200 skladieb; 3 súbory sa nedali prečítať (prvý: E:\\Rock\\a.mp3)");
  bar->showResult(result);
  EXPECT_EQ(shown->text(), result);

  // A hint covers it while the pointer is on its control; then the result is back.
  form.browse().ApplicationHint(QStringLiteral("Strom => filter skladieb v databázach"));
  EXPECT_EQ(shown->text(), QStringLiteral("Strom => filter skladieb v databázach"));
  // An empty hint ends the covering; the bar must have kept the result apart from the text it
  // shows to be able to bring it back.
  form.browse().ApplicationHint(QString());
  EXPECT_EQ(shown->text(), result);

  // The whole text, however wide, is the panel's tooltip.
  const QPoint inPanel = shown->geometry().center();
  QHelpEvent tip(QEvent::ToolTip, inPanel, bar->mapToGlobal(inPanel));
  QApplication::sendEvent(bar, &tip);
  EXPECT_EQ(QToolTip::text(), result);
  // Qt shows one tooltip for the whole program, so it is put away before the test goes on.
  QToolTip::hideText();

  // Running a command must clear the stored result as well as the panel, or the next empty hint
  // would bring the old text back.
  control<QAction>(form, "miCasZostvajuci")->trigger();
  EXPECT_EQ(shown->text(), QString());
  EXPECT_EQ(bar->result(), QString());
}

TEST_F(MainFormTest, TheOtherTenWindowsExistHidden) {
  struct WindowCase {
    const char* name;
    const char* caption;
  };
  const WindowCase windows[] = {
      {"NewDbForm", ""},
      {"WaitForm", "Prosím čakaj"},
      {"SearchForm", "Vyhľadávanie ( filter ) ..."},
      {"EditForm", "Editovanie"},
      {"AdresarForm", "Prehľadávaný adresár"},
      {"SaveForm", "Nastavenia výpisu skladieb"},
      {"PlaylistForm", "Prehrávač playlistu"},
      {"SettingsForm", "Predvoľby"},
      {"WaitProgrForm", "Kopírovanie súborov"},
      {"cielAdrForm", "Cieľový adresár"},
  };
  // Shown first, so that a window that opens along with the main form would be noticed.
  form.show();
  QList<QWidget*> found;
  // topLevelWidgets() covers the whole application, so the main form and nameless windows are left
  // out before names are compared.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != &form && top->isWindow() && !top->objectName().isEmpty()) found << top;
  for (const WindowCase& w : windows) {
    QWidget* window = nullptr;
    for (QWidget* top : found)
      if (top->objectName() == QLatin1String(w.name)) window = top;
    ASSERT_NE(window, nullptr) << w.name;
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(w.caption)) << w.name;
    EXPECT_FALSE(window->isVisible()) << w.name;
  }
  // The pointers in windows() must lead to windows with these names; the first and the last of the
  // table are sampled.
  EXPECT_EQ(form.windows().NewDbForm->objectName(), QStringLiteral("NewDbForm"));
  EXPECT_EQ(form.windows().cielAdrForm->objectName(), QStringLiteral("cielAdrForm"));
}

TEST_F(MainFormTest, StartUpMakesTheDataFolderAndLoadsTheTreeImages) {
  TempDataFolder empty;
  // Only the path is wanted: with the folder removed, the form's constructor has to make it.
  QDir(empty.dataFolder()).removeRecursively();
  TMainForm second(empty.programPaths(), &dialogs);
  EXPECT_TRUE(QFileInfo(empty.dataFolder()).isDir());
  EXPECT_EQ(second.catalogue().DataFolder, empty.dataFolder());
  EXPECT_TRUE(second.catalogue().CurrentTable().isEmpty());

  // Must stop here on another count, since the loop and the index 6 below rely on 12 images.
  ASSERT_EQ(second.browse().treeImages().size(), 12);
  for (int i = 0; i < 12; ++i) {
    const QImage image = second.browse().treeImages()[i].pixmap(16, 16).toImage();
    EXPECT_EQ(image.size(), QSize(16, 16)) << i;
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "white is transparent, image " << i;
    // A fully transparent image would pass the corner check as well, so more than 8 of the 256
    // pixels must be opaque.
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
    EXPECT_GT(opaque, 8) << i;
  }
  EXPECT_NE(second.browse().treeImages()[0].pixmap(16, 16).toImage(),
            second.browse().treeImages()[6].pixmap(16, 16).toImage());
}

TEST_F(MainFormTest, StartUpBuildsTheDriveList) {
  TempDataFolder program;
  const QString disk = program.path(QStringLiteral("cd07"));
  QDir().mkpath(disk);
  // Has to be written before the form is made, because its constructor builds the drive list. The
  // hexadecimal field comes back in decimal: 0x1A2B3C4D is 439041101.
  program.writeFile(QStringLiteral("sonarch.ini"),
                    QStringLiteral("[Drives]\nE=%1;CD07;1A2B3C4D;cdrom\n").arg(disk).toUtf8());
  TMainForm second(program.programPaths(), &dialogs);
  EXPECT_TRUE(second.catalogue().DriveList.contains(QStringLiteral("439041101=E")))
      << second.catalogue().DriveList.join(QLatin1Char(' ')).toStdString();
  // The file does not mention C, yet the list must hold exactly one entry for it.
  EXPECT_EQ(second.catalogue().DriveList.filter(QRegularExpression(QStringLiteral("=C$"))).size(), 1);
  // E is the drive marked cdrom in the file, and it becomes the CD drive without being chosen.
  EXPECT_EQ(second.catalogue().CDDriveLetter(), QLatin1Char('E'));
}

TEST_F(MainFormTest, EveryWayOfClosingSavesAndEnds) {
  // Counts across all the rounds, one more for each close whatever started it. The form is a
  // member of the fixture, so closing must only hide it, and it can be shown again.
  QSignalSpy closing(&form, &TMainForm::closing);
  form.show();
  form.windows().PlaylistForm->show();
  QTest::mouseClick(control<QToolButton>(form, "bbExitBtn"), Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.windows().PlaylistForm->isVisible());
  EXPECT_EQ(closing.count(), 1);

  form.show();
  control<QAction>(form, "miKoniec")->trigger();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(closing.count(), 2);

  form.show();
  form.close();
  EXPECT_EQ(closing.count(), 3);

  // The help window and a help pop-up end with the main window; a second request (a
  // signal after the close box) saves nothing again.
  form.show();
  control<QAction>(form, "miNapoveda")->trigger();
  QWidget* help = form.languages().helpForm();
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(help->isVisible());
  // The right click brings up the help pop-up for the button, the second window expected next to
  // the help window.
  QTest::mouseClick(control<QToolButton>(form, "bbEditBtn"), Qt::RightButton);
  // Looks the windows up anew on each call, as the visible ones change between the checks.
  const auto shownWindows = [this] {
    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window != &form) shown << window->objectName();
    return shown;
  };
  EXPECT_EQ(shownWindows().size(), 2) << shownWindows().join(' ').toStdString();
  form.close();
  // The form is already hidden at this second call, so the count goes from 3 to 4 and not to 5.
  form.close();
  EXPECT_EQ(shownWindows(), QStringList());
  EXPECT_EQ(closing.count(), 4);
}

TEST_F(MainFormTest, SwitchingToOrFromTheProgramAsksForTheDatabaseList) {
  QSignalSpy refresh(&form, &TMainForm::applicationActivationChanged);
  form.show();
  EXPECT_EQ(refresh.count(), 1) << "the first show";
  // The starting state depends on where the test runs, so the list is built from it: the opposite
  // state, then back, then the same once more.
  const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
  const Qt::ApplicationState states[] = {active ? Qt::ApplicationInactive : Qt::ApplicationActive,
                                         active ? Qt::ApplicationActive : Qt::ApplicationInactive,
                                         active ? Qt::ApplicationActive : Qt::ApplicationInactive};
  // Emits Qt's own signal by hand, while the real application state stays as it was. One from the
  // first show and two switches make 3.
  for (Qt::ApplicationState state : states) emit qApp->applicationStateChanged(state);
  EXPECT_EQ(refresh.count(), 3) << "two switches; a repeated state is no switch";
}

// Shortcuts that the main menu shares with the pop-up menus act on the focused widget.
class ShortcutDispatchTest : public FrameTest {
 protected:
  // Qt takes a plain function pointer as its message handler, so this is static and writes to a
  // static list, which SetUp has to empty for each test.
  static void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) warnings << message;
  }
  void SetUp() override {
    warnings.clear();
    // The handler holds for the whole process, so the previous one is kept and put back in
    // TearDown. The form is already built at this point, so warnings from its construction are not
    // collected.
    previous = qInstallMessageHandler(collectWarnings);
  }
  void TearDown() override { qInstallMessageHandler(previous); }

  static inline QStringList warnings;
  QtMessageHandler previous = nullptr;
};

TEST_F(ShortcutDispatchTest, SharedKeysActOnTheFocusedWidget) {
  // One key with the actions that carry it; tree is null where the tree's menu has no action for
  // the key.
  struct KeyCase {
    QKeyCombination key;
    QAction* grid;
    QAction* tree;
    QAction* main;  // null: the key belongs to the pop-up menus only
  };
  const KeyCase cases[] = {
      {QKeyCombination(Qt::Key_F8), control<QAction>(form, "gmiVymazPl"),
       control<QAction>(form, "tmiVymazPl"), control<QAction>(form, "miVymazPl")},
      {QKeyCombination(Qt::Key_F2), control<QAction>(form, "gmiEdit"), nullptr,
       control<QAction>(form, "miEditSkl")},
      {QKeyCombination(Qt::Key_F6), control<QAction>(form, "gmiHrajSkl"),
       control<QAction>(form, "tmiHrajSkl"), nullptr},
      {QKeyCombination(Qt::Key_F7), control<QAction>(form, "gmiPridDoPl"),
       control<QAction>(form, "tmiPridDoPl"), nullptr},
      {QKeyCombination(Qt::ControlModifier, Qt::Key_Delete), control<QAction>(form, "gmiVymaz"),
       control<QAction>(form, "tmiVymaz"), nullptr},
  };
  showActive();
  QList<QShortcut*> shortcuts = form.findChildren<QShortcut*>();
  std::vector<std::unique_ptr<QSignalSpy>> ambiguous;
  // Qt emits activatedAmbiguously in place of activated when several shortcuts match the same key
  // press. These spies must stay at zero through all the cases.
  for (QShortcut* shortcut : shortcuts)
    ambiguous.push_back(std::make_unique<QSignalSpy>(shortcut, &QShortcut::activatedAmbiguously));

  for (const KeyCase& c : cases) {
    const QString key = QKeySequence(c.key).toString();
    QList<QAction*> actions;
    for (QAction* a : {c.grid, c.tree, c.main})
      if (a) {
        // The frame alone starts with its commands disabled, so the actions of this case are
        // switched on here and off again at the end of the round.
        a->setEnabled(true);
        actions << a;
      }
    QSignalSpy grid(c.grid, &QAction::triggered);
    std::unique_ptr<QSignalSpy> tree(c.tree ? new QSignalSpy(c.tree, &QAction::triggered) : nullptr);
    std::unique_ptr<QSignalSpy> main(c.main ? new QSignalSpy(c.main, &QAction::triggered) : nullptr);
    // Puts the three counts into one text, so a failure shows them together; -1 stands for an
    // action that the case does not have.
    auto counts = [&] {
      return QString::asprintf("grid %d tree %d main %d", int(grid.count()), tree ? int(tree->count()) : -1,
                               main ? int(main->count()) : -1)
          .toStdString();
    };

    control<QTableView>(form, "DBGridEh")->setFocus();
    // For F8 this must give grid 1 tree 0 main 0: the grid's action takes the key and the main
    // menu must not get it as well.
    QTest::keyClick(control<QTableView>(form, "DBGridEh"), c.key.key(), c.key.keyboardModifiers());
    EXPECT_EQ(counts(),
              QString::asprintf("grid 1 tree %d main %d", tree ? 0 : -1, main ? 0 : -1).toStdString())
        << key.toStdString();

    control<QTreeWidget>(form, "Tree")->setFocus();
    // The counts go on from the grid step, so F8 now gives grid 1 tree 1 main 0. F2 has no tree
    // action, so the key falls to the main menu: grid 1 tree -1 main 1.
    QTest::keyClick(control<QTreeWidget>(form, "Tree"), c.key.key(), c.key.keyboardModifiers());
    if (c.tree) {
      EXPECT_EQ(counts(), QString::asprintf("grid 1 tree 1 main %d", main ? 0 : -1).toStdString())
          << key.toStdString();
    } else {
      EXPECT_EQ(counts(), QString::asprintf("grid 1 tree -1 main %d", main ? 1 : -1).toStdString())
          << key.toStdString();
    }

    if (c.main) {
      // Takes the focus away from both widgets. For F2 the main action has already fired once in
      // the tree, hence the comparison with before and not with a fixed 1.
      form.setFocus();
      const int before = main->count();
      QTest::keyClick(&form, c.key.key(), c.key.keyboardModifiers());
      EXPECT_EQ(main->count(), before + 1) << key.toStdString();
      EXPECT_EQ(grid.count(), 1) << key.toStdString();
    }
    for (QAction* a : actions) a->setEnabled(false);
  }
  for (auto& spy : ambiguous) EXPECT_EQ(spy->count(), 0);
  // Without its first letter the word matches both Ambiguous and ambiguous, as filter() minds the
  // case by default.
  EXPECT_TRUE(warnings.filter(QStringLiteral("mbiguous")).isEmpty())
      << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ShortcutDispatchTest, PopupKeyUsesTheStatesTheMenuWouldShow) {
  showActive();
  // Only the main menu's action is switched on; gmiVymazPl keeps the disabled state it starts
  // with.
  control<QAction>(form, "miVymazPl")->setEnabled(true);
  QSignalSpy grid(control<QAction>(form, "gmiVymazPl"), &QAction::triggered);
  QSignalSpy main(control<QAction>(form, "miVymazPl"), &QAction::triggered);

  // Disabled in the grid's menu: the main menu's command takes the key.
  control<QTableView>(form, "DBGridEh")->setFocus();
  QTest::keyClick(control<QTableView>(form, "DBGridEh"), Qt::Key_F8);
  EXPECT_EQ(grid.count(), 0);
  EXPECT_EQ(main.count(), 1);

  // The menu's own state rule runs before the key is matched.
  QObject::connect(control<QMenu>(form, "GridPM"), &QMenu::aboutToShow, &form,
                   [this] { control<QAction>(form, "gmiVymazPl")->setEnabled(true); });
  // The test never opens the menu. The key handling itself has to emit aboutToShow, so that the
  // slot above enables the item before the key is matched; the main menu's count then stays at 1.
  QTest::keyClick(control<QTableView>(form, "DBGridEh"), Qt::Key_F8);
  EXPECT_EQ(grid.count(), 1);
  EXPECT_EQ(main.count(), 1);

  // A pop-up key whose item is disabled does nothing in the widget.
  control<QAction>(form, "gmiVsetko")->setEnabled(false);
  // Gives Ctrl+A something to act on: without rows the grid would have no selection whatever the
  // key did.
  auto* model = new QStandardItemModel(3, 2, control<QTableView>(form, "DBGridEh"));
  control<QTableView>(form, "DBGridEh")->setModel(model);
  QTest::keyClick(control<QTableView>(form, "DBGridEh"), Qt::Key_A, Qt::ControlModifier);
  // A table view selects everything on Ctrl+A by itself, so the disabled item must keep the key
  // from reaching it. setModel makes a new selection model, which is why it is fetched only now.
  EXPECT_FALSE(control<QTableView>(form, "DBGridEh")->selectionModel()->hasSelection());
  EXPECT_TRUE(warnings.filter(QStringLiteral("mbiguous")).isEmpty());
}

}  // namespace
