// A user who re-enters the program while an import runs: the database file renamed or
// deleted from outside, the program switched to, another tree node clicked, F5, the
// main window closed. Runs under AddressSanitizer with the rest of the tests.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "core/database_set.h"
#include "core/song_table.h"
#include "gui/core/status_bar.h"
#include "gui/core/wait_form.h"
#include "gui/import/import_controller.h"
#include "gui/main/main_form.h"
#include "support/drive_mappings.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/song_files.h"
#include "support/temp_data_folder.h"

namespace {

// Large enough that the import is still under way when the test steps in: the user acts at a count
// of 10, so 390 files are still to come and a stopped import can be told from a finished one.
constexpr int kSongs = 400;

enum class FileChange { None, Rename, Delete };

// One user scenario. The name becomes the last part of the test's name, so it must be unique and
// hold only characters that GoogleTest accepts there.
struct ReentryCase {
  const char* name;
  FileChange change;
  bool closeWindow;
};

class ReentrantImportTest : public ::testing::TestWithParam<ReentryCase> {
 protected:
  ReentrantImportTest() {
    m_disk = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"),
                            QStringLiteral("cdrom"));
    ProgramPaths paths = ProgramPaths::forProgramFolder(folder.root());
    paths.settingsFile = drives.settingsFile();
    // The files must exist before the form is built, because the test expects both nodes in the
    // tree without adding them itself.
    for (const char* name : {"pop", "rock"})
      EXPECT_TRUE(SongTable::CreateSongTable(dbFile(QLatin1String(name))));
    form = std::make_unique<TMainForm>(paths, &dialogs);
    form->CreateOtherWindows();
  }

  QString dbFile(const QString& name) const {
    return folder.dataFolder() + QLatin1Char('/') + name + QStringLiteral(".db");
  }

  QTreeWidget* tree() { return control<QTreeWidget>(*form, "Tree"); }

  QTreeWidgetItem* top(const QString& text) {
    for (int i = 0; i < tree()->topLevelItemCount(); ++i)
      if (tree()->topLevelItem(i)->text(0) == text) return tree()->topLevelItem(i);
    return nullptr;
  }

  // Sorted, so that the comparisons do not depend on the order of the nodes in the tree.
  QStringList topTexts() {
    QStringList texts;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) texts << tree()->topLevelItem(i)->text(0);
    texts.sort(Qt::CaseInsensitive);
    return texts;
  }

  // Counts through a separate table object on the file, not through the form. A file that does not
  // open gives -1, which keeps it apart from an empty table's 0.
  int storedSongs(const QString& name) {
    SongTable table(dbFile(name));
    return table.open() ? table.CountSongs() : -1;
  }

  QString panel6() { return control<TStatusBar>(*form, "SBar")->panelText(TStatusBar::kMessagePanel); }

  // What the user does while the import runs, once its first count shows.
  void reenter(const ReentryCase& c) {
    // This runs inside the import's own event processing, so the commands that could start a
    // second job on the databases must be disabled at this moment.
    QAction* newDatabase = control<QAction>(*form, "miNovaDB");
    QAction* updateCd = control<QAction>(*form, "miAktCD");
    QAction* emptyDatabase = control<QAction>(*form, "miVyprDb");
    EXPECT_FALSE(newDatabase->isEnabled());
    EXPECT_FALSE(updateCd->isEnabled());
    EXPECT_FALSE(emptyDatabase->isEnabled());
    EXPECT_FALSE(control<QAction>(*form, "miNacSkl")->isEnabled());
    EXPECT_FALSE(tree()->isEnabled());

    if (c.change == FileChange::Rename) {
      EXPECT_TRUE(QFile::rename(dbFile(QStringLiteral("rock")), dbFile(QStringLiteral("rock2"))));
    } else if (c.change == FileChange::Delete) {
      EXPECT_TRUE(QFile::remove(dbFile(QStringLiteral("rock"))));
    }
    // Emitted by hand in place of a real switch between programs. After a rename or delete the
    // file is already gone, yet the node "rock" must stay until the import has ended.
    emit form->applicationActivationChanged();
    EXPECT_NE(top(QStringLiteral("rock")), nullptr) << "the refresh waits for the import";

    QTreeWidgetItem* pop = top(QStringLiteral("pop"));
    QTreeWidgetItem* rock = top(QStringLiteral("rock"));
    if (pop) {
      // The click needs a position inside the viewport, so the node is scrolled into view before
      // its rectangle is taken.
      tree()->scrollToItem(pop);
      QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(pop).center());
    }
    // The tree is disabled, so the click on "pop" must leave the import's node current.
    EXPECT_EQ(tree()->currentItem(), rock);
    QSignalSpy updates(updateCd, &QAction::triggered);
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(updates.count(), 0);

    if (c.closeWindow) {
      // close() is refused for now; the test checks after the import that the window has really
      // gone.
      form->close();
      EXPECT_TRUE(form->isVisible()) << "the window closes once the import has stopped";
    }
  }

  // Members are destroyed in reverse order, so the form goes first, while the dialogs, drive
  // mappings and folder it was built with still exist.
  TempDataFolder folder;
  DriveMappings drives;
  QString m_disk;
  ScriptedDialogs dialogs;
  std::unique_ptr<TMainForm> form;
};

