// The preferences dialog over the real main window: the priority slider's mouse rules,
// switching the language of every window, the outside player that cannot be found, the
// CD drive field, and the toolbar's looks; what the settings file keeps of them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "core/catalogue.h"
#include "gui/core/track_bar.h"
#include "gui/edit/edit_form.h"
#include "gui/listing/save_form.h"
#include "gui/main/main_form.h"
#include "gui/playback/player_controller.h"
#include "gui/playback/playlist_form.h"
#include "gui/settings/settings_form.h"
#include "playback/playback_controller.h"
#include "settings/settings.h"
#include "support/image_colours.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scoped_env.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

// Joined at compile time from the test data folder's path; SetUp copies the shipped language files
// from there.
const QString kShippedLang = QStringLiteral(SONARCH_TEST_DATA "/../../lang");
// Slovak, because SetUp starts the program with slovak.lng.
const QString kWinampMissing = QStringLiteral("Winamp nenájdený, nastaví sa interný prehrávač.");

// Each test begins with a running, visible program in Slovak. What a test changes through the
// dialog is checked on the live form first, then in the settings file after closeAndSave().
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"english.lng", "slovak.lng", "english.html", "slovak.html"}) {
      QFile file(kShippedLang + QLatin1Char('/') + QLatin1String(name));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
      folder.writeFile(QStringLiteral("lang/") + QLatin1String(name), file.readAll());
    }
    // The doubled backslash is C++ escaping; the file holds lang\slovak.lng, the form in which the
    // program stores the path.
    folder.writeFile(QStringLiteral("sonarch.ini"), "[Language]\nFileName=lang\\slovak.lng\n");
    form = std::make_unique<TMainForm>(folder.programPaths(), &dialogs);
    form->CreateOtherWindows();
    form->LoadSettings();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // A message during the start would spoil the tests that count dialogs, so SetUp stops here if
    // there was one.
    ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
  }

  // "Predvoľby..." as the user gives it; the dialog is modal but does not hold the test.
  TSettingsForm& openPreferences() {
    control<QAction>(*form, "miPredvolby")->trigger();
    TSettingsForm& dialog = *form->windows().SettingsForm;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    return dialog;
  }

  // After this call form is null, and references to its windows, the preferences dialog included,
  // must no longer be used; what is left to check is read through saved().
  void closeAndSave() {
    form->close();
    form.reset();
  }
  // Opens the file anew at each call, so it shows what is stored at that moment.
  Settings saved() const { return Settings(folder.path(QStringLiteral("sonarch.ini"))); }
  PlaybackController& player() { return form->players().player(); }

  TempDataFolder folder;
  ScriptedDialogs dialogs;
  // Declared after folder and dialogs, so it goes first when the fixture is destroyed; the form
  // uses both.
  std::unique_ptr<TMainForm> form;
};

