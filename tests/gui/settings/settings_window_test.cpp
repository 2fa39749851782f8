/*
 * Checks what the program keeps between runs: a test writes an INI file into a temporary folder,
 * starts the main window, changes or closes it, then reads the file back or starts again on the
 * same folder. The in-process tests catch message boxes in scripted dialogs, while two tests
 * launch the real executable to cover signals and the handover between two copies. Closing the
 * form is the step after which the file must hold the new state. An in-process restart therefore
 * runs close(), reset() and start(), in that order, with the folder and the dialogs shared by both
 * runs.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <csignal>
#include <memory>

#include "browse/grid_design.h"
#include "core/catalogue.h"
#include "gui/browse/browse_controller.h"
#include "gui/browse/grid_columns.h"
#include "gui/browse/search_form.h"
#include "gui/core/caption_bar.h"
#include "gui/core/grid_column_width.h"
#include "gui/edit/edit_form.h"
#include "gui/main/main_form.h"
#include "gui/playback/playlist_form.h"
#include "gui/settings/settings_controller.h"
#include "settings/settings.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

// Compared as a whole, so a change of wording or punctuation in the program must be made here too.
const QString kUnableToFindLanguage = QStringLiteral("Unable to find localization file!");

// GoogleTest builds a new fixture for each test, so no file or message leaks from one to the next.
// The forms are locals of the test bodies and go before the members, which matters because each
// form is given a pointer to dialogs.
class SettingsWindowTest : public ::testing::Test {
 protected:
  QString iniPath() const { return folder.path(QStringLiteral("sonarch.ini")); }
  void writeIni(const QByteArray& text) const { folder.writeFile(QStringLiteral("sonarch.ini"), text); }
  // Gives a separate Settings object on each call, so checks go through the file's path and not
  // through the object a form works with. Call it after close() to see the saved state.
  Settings ini() const { return Settings(iniPath()); }

  // Program entry: the main window, the other windows, the settings, the first show.
  std::unique_ptr<TMainForm> start() {
    // CreateOtherWindows() must precede LoadSettings(), because the settings also place and show
    // the edit, search and playlist windows. Both run before show(), so the main window first
    // appears with its restored place and size.
    auto form = std::make_unique<TMainForm>(folder.programPaths(), &dialogs);
    form->CreateOtherWindows();
    form->LoadSettings();
    form->show();
    // EXPECT and not ASSERT, since ASSERT macros return without a value and so do not compile in a
    // function that returns one. The form is handed back even if it was not exposed in time.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }

  static QTableView* grid(const TMainForm& form) { return control<QTableView>(form, "DBGridEh"); }
  static QSplitter* splitter(const TMainForm& form) { return control<QSplitter>(form, "Splitter1"); }
  static QAction* item(const TMainForm& form, const char* name) { return control<QAction>(form, name); }

  // The grid's columns from the left: field, marker, width.
  static QList<std::tuple<QString, int, int>> columns(TMainForm& form) {
    // Goes by position on screen and turns each position into the column number that the model and
    // columnWidth() use. The two differ after a drag: with column 3 moved to the far left,
    // position 0 gives column 3 and position 1 gives column 0.
    QList<std::tuple<QString, int, int>> shown;
    const QHeaderView* titles = grid(form)->horizontalHeader();
    const TGridColumns* model = form.browse().gridColumns();
    for (int visual = 0; visual < titles->count(); ++visual) {
      const int n = titles->logicalIndex(visual);
      shown.append({model->fieldOf(n), int(model->markerOf(n)), grid(form)->columnWidth(n)});
    }
    return shown;
  }

  TempDataFolder folder;
  ScriptedDialogs dialogs;
};

TEST_F(SettingsWindowTest, FirstStartWithoutAnyFileShowsTheDesignWindowAndStaysSlovak) {
  // No INI file has been written, so the values checked below are the program's own defaults.
  auto form = start();
  EXPECT_EQ(dialogs.messages(), QStringList{kUnableToFindLanguage});
  EXPECT_EQ(dialogs.shown().front().caption, QStringLiteral("Error!"));
  EXPECT_EQ(form->geometry().size(), QSize(632, 401));
  EXPECT_EQ(form->pos(), QPoint(50, 50));
  EXPECT_EQ(splitter(*form)->sizes().value(0), 185);

  QList<std::tuple<QString, int, int>> expected;
  for (const GridDesignColumn& column : GridDesignColumns()) {
    // The expected width is computed with the same scaling function as the grid's, so the test
    // holds for different fonts and screens. The separate check against 45 or 120 makes sure that
    // scaling never narrows a column below its design.
    const int design = column.field == QLatin1String("time") ? 45 : 120;
    expected.append({column.field, 0, ScaledColumnWidth(*grid(*form), column, design)});
    EXPECT_GE(std::get<2>(expected.back()), design);
  }
  EXPECT_EQ(columns(*form), expected);
  const TGridColumns* model = form->browse().gridColumns();
  // Titles are the interface words of their fields, not the design's lower-case ones.
  const QStringList titles = {QStringLiteral("Stopa"), QStringLiteral("Skladba"), QStringLiteral("Interpret"),
                              QStringLiteral("Album"), QStringLiteral("Čas")};
  // value() yields an empty string past the end of the list, so an extra column with a title fails
  // the comparison instead of reading out of range.
  for (int n = 0; n < model->columnCount(); ++n)
    EXPECT_EQ(model->headerData(n, Qt::Horizontal).toString(), titles.value(n)) << n;

  // The question mark is the drive letter as long as none has been set.
  EXPECT_EQ(form->catalogue().CDDriveLetter(), QLatin1Char('?'));
  EXPECT_TRUE(item(*form, "miCasUbehnuty")->isChecked());
  EXPECT_TRUE(item(*form, "miCislaPlist")->isChecked());
  EXPECT_FALSE(item(*form, "miHrajWamp")->isChecked());
  EXPECT_FALSE(item(*form, "miIbaExiDisky")->isChecked());
  EXPECT_TRUE(item(*form, "miNeopPlist")->isChecked());
  EXPECT_FALSE(form->windows().EditForm->isVisible());
  EXPECT_FALSE(form->windows().SearchForm->isVisible());

  // The missing file keeps its name, so the message comes again at the next start.
  form->close();
  EXPECT_EQ(ini().readString(QStringLiteral("Language"), QStringLiteral("FileName")),
            QStringLiteral("lang\\english.lng"));
  // Still the one message from the start: closing neither repeats it nor reports a failed save.
  EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(SettingsWindowTest, TheLanguageFileIsLoadedWhenItExistsAndNoneWhenTheNameIsEmpty) {
  // There is no INI file yet, so the default name lang\english.lng applies. It is spelled with a
  // backslash and must still lead to this file.
  const QString english = folder.writeFile(QStringLiteral("lang/english.lng"), "[Messages]\n");
  std::unique_ptr<TMainForm> form = std::make_unique<TMainForm>(folder.programPaths(), &dialogs);
  form->CreateOtherWindows();
  // The signal comes during LoadSettings(), so the spy has to be connected between building the
  // form and that call. This is why the test does not use start().
  QSignalSpy found(&form->settings(), &SettingsController::languageFileFound);
  form->LoadSettings();
  EXPECT_TRUE(dialogs.messages().isEmpty());
  ASSERT_EQ(found.count(), 1);
  EXPECT_EQ(found.first().first().toString(), english);
  EXPECT_EQ(form->catalogue().LanguageFile, english);
  form.reset();

  // A key with an empty value is not the same as a missing key: the default name must not step in,
  // so nothing is searched for and no message appears.
  writeIni("[Language]\nFileName=\n");
  form = std::make_unique<TMainForm>(folder.programPaths(), &dialogs);
  form->CreateOtherWindows();
  QSignalSpy none(&form->settings(), &SettingsController::languageFileFound);
  form->LoadSettings();
  EXPECT_TRUE(dialogs.messages().isEmpty());
  EXPECT_EQ(none.count(), 0);
  EXPECT_TRUE(form->catalogue().LanguageFile.isEmpty());
  form->close();
  // The fallback "absent" separates the two cases. If the key had been dropped on saving, this
  // would read "absent" and the next start would go back to the default name.
  EXPECT_EQ(
      ini().readString(QStringLiteral("Language"), QStringLiteral("FileName"), QStringLiteral("absent")),
      QString());
}

TEST_F(SettingsWindowTest, TheWindowsComeBackAsTheyWereClosed) {
  // The empty language name keeps the missing-file message away, so the check for no messages at
  // the end can cover both starts.
  writeIni("[Language]\nFileName=\n[Settings]\nShowWindows=1\n");
  auto form = start();
  form->resize(800, 560);
  form->move(120, 90);
  // The two sizes add up to the window width of 800 set above. Only the first is compared after
  // the restart.
  splitter(*form)->setSizes({240, 560});
  QHeaderView* titles = grid(*form)->horizontalHeader();
  // This is the column's number in the model, not its place on screen, so it stays valid for
  // setMarker() and setColumnWidth() after the move. Only moveSection() counts by place and needs
  // the translation.
  const int album = form->browse().gridColumns()->columnOfField(QStringLiteral("album"));
  titles->moveSection(titles->visualIndex(album), 0);  // dragged to the far left
  form->browse().gridColumns()->setMarker(album, SortMarker::Up);
  grid(*form)->setColumnWidth(album, 177);
  item(*form, "miCasZostvajuci")->setChecked(true);
  item(*form, "miOpakSkl")->setChecked(true);
  // This item and the next are set against their first-start states, so a restart that fell back
  // to the defaults would be noticed.
  item(*form, "miCislaPlist")->setChecked(false);
  item(*form, "miIbaExiDisky")->setChecked(true);
  form->catalogue().setCDDriveLetter(QLatin1Char('E'));
  TEditForm* edit = form->windows().EditForm;
  edit->setTemplates(QStringLiteral("?:\\%1\\%2.mp3"),
                     {QStringLiteral("?:\\%3\\%2.mp3"), QStringLiteral("x")});
  TSearchForm* search = form->windows().SearchForm;
  search->show();
  search->move(300, 200);
  // Taken from the live grid before closing, so the restart is compared with what was really
  // shown, widths included.
  const auto arranged = columns(*form);
  // If the drag had done nothing, the comparison after the restart would pass with the design
  // order and prove little.
  ASSERT_EQ(std::get<0>(arranged.first()), QStringLiteral("album"));
  form->close();
  // Assigning the result of start() alone would build the new form while the old one still
  // existed. With the old one gone first, the new form has to take its state from the file.
  form.reset();

  form = start();
  EXPECT_EQ(form->geometry().size(), QSize(800, 560));
  EXPECT_EQ(form->pos(), QPoint(120, 90));
  EXPECT_EQ(splitter(*form)->sizes().value(0), 240);
  EXPECT_EQ(columns(*form), arranged);
  EXPECT_TRUE(item(*form, "miCasZostvajuci")->isChecked());
  EXPECT_TRUE(item(*form, "miOpakSkl")->isChecked());
  EXPECT_FALSE(item(*form, "miCislaPlist")->isChecked());
  EXPECT_TRUE(item(*form, "miIbaExiDisky")->isChecked());
  // The button has to follow the restored menu item, not only the item itself.
  EXPECT_TRUE(control<QWidget>(*form, "bbOnlyExistDisks")->property("checked").toBool());
  EXPECT_EQ(form->catalogue().CDDriveLetter(), QLatin1Char('E'));
  EXPECT_EQ(form->windows().EditForm->pathTemplate(), QStringLiteral("?:\\%1\\%2.mp3"));
  EXPECT_EQ(form->windows().EditForm->templates(), QStringList({QStringLiteral("?:\\%3\\%2.mp3"), "x"}));
  // The edit window was given templates but never shown, so its templates return while the window
  // stays hidden.
  EXPECT_FALSE(form->windows().EditForm->isVisible());
  ASSERT_TRUE(form->windows().SearchForm->isVisible());
  EXPECT_EQ(form->windows().SearchForm->pos(), QPoint(300, 200));
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('|')).toStdString();
}

TEST_F(SettingsWindowTest, ClosingMaximisedKeepsTheEarlierNormalPlace) {
  writeIni("[Language]\nFileName=\n[MainWindow]\nWidth=700\nHeight=450\nLeft=30\nTop=40\n");
  auto form = start();
  form->showMaximized();
  // The window system may apply the maximised state later, so the test waits for it. Closing
  // earlier could save the normal state.
  QTRY_VERIFY(form->isMaximized());
  form->close();
  const Settings saved = ini();
  const QString main = QStringLiteral("MainWindow");
  // State 2 stands for maximised. Width and Left must still be the 700 and 30 from the file, not
  // the measures of the maximised window, or there would be no normal place to return to.
  EXPECT_EQ(saved.readInteger(main, QStringLiteral("State"), -1), 2);
  EXPECT_EQ(saved.readInteger(main, QStringLiteral("Width"), -1), 700);
  EXPECT_EQ(saved.readInteger(main, QStringLiteral("Left"), -1), 30);
  form.reset();

  form = start();
  EXPECT_TRUE(form->isMaximized());
  form->showNormal();
  // The normal size has to survive a start that opens maximised, so this goes through the saved
  // values and not through the first form's memory.
  QTRY_COMPARE(form->geometry().size(), QSize(700, 450));
}

TEST_F(SettingsWindowTest, DamagedValuesGiveAWorkingWindow) {
  // The positions lie far off any usual screen, one column name is unknown and one sort value is
  // 9. The grid is expected in its design order with marker 0 throughout, so the 2 given for
  // Column0 is dropped as well.
  writeIni(
      "[Language]\nFileName=\n"
      "[MainWindow]\nLeft=-5000\nTop=-5000\nColumn0_name=bogus\nColumn0_sort=2\nColumn3_sort=9\n"
      "[SearchWindow]\nLeft=99999\nTop=99999\nVisible=1\n"
      "[Settings]\nShowWindows=1\n");
  auto form = start();
  const QRect screen = form->screen()->availableGeometry();
  // Only the top left corner of the frame has to lie on the screen. The frame is used because it
  // includes the title bar, by which the user can move the window.
  EXPECT_TRUE(screen.contains(form->frameGeometry().topLeft())) << form->pos().x() << "," << form->pos().y();
  TSearchForm* search = form->windows().SearchForm;
  ASSERT_TRUE(search->isVisible());
  EXPECT_TRUE(screen.contains(search->frameGeometry().topLeft()))
      << search->pos().x() << "," << search->pos().y();
  const auto shown = columns(*form);
  for (int n = 0; n < shown.size(); ++n) {
    EXPECT_EQ(std::get<0>(shown[n]), GridDesignColumns()[n].field);
    EXPECT_EQ(std::get<1>(shown[n]), 0);
  }
}

TEST_F(SettingsWindowTest, ASettingsFileThatCannotBeWrittenIsReportedAtClose) {
  // A folder in the file's place: nothing to read, nothing can replace it.
  ASSERT_TRUE(QDir().mkpath(iniPath()));
  auto form = start();
  // With no readable settings the default language file is looked for and reported at the start.
  // Clearing that message lets the count below cover the close alone.
  dialogs.clear();
  form->close();
  // A failed save must not keep the window open.
  EXPECT_FALSE(form->isVisible());
  ASSERT_EQ(dialogs.messages().size(), 1);
  // The middle of the message is the path of the temporary folder, which differs from run to run,
  // so only its start and end are compared.
  EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("Unable to write to ")))
      << dialogs.messages().first().toStdString();
  EXPECT_TRUE(dialogs.messages().first().endsWith(QStringLiteral("sonarch.ini")));
}

TEST_F(SettingsWindowTest, TheProgramSavesItsSettingsWhenTerminated) {
  const QString settingsFile = folder.path(QStringLiteral("elsewhere/my.ini"));
  struct Case {
    int signal;
    QByteArray language;  // a missing file keeps the start-up's message box open
    QByteArray waitFor;   // in the program's log
  };
  // The first two rows send the signal while the main window is waiting for input. The third sends
  // it while the message box about the missing language file is open, so the program has to end
  // from inside that box too.
  const Case cases[] = {
      {SIGTERM, "", "settings loaded"},
      {SIGINT, "", "settings loaded"},
      {SIGTERM, "lang\\missing.lng", "not found"},
  };
  for (const Case& c : cases) {
    folder.writeFile(QStringLiteral("elsewhere/my.ini"), "; kept\n[Language]\nFileName=" + c.language +
                                                             "\n[MainWindow]\nWidth=700\nTreeWidth=210\n");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The loop below waits for lines of this log category on standard error, so its info and
    // warning output is switched on whatever the environment says.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("sonarch.gui.info=true;sonarch.gui.warning=true"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SONARCH_PROGRAM), {QStringLiteral("--settings"), settingsFile});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray log;
    // Up to 300 waits of 100 ms, so about 30 seconds for a silent program. The output is
    // collected, because one read may end in the middle of the text looked for.
    for (int waited = 0; waited < 300 && !log.contains(c.waitFor); ++waited) {
      program.waitForReadyRead(100);
      log += program.readAllStandardError();
    }
    ASSERT_TRUE(log.contains(c.waitFor)) << log.constData();
    QTest::qWait(300);  // the window or the message box is up
    ::kill(pid_t(program.processId()), c.signal);
    ASSERT_TRUE(program.waitForFinished(30000));
    // QProcess reports a crash exit when a signal itself ends the program. A normal exit with code
    // 0 shows that the signal was handled and the program left in its usual way.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.signal;
    EXPECT_EQ(program.exitCode(), 0) << c.signal << program.readAllStandardError().constData();
    const Settings saved(settingsFile);
    EXPECT_EQ(saved.readInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), -1), 700);
    EXPECT_EQ(saved.readInteger(QStringLiteral("MainWindow"), QStringLiteral("TreeWidth"), -1), 210);
    // This key was not in the file written above, so finding it proves that the program saved.
    // Width and TreeWidth would read the same in an untouched file; they show that the save did
    // not replace them with defaults.
    EXPECT_EQ(saved.readString(QStringLiteral("MainWindow"), QStringLiteral("Column4_name")),
              QStringLiteral("time"));
    EXPECT_EQ(saved.readString(QStringLiteral("Language"), QStringLiteral("FileName")),
              QString::fromUtf8(c.language));
    // Read as raw bytes, since the comment line at the top is not a value that Settings could
    // return. Saving must leave it in place.
    QFile file(settingsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("; kept\n"));
  }
}

TEST_F(SettingsWindowTest, ASecondCopyHandsItsFilesToTheRunningOneAndEnds) {
  // A private session bus for the two copies.
  QProcess bus;
  bus.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
  if (!bus.waitForStarted()) GTEST_SKIP() << "no dbus-daemon";
  QByteArray address;
  // The address counts as complete only once its line end has arrived; a part of it would send
  // both copies to a bus that does not exist. The wait is limited to about 5 seconds.
  for (int waited = 0; waited < 50 && !address.endsWith('\n'); ++waited) {
    bus.waitForReadyRead(100);
    address += bus.readAllStandardOutput();
  }
  ASSERT_FALSE(address.trimmed().isEmpty());
  const QString settingsFile = folder.writeFile(QStringLiteral("my.ini"), "[Language]\nFileName=\n");
  folder.writeFile(QStringLiteral("list.m3u"), "#EXTM3U\n#EXTINF:60,Song A\n/nowhere/a.mp3\n");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("sonarch.gui.info=true"));
  // Both copies get the private address, so they find each other and not a copy the user may have
  // running.
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address.trimmed()));
  // Declared after the bus, so when an ASSERT leaves the test early, both copies are destroyed,
  // and thereby killed, before the bus.
  QProcess first;
  QProcess second;
  for (QProcess* program : {&first, &second}) {
    program->setProcessEnvironment(environment);
    program->setWorkingDirectory(folder.root());
  }
  const auto waitInLog = [](QProcess& program, QByteArray& log, const QByteArray& text) {
    for (int waited = 0; waited < 300 && !log.contains(text); ++waited) {
      program.waitForReadyRead(100);
      log += program.readAllStandardError();
    }
    return log.contains(text);
  };
  first.start(QStringLiteral(SONARCH_PROGRAM), {QStringLiteral("--settings"), settingsFile});
  QByteArray firstLog;
  ASSERT_TRUE(waitInLog(first, firstLog, "settings loaded")) << firstLog.constData();
  QTest::qWait(300);  // the window is up and answers on the bus

  // The file is given relative to the second copy's folder.
  second.start(QStringLiteral(SONARCH_PROGRAM),
               {QStringLiteral("--settings"), settingsFile, QStringLiteral("list.m3u")});
  // The second copy must end by itself and without an error, as it has only passed its files on.
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
  EXPECT_TRUE(waitInLog(first, firstLog, "files given by a later copy")) << firstLog.constData();
  // The name was given as list.m3u, but the running copy has to receive the full path, since a
  // relative one would depend on its own folder.
  EXPECT_TRUE(firstLog.contains(folder.path(QStringLiteral("list.m3u")).toUtf8())) << firstLog.constData();
  EXPECT_EQ(first.state(), QProcess::Running);

  ::kill(pid_t(first.processId()), SIGTERM);
  EXPECT_TRUE(first.waitForFinished(30000));
  EXPECT_EQ(first.exitCode(), 0);
  // The running copy opened the playlist: its window was open at the end.
  EXPECT_TRUE(
      Settings(settingsFile).readBool(QStringLiteral("PlaylistWindow"), QStringLiteral("Visible"), false));
  bus.kill();
  bus.waitForFinished();
}

TEST_F(SettingsWindowTest, BothCaptionStatesOfEveryToolWindowComeBackAfterARestart) {
  writeIni("[Language]\nFileName=\n[Settings]\nShowWindows=1\nNoMiniWindows=0\n");
  // The fallback of -1 keeps a missing key apart from a stored 0.
  const auto stored = [this](const char* section, const char* key) {
    return ini().readInteger(QLatin1String(section), QLatin1String(key), -1);
  };
  auto form = start();
  CaptionBar* edit = CaptionBar::of(form->windows().EditForm);
  CaptionBar* search = CaptionBar::of(form->windows().SearchForm);
  CaptionBar* playlist = CaptionBar::of(form->windows().PlaylistForm);
  ASSERT_TRUE(edit && search && playlist);
  for (CaptionBar* b : {edit, search, playlist}) {  // the first start: on top, not rolled up
    EXPECT_TRUE(b->StaysOnTop());
    EXPECT_FALSE(b->RolledUp());
  }
  // From on top and not rolled up, the three windows are brought to different pairs: edit to 0 and
  // 0, search to 1 and 1, playlist to 0 and 1. A mix-up between windows or between the two keys
  // would show.
  edit->ToggleCaptionButton(edit->stayOnTopButton());
  form->windows().SearchForm->show();
  search->ToggleCaptionButton(search->rollUpButton());
  // Asked for while the window is rolled up, so it has to be the remembered full height. The last
  // start is measured against it.
  const int searchHeight = search->NormalHeight();
  playlist->ToggleCaptionButton(playlist->rollUpButton());
  playlist->ToggleCaptionButton(playlist->stayOnTopButton());
  form->close();
  EXPECT_EQ(stored("EditWindow", "OnTop"), 0);
  EXPECT_EQ(stored("EditWindow", "Mini"), 0);
  EXPECT_EQ(stored("SearchWindow", "OnTop"), 1);
  EXPECT_EQ(stored("SearchWindow", "Mini"), 1);
  EXPECT_EQ(stored("PlaylistWindow", "OnTop"), 0);
  EXPECT_EQ(stored("PlaylistWindow", "Mini"), 1);
  form.reset();

  form = start();
  // The earlier bars belonged to the windows of the destroyed form, so the pointers must be
  // fetched again after each start.
  edit = CaptionBar::of(form->windows().EditForm);
  search = CaptionBar::of(form->windows().SearchForm);
  playlist = CaptionBar::of(form->windows().PlaylistForm);
  EXPECT_FALSE(edit->StaysOnTop());
  // The window's real flag is checked too, as the bar could remember the state without applying
  // it.
  EXPECT_FALSE(form->windows().EditForm->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(edit->RolledUp());
  ASSERT_TRUE(form->windows().SearchForm->isVisible());
  EXPECT_TRUE(search->RolledUp()) << "without the preference a rolled-up window opens rolled up";
  EXPECT_EQ(form->windows().SearchForm->height(), search->decorationHeight());
  EXPECT_TRUE(search->StaysOnTop());
  EXPECT_TRUE(playlist->RolledUp());
  EXPECT_FALSE(playlist->StaysOnTop());
  // The search window is closed while open and rolled up, so only the preference set below can
  // make it open at full height next time.
  form->close();
  form.reset();

  // With the preference on, the window opens at its full height.
  Settings settings = ini();
  // The object stays alive during the next start, so the test relies on the written value being
  // visible to another Settings object on the same path.
  settings.writeBool(QStringLiteral("Settings"), QStringLiteral("NoMiniWindows"), true);
  form = start();
  search = CaptionBar::of(form->windows().SearchForm);
  ASSERT_TRUE(form->windows().SearchForm->isVisible());
  EXPECT_FALSE(search->RolledUp());
  EXPECT_EQ(form->windows().SearchForm->height(), searchHeight);
  EXPECT_TRUE(CaptionBar::of(form->windows().PlaylistForm)->RolledUp())
      << "a closed window stays as it was kept";
}

}  // namespace