TEST_P(ReentrantImportTest, ProgramSurvivesAndShowsTheDatabasesAsTheyAreAfterwards) {
  const ReentryCase& c = GetParam();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  ASSERT_EQ(topTexts(), (QStringList{QStringLiteral("pop"), QStringLiteral("rock")}));
  tree()->setCurrentItem(top(QStringLiteral("rock")));

  // The answer has to be ready before the import command runs, since the command asks for the
  // files itself.
  dialogs.answerOpenFiles(makeMp3Tree(m_disk, kSongs));
  QSignalSpy closing(form.get(), &TMainForm::closing);
  bool reentered = false;
  QTimer user;
  // An interval of 0 fires whenever events are processed, which includes the moments when the
  // running import lets events through.
  user.setInterval(0);
  QObject::connect(&user, &QTimer::timeout, form.get(), [&] {
    // The blank after "=" makes the match exact: "= 10" fits, while "= 110" does not.
    if (reentered || !form->windows().WaitForm->isVisible() || !panel6().endsWith(QLatin1String("= 10")))
      return;
    // Set before the call, because reenter() sends input events and a nested timeout must not
    // start it again.
    reentered = true;
    reenter(c);
  });
  user.start();
  // Returns only when the import has ended; the timer above does its work within this call.
  control<QAction>(*form, "miNacSkl")->trigger();
  user.stop();
  ASSERT_TRUE(reentered);
  EXPECT_FALSE(form->windows().WaitForm->isVisible());
  QTest::qWait(0);  // what waited for the import's end

  const QString imported = QStringLiteral("Počet vložených skladieb = ");
  if (c.change == FileChange::None) {
    EXPECT_EQ(topTexts(), (QStringList{QStringLiteral("pop"), QStringLiteral("rock")}));
    EXPECT_EQ(dialogs.count(QStringLiteral("message")), 0);
    const int stored = storedSongs(QStringLiteral("rock"));
    if (c.closeWindow) {
      EXPECT_LT(stored, kSongs) << "closing stops the import";
    } else {
      EXPECT_EQ(stored, kSongs) << "the import went on into the open file";
      EXPECT_EQ(panel6(), imported + QString::number(kSongs));
    }
  } else {
    QStringList expected{QStringLiteral("pop")};
    // After a rename the tree shows "pop" and "rock2", after a delete just "pop". The folder is
    // counted as well, so a file created anew under the old name would be noticed.
    if (c.change == FileChange::Rename) expected << QStringLiteral("rock2");
    EXPECT_EQ(DatabaseNames(folder.dataFolder()).size(), expected.size());
    EXPECT_EQ(topTexts(), expected);
    // The engine would go on writing the moved file's journal under the old name,
    // where nobody reads it again: the import stops and says why.
    EXPECT_EQ(
        dialogs.messages(),
        QStringList{QStringLiteral("Súbor databázy \"rock\" bol počas načítania premenovaný alebo zmazaný. "
                                   "Načítanie skladieb je zastavené.")});
    // The panel still reports a count, but not the full 400, since the import broke off.
    EXPECT_TRUE(panel6().startsWith(imported)) << panel6().toStdString();
    EXPECT_NE(panel6(), imported + QString::number(kSongs));
  }
  EXPECT_EQ(form->isVisible(), !c.closeWindow);
  // A postponed close must be carried out exactly once, and without a request the signal must not
  // come at all.
  EXPECT_EQ(closing.count(), c.closeWindow ? 1 : 0);
  if (!c.closeWindow) {
    EXPECT_TRUE(control<QAction>(*form, "miNovaDB")->isEnabled());
    EXPECT_TRUE(tree()->isEnabled());
  }
}

// The three file changes are each combined with the window left open and with the window closed.
INSTANTIATE_TEST_SUITE_P(UserActions, ReentrantImportTest,
                         ::testing::Values(ReentryCase{"Switch", FileChange::None, false},
                                           ReentryCase{"Close", FileChange::None, true},
                                           ReentryCase{"RenameThenSwitch", FileChange::Rename, false},
                                           ReentryCase{"DeleteThenSwitch", FileChange::Delete, false},
                                           ReentryCase{"RenameThenClose", FileChange::Rename, true},
                                           ReentryCase{"DeleteThenClose", FileChange::Delete, true}),
                         [](const ::testing::TestParamInfo<ReentryCase>& info) { return info.param.name; });

}  // namespace