// Builds the event by hand so that a move can carry any set of held buttons. button is the one
// that changed and held those still down, so a move has no button and a release of the left one
// has nothing held. sendEvent() delivers it before returning.
void sendMouse(QWidget* widget, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
  const QPointF at(x, widget->height() / 2);
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

TEST_F(PreferencesTest, TheSliderFollowsThePointerInsideItsMarginsAndItsReleaseSetsThePriority) {
  TSettingsForm& dialog = openPreferences();
  EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.PlayerTab);
  TTrackBarNew* slider = dialog.Slider;
  EXPECT_EQ(slider->value(), 3);  // Normal, as the settings gave it
  // The positions below belong to this width, so it is fixed and then checked once the layout has
  // been redone.
  slider->setFixedWidth(305);
  dialog.adjustSize();
  ASSERT_EQ(slider->width(), 305);

  // A press at x, from a thumb standing at 1: where the thumb goes (-1: it stays).
  const std::pair<int, int> presses[] = {{152, 3}, {5, -1},  {6, -1},   {7, 0},
                                         {100, 2}, {298, 6}, {299, -1}, {0, -1}};
  // At this width the presses from x = 7 to x = 298 move the thumb, to 0 at the left end and 6 at
  // the right. At 6 and 299, one pixel further out, it stays where it was.
  for (const auto& [x, position] : presses) {
    // The start value 1 is not the target of any press in the table, so a thumb that failed to
    // move cannot pass for one that did.
    slider->setValue(1);
    sendMouse(slider, QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(slider->value(), position < 0 ? 1 : position) << "x = " << x;
    sendMouse(slider, QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton);
  }

  // A drag moves the thumb only with the left button held; the priority waits for the
  // release, and then comes at once, before the dialog closes.
  slider->setValue(3);
  // The releases in the loop have their own effect on the priority, so a known value is set before
  // the drag is watched.
  player().MpegPlay().setPlayerPriority(TPlayPriority::Normal);
  sendMouse(slider, QEvent::MouseButtonPress, 152, Qt::LeftButton, Qt::LeftButton);
  // With just the right button held, moving to x = 40 must leave the thumb at 3.
  sendMouse(slider, QEvent::MouseMove, 40, Qt::NoButton, Qt::RightButton);
  EXPECT_EQ(slider->value(), 3);
  sendMouse(slider, QEvent::MouseMove, 298, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(slider->value(), 6);
  // The thumb already stands at 6, but the player still has the old priority.
  EXPECT_EQ(player().MpegPlay().PlayerPriority(), TPlayPriority::Normal);
  sendMouse(slider, QEvent::MouseButtonRelease, 298, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(player().MpegPlay().PlayerPriority(), TPlayPriority::TimeCritical);
  EXPECT_TRUE(dialog.isVisible());

  dialog.ZatvorBtn->click();
  EXPECT_FALSE(dialog.isVisible());
  closeAndSave();
  // The file keeps the slider's position as a number; -1 would mean that the key was not written.
  EXPECT_EQ(saved().readInteger(QStringLiteral("Settings"), QStringLiteral("IntPlayerPriority"), -1), 6);
}

TEST_F(PreferencesTest, ActivatingAnotherLanguageSwitchesEveryWindowAtOnceAndTheSettingsKeepIt) {
  TSettingsForm& dialog = openPreferences();
  dialog.PageControl->setCurrentWidget(dialog.LangTab);
  // The list has one entry for each of the two .lng files that SetUp copied.
  ASSERT_EQ(dialog.lbLanguage->count(), 2);
  EXPECT_EQ(dialog.lbLanguage->item(0)->text(), QStringLiteral("English"));
  EXPECT_EQ(dialog.lbLanguage->item(1)->text(), QStringLiteral("Slovensky"));
  ASSERT_EQ(dialog.lbLanguage->selectedItems().size(), 1);
  EXPECT_EQ(dialog.lbLanguage->selectedItems().first()->text(), QStringLiteral("Slovensky"));
  // The button is usable although the selected language is the one already in force.
  EXPECT_TRUE(dialog.AktivujBtn->isEnabled());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Predvoľby..."));

  dialog.lbLanguage->item(0)->setSelected(true);
  // The click does the switching; the checks that follow are made while the dialog is still open,
  // so nothing waits for its closing.
  QTest::mouseClick(dialog.AktivujBtn, Qt::LeftButton);

  // Every window speaks English now, the open dialog too, which stays open.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences..."));
  EXPECT_EQ(dialog.PageControl->tabText(0), QStringLiteral("Player"));
  EXPECT_EQ(dialog.ZatvorBtn->text(), QStringLiteral("Close"));
  EXPECT_EQ(dialog.cbFlatBtns->text(), QStringLiteral("Flat toolbar buttons"));
  EXPECT_EQ(control<QAction>(*form, "miPredvolby")->text(), QStringLiteral("&Preferences..."));
  EXPECT_EQ(form->windows().EditForm->windowTitle(), QStringLiteral("Edit..."));
  EXPECT_EQ(form->windows().SaveForm->windowTitle(), QStringLiteral("Song listing settings"));
  // This text is kept for a later message rather than shown, so it is asked for directly.
  EXPECT_EQ(form->players().winampMissingText(),
            QStringLiteral("Winamp not found; the internal player will be used."));

  dialog.ZatvorBtn->click();
  closeAndSave();
  // Stored relative to the program's folder and with a backslash, like the entry that SetUp wrote.
  EXPECT_EQ(saved().readString(QStringLiteral("Language"), QStringLiteral("FileName")),
            QStringLiteral("lang\\english.lng"));
}

// Covers both ways to choose the outside player: through the dialog, which checks the choice when
// it closes, and through the menu action.
TEST_F(PreferencesTest, AnOutsidePlayerThatCannotBeFoundGivesTheMessageAndTheBuiltInPlayer) {
  // The search path and both data folders point to an empty folder, so a player that happens to be
  // installed on the machine cannot be found instead.
  QTemporaryDir empty;
  ScopedEnv path("PATH", empty.path().toLocal8Bit());
  ScopedEnv dataHome("XDG_DATA_HOME", empty.path().toLocal8Bit());
  ScopedEnv dataDirs("XDG_DATA_DIRS", empty.path().toLocal8Bit());

  // A program that is not there, and one that is there but plays nothing.
  for (const QString& program : {QStringLiteral("/no/such/vlc"), QStringLiteral("/bin/true")}) {
    SCOPED_TRACE(program.toStdString());
    // Cleared in each round, as the dialogs outlive it and exactly one message is expected for
    // each program.
    dialogs.clear();
    TSettingsForm& dialog = openPreferences();
    dialog.cbWinamp->setChecked(true);
    dialog.ebWinampPath->setText(program);
    QTest::mouseClick(dialog.ZatvorBtn, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown().front().text, kWinampMissing);
    EXPECT_EQ(dialogs.shown().front().caption, QStringLiteral("Upozornenie"));
    EXPECT_EQ(dialogs.shown().front().icon, Dialogs::Icon::Warning);
    // The choice is undone everywhere: in the dialog's radio button, in the player and in the
    // menu's check mark.
    EXPECT_TRUE(dialog.cbInterny->isChecked());
    EXPECT_FALSE(player().UseWinamp());
    EXPECT_FALSE(control<QAction>(*form, "miHrajWamp")->isChecked());
    // The path that failed is not handed on to the player.
    EXPECT_NE(player().MP3Player1().WinAmpPath(), program);
  }

  // F10 asks the same and stays with the built-in player.
  dialogs.clear();
  // Set on the player directly, past the dialog's check, so that the menu action is the one to
  // find out that the program is not there.
  player().MP3Player1().setWinAmpPath(QStringLiteral("/no/such/audacious"));
  control<QAction>(*form, "miHrajWamp")->trigger();
  EXPECT_EQ(dialogs.messages(), QStringList{kWinampMissing});
  EXPECT_FALSE(player().UseWinamp());
  EXPECT_FALSE(control<QAction>(*form, "miHrajWamp")->isChecked());
  // Triggering a checkable action turns it on, so after the failure both the menu item and its
  // toolbar button have to be off again.
  EXPECT_FALSE(control<QToolButton>(*form, "bbWinampBtn")->isChecked());
}

TEST_F(PreferencesTest, TheCdDriveFieldTakesOnlyDrivesCToZAndAnEmptyFieldMeansNone) {
  TSettingsForm& dialog = openPreferences();
  dialog.PageControl->setCurrentWidget(dialog.OptionTab);
  // The question mark stands for no drive.
  EXPECT_EQ(dialog.ebCdDrive->text(), QStringLiteral("?"));
  dialog.ebCdDrive->clear();
  dialog.ebCdDrive->setFocus();
  // None of these may get in: A and B lie outside the range in either case, and digits, signs and
  // the space are no drive letters.
  QTest::keyClicks(dialog.ebCdDrive, QStringLiteral("aAbB1?: "));
  // The accented letter has no key of its own in QTest, so the event is built with the character
  // as its text. It is a letter, yet not one from C to Z.
  QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ž"));
  QApplication::sendEvent(dialog.ebCdDrive, &accented);
  EXPECT_EQ(dialog.ebCdDrive->text(), QString());
  // insert() puts the text in without a key event, so the refusal cannot rest on filtering key
  // presses alone.
  dialog.ebCdDrive->insert(QStringLiteral("b"));  // as a paste
  EXPECT_EQ(dialog.ebCdDrive->text(), QString());
  QTest::keyClicks(dialog.ebCdDrive, QStringLiteral("e"));
  // A small letter in the range is accepted and turned into a capital.
  EXPECT_EQ(dialog.ebCdDrive->text(), QStringLiteral("E"));
  dialog.ZatvorBtn->click();
  EXPECT_EQ(form->catalogue().CDDriveLetter(), QChar(u'E'));

  openPreferences();
  EXPECT_EQ(dialog.ebCdDrive->text(), QStringLiteral("E"));
  dialog.ebCdDrive->clear();
  // Closing with Esc takes over the field as the Close button does: the E set before gives way to
  // the question mark, in the field and in the catalogue.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.ebCdDrive->text(), QStringLiteral("?"));
  EXPECT_EQ(form->catalogue().CDDriveLetter(), QChar(u'?'));
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PreferencesTest, TheToolbarLooksAndTheGridWidthsFollowTheOptionsAtOnce) {
  // Takes just the panel's direct children, so buttons nested deeper in other controls are not
  // counted among the 20.
  const QList<QToolButton*> buttons =
      control<QWidget>(*form, "Panel1")->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(buttons.size(), 20);
  QToolButton* edit = control<QToolButton>(*form, "bbEditBtn");
  // True when the picture is grey at rest but coloured under the pointer and when the button is
  // checked. All three states are tested, since a picture that is grey throughout would otherwise
  // pass.
  const auto greyUntilHover = [edit] {
    return !hasColour(edit->icon().pixmap(18, QIcon::Normal, QIcon::Off).toImage()) &&
           hasColour(edit->icon().pixmap(18, QIcon::Active, QIcon::Off).toImage()) &&
           hasColour(edit->icon().pixmap(18, QIcon::Normal, QIcon::On).toImage());
  };
  // The settings' defaults: flat buttons with grey pictures.
  for (QToolButton* button : buttons) EXPECT_TRUE(button->autoRaise()) << button->objectName().toStdString();
  EXPECT_TRUE(greyUntilHover());

  TSettingsForm& dialog = openPreferences();
  dialog.PageControl->setCurrentWidget(dialog.OptionTab);
  EXPECT_TRUE(dialog.cbFlatBtns->isChecked());
  EXPECT_TRUE(dialog.cbGrayedBtns->isChecked() && dialog.cbGrayedBtns->isEnabled());

  dialog.cbFlatBtns->click();
  for (QToolButton* button : buttons) EXPECT_FALSE(button->autoRaise()) << button->objectName().toStdString();
  // Buttons that are not flat have coloured pictures at rest, so the grey option loses its meaning
  // and is cleared and disabled with them.
  EXPECT_FALSE(greyUntilHover());
  EXPECT_FALSE(dialog.cbGrayedBtns->isChecked());
  EXPECT_FALSE(dialog.cbGrayedBtns->isEnabled());

  dialog.cbFlatBtns->click();
  for (QToolButton* button : buttons) EXPECT_TRUE(button->autoRaise());
  // Going back to flat brings the grey option back as it was before, not merely enabled.
  EXPECT_TRUE(dialog.cbGrayedBtns->isChecked() && dialog.cbGrayedBtns->isEnabled());
  EXPECT_TRUE(greyUntilHover());
  dialog.cbGrayedBtns->click();
  EXPECT_FALSE(greyUntilHover());
  // Leaves both options off, the opposite of their defaults, so the saved values can be told from
  // those of an untouched program.
  dialog.cbFlatBtns->click();

  // The grid's columns fill its width, also after it changes its size.
  QTableView* grid = control<QTableView>(*form, "DBGridEh");
  // The header's length is the sum of its sections, which must equal the width of the visible
  // area.
  const auto columnsWidth = [grid] { return grid->horizontalHeader()->length(); };
  dialog.cbGridColumns->click();
  EXPECT_EQ(columnsWidth(), grid->viewport()->width());
  const int before = grid->viewport()->width();
  form->resize(form->width() + 120, form->height());
  // The new size reaches the grid through the event loop, so the test waits for it before
  // measuring the columns.
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid->viewport()->width() > before; }));
  EXPECT_EQ(columnsWidth(), grid->viewport()->width());

  dialog.cbGridIndicator->click();
  // The grid's indicator is its row header, which the option shows or hides.
  EXPECT_FALSE(grid->verticalHeader()->isHidden());
  dialog.cbWindows->click();
  dialog.ZatvorBtn->click();
  closeAndSave();
  const Settings ini = saved();
  const QString section = QStringLiteral("Settings");
  // Each default passed here is the opposite of the expected value, so a key that was not saved
  // fails the check.
  EXPECT_FALSE(ini.readBool(section, QStringLiteral("FlatBtns"), true));
  EXPECT_FALSE(ini.readBool(section, QStringLiteral("GrayedBtns"), true));
  EXPECT_TRUE(ini.readBool(section, QStringLiteral("AutoFitColWidth"), false));
  EXPECT_TRUE(ini.readBool(section, QStringLiteral("Indicator"), false));
  EXPECT_TRUE(ini.readBool(section, QStringLiteral("ShowWindows"), false));
}

}  // namespace
