/*
 * Copies songs from simulated disks to a simulated target drive through the copy window, and
 * checks the files that arrive and the messages shown. Drive letters are mapped to temporary
 * folders by a settings file, which has to be complete before the main window is built. The
 * windows are modal, so a test hands its steps over as a callback that a timer runs once the
 * window is open: copyCommand does this for the copy window and chooseNewTarget, nested in it, for
 * the folder chooser. Control returns to the test when the windows have closed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "browse/song_list_model.h"
#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/copy/ciel_adr_form.h"
#include "gui/copy/copy_controller.h"
#include "gui/copy/wait_progr_form.h"
#include "gui/core/wait_form.h"
#include "gui/main/main_form.h"
#include "support/drive_mappings.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

// Swaps in the settings file that holds the drive mappings; the other paths stay those of the
// temporary folder.
ProgramPaths pathsWithDrives(const TempDataFolder& folder, const DriveMappings& drives) {
  ProgramPaths paths = folder.programPaths();
  paths.settingsFile = drives.settingsFile();
  return paths;
}

// The main window over a database "rock" whose songs lie on the disks CD07 (E:) and
// CD09 (F:, in its drive only when `secondDiskIn`).
class CopyWindowTest : public ::testing::Test {
 protected:
  CopyWindowTest() {
    // The serials are hexadecimal here and decimal in the song rows: 0000000B is the 11 of CD07,
    // and 0000000C the 12 of CD09.
    targetDrive = drives.addDisk(QLatin1Char('T'), QStringLiteral("USB"), QStringLiteral("0000000D"));
    const QString e = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("0000000B"));
    write(e + QStringLiteral("/music/rock/a.mp3"));
    write(e + QStringLiteral("/music/b.mp3"));
  }

  // Without the second disk the database still lists its song, which is how a disk that is not in
  // its drive is simulated.
  void start(bool secondDiskIn) {
    if (secondDiskIn) {
      drives.addDisk(QLatin1Char('F'), QStringLiteral("CD09"), QStringLiteral("0000000C"));
      write(drives.folder(QLatin1Char('F')) + QStringLiteral("/c.mp3"));
    }
    form = std::make_unique<TMainForm>(pathsWithDrives(folder, drives), &dialogs);
    form->CreateOtherWindows();
    const QString path = folder.dataFolder() + QStringLiteral("/rock.db");
    ASSERT_TRUE(SongTable::CreateSongTable(path));
    {
      // The block ends the use of the table before the main window opens the same file.
      SongTable table(path);
      ASSERT_TRUE(table.open());
      const struct {
        const char *title, *disk, *file;
        int serial, track;
      } songs[] = {{"One", "CD07", "E:\\music\\rock\\a.mp3", 11, 1},
                   {"Two", "CD07", "E:\\music\\b.mp3", 11, 2},
                   {"A/B", "CD09", "F:\\c.mp3", 12, 7}};
      // The rows are picked for their target names: tracks 1, 2 and 7 start the file names, the
      // slash in "A/B" cannot stay in one, and the three files lie at different folder depths.
      for (const auto& s : songs) {
        TSongInfo song;
        song.interpret = QStringLiteral("Queen");
        song.skladba = QString::fromUtf8(s.title);
        song.disklab = QString::fromUtf8(s.disk);
        song.serial = s.serial;
        song.track = s.track;
        song.subor = QString::fromUtf8(s.file);
        ASSERT_TRUE(table.InsertSong(song));
      }
    }
    // Making the node current opens its song list, and the copy command needs an open list to be
    // enabled.
    QTreeWidgetItem* rock = form->browse().AddTreeNode(nullptr, QStringLiteral("rock"), NodeKind::Database);
    control<QTreeWidget>(*form, "Tree")->setCurrentItem(rock);
    ASSERT_TRUE(form->browse().songList()->isOpen());
  }

  // Each file holds its own path as content, so that no source file is empty.
  static void write(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(path.toUtf8());
  }

  // "Kopíruj na disk", then `inWindow` in the prepared window.
  void copyCommand(const std::function<void(TWaitProgrForm&)>& inWindow) {
    // Queued before the trigger, because the trigger blocks as long as the modal window is open;
    // the timer then fires inside that window's event loop. The callback is captured by value, so
    // the queued call has its own copy.
    QTimer::singleShot(0, form.get(), [this, inWindow] {
      TWaitProgrForm* window = form->windows().WaitProgrForm;
      EXPECT_TRUE(window->isVisible());
      inWindow(*window);
      // If the steps leave the window open it is closed here, since otherwise the trigger would
      // never return and the test would hang.
      if (window->isVisible() && window->isModal()) window->close();
    });
    QAction* command = control<QAction>(*form, "tmnKopNaDisk");
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
  }

  // BtnAdresar: in the chooser, drive T: and a new folder "copy" in its root.
  void chooseNewTarget(TWaitProgrForm& window) {
    // The same arrangement one level deeper: the click at the end blocks until the chooser is
    // closed.
    QTimer::singleShot(0, form.get(), [this] {
      TcielAdrForm* chooser = form->windows().cielAdrForm;
      EXPECT_TRUE(chooser->isVisible());
      EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Cieľový adresár"));
      chooser->DriveCb->setCurrentIndex(chooser->DriveCb->findData(QChar(QLatin1Char('T'))));
      chooser->ebVytv->setText(QStringLiteral("co:py"));  // the colon is not taken
      EXPECT_EQ(chooser->ebVytv->text(), QStringLiteral("copy"));
      chooser->PotvrdBtn->click();
      EXPECT_FALSE(chooser->isVisible());
      // Keeps a chooser that did not accept the input from blocking the run after the failed
      // expectation.
      if (chooser->isVisible()) chooser->reject();
    });
    window.BtnAdresar->click();
  }

  // Gives paths relative to the target folder, sorted, because the iterator promises no order.
  // Hidden files are included so that leftovers of an unfinished copy would show up; a folder that
  // does not exist gives an empty list.
  QStringList copied() const {
    QStringList files;
    QDirIterator it(target(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(target()).relativeFilePath(it.next());
    files.sort();
    return files;
  }
  QString target() const { return targetDrive + QStringLiteral("/copy"); }

  TempDataFolder folder;
  DriveMappings drives;
  ScriptedDialogs dialogs;
  std::unique_ptr<TMainForm> form;
  // A member, not a local, because the function queues itself again by name and has to stay alive
  // until the timer calls it.
  std::function<void()> pressStop;
  QString targetDrive;
};

TEST_F(CopyWindowTest, StartNeedsATargetAndAPatternUnlessNamesAreKept) {
  start(false);
  copyCommand([this](TWaitProgrForm& window) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kopírovanie súborov"));
    EXPECT_EQ(window.BtnAkcia->text(), QStringLiteral("Start"));
    EXPECT_FALSE(window.BtnAkcia->isEnabled());
    EXPECT_TRUE(window.cbAdr->isChecked());
    EXPECT_EQ(window.ebFormat->text(), QStringLiteral("%4 - %2.mp3"));
    // The slash and the question mark are dropped on input, so the pattern itself cannot add
    // folders or characters that file names do not allow.
    window.ebFormat->setText(QStringLiteral("%1/%2?"));
    EXPECT_EQ(window.ebFormat->text(), QStringLiteral("%1%2"));
    chooseNewTarget(window);
    EXPECT_EQ(window.ebAdresar->text(), target());
    EXPECT_TRUE(QFileInfo(target()).isDir());
    EXPECT_TRUE(window.BtnAkcia->isEnabled());
    // An empty pattern blocks the start, but only while names are built from it. Once cbMeno keeps
    // the old names, the pattern is disabled and no longer counts.
    window.ebFormat->clear();
    EXPECT_FALSE(window.BtnAkcia->isEnabled());
    window.cbMeno->click();
    EXPECT_FALSE(window.ebFormat->isEnabled());
    EXPECT_TRUE(window.BtnAkcia->isEnabled());
  });
  EXPECT_TRUE(copied().isEmpty());  // closed without "Start"
  // The target folder is chosen anew every time.
  copyCommand([](TWaitProgrForm& window) {
    // The second opening forgets the target but remembers cbMeno, so the start button is disabled
    // for want of a folder alone.
    EXPECT_TRUE(window.ebAdresar->text().isEmpty());
    EXPECT_FALSE(window.BtnAkcia->isEnabled());
    EXPECT_TRUE(window.cbMeno->isChecked());
  });
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CopyWindowTest, TheSecondDiskAsksOnceAndRetryCopiesIt) {
  start(true);
  // The prompt for CD09 comes even though the disk is in its drive; the retry then finds it, so
  // one answer is enough.
  dialogs.answerChoice(Dialogs::Choice::Retry);
  copyCommand([this](TWaitProgrForm& window) {
    chooseNewTarget(window);
    window.BtnAkcia->click();
  });
  // The pattern "%4 - %2.mp3" puts track and title together, and the slash of "A/B" becomes an
  // underscore. With cbAdr checked the source folders are kept below the target; c.mp3 lay in the
  // root of its drive and so gets none.
  EXPECT_EQ(copied(), QStringList({"7 - A_B.mp3", "music/2 - Two.mp3", "music/rock/1 - One.mp3"}));
  ASSERT_EQ(dialogs.count(QStringLiteral("choice")), 1);
  EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("Vlož CD s názvom : \" CD09 \""));
  EXPECT_EQ(dialogs.shown().front().caption, QStringLiteral("Potvrdenie"));
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("Skopírované skladby: 3\n")))
      << dialogs.messages().first().toStdString();
  TWaitProgrForm* window = form->windows().WaitProgrForm;
  EXPECT_FALSE(window->isVisible());
  // One step for each of the three songs.
  EXPECT_EQ(window->ProgressBar1->value(), 3);
  EXPECT_TRUE(form->isEnabled());
  EXPECT_FALSE(form->windows().WaitForm->isVisible());
}

TEST_F(CopyWindowTest, IgnoreSkipsTheMissingDiskAndStopEndsTheCopy) {
  start(false);
  dialogs.answerChoice(Dialogs::Choice::Ignore);
  copyCommand([this](TWaitProgrForm& window) {
    // Without the folders both songs of CD07 land directly in the target.
    window.cbAdr->setChecked(false);
    chooseNewTarget(window);
    window.BtnAkcia->click();
  });
  EXPECT_EQ(copied(), QStringList({"1 - One.mp3", "2 - Two.mp3"}));
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages().first().contains(QStringLiteral("preskočených diskoch: 1")));

  // "Stop" at the first song: nothing more is copied and no part of a file is left.
  dialogs.clear();
  // Removes the files of the first run, so that those counted later come from the stopped copy
  // alone. The chooser makes the folder again.
  QDir(target()).removeRecursively();
  copyCommand([this](TWaitProgrForm& window) {
    chooseNewTarget(window);
    // Pressed once the copy runs (the events get through at its first song).
    pressStop = [this, &window] {
      // The button is still "Start" until the copy runs, so the check queues itself again until
      // copying() is true; a click too early would not mean "Stop".
      if (!window.copying()) {
        QTimer::singleShot(0, form.get(), pressStop);
        return;
      }
      // While the copy runs, the same button serves as "Stop", and both the options and the main
      // window are locked.
      EXPECT_EQ(window.BtnAkcia->text(), QStringLiteral("Stop"));
      EXPECT_FALSE(window.cbAdr->isEnabled());
      EXPECT_FALSE(form->isEnabled());
      window.BtnAkcia->click();
    };
    QTimer::singleShot(0, form.get(), pressStop);
    window.BtnAkcia->click();
  });
  // The stop may take effect before or after the first song is finished, so none or one file is
  // right. A name with a leading dot would be a part left behind.
  EXPECT_LE(copied().size(), 1);
  for (const QString& file : copied()) EXPECT_FALSE(file.startsWith(QLatin1Char('.'))) << file.toStdString();
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("Kopírovanie bolo prerušené.")));
  EXPECT_TRUE(form->isEnabled());
}

TEST_F(CopyWindowTest, SongsThatThePatternGivesOneNameAreShownAsClashes) {
  start(false);
  // CD09 is not in its drive, so its song has to be skipped before the clash can be counted.
  dialogs.answerChoice(Dialogs::Choice::Ignore);
  copyCommand([this](TWaitProgrForm& window) {
    window.cbAdr->setChecked(false);
    // The pattern uses only the artist, and every song is by Queen, so all would be called
    // Queen.mp3.
    window.ebFormat->setText(QStringLiteral("%1.mp3"));
    chooseNewTarget(window);
    window.BtnAkcia->click();
  });
  // The first song gets the name and b.mp3 is reported instead of overwriting it. The count is 1,
  // not 2, because the third song was skipped along with its disk.
  EXPECT_EQ(copied(), QStringList({"Queen.mp3"}));
  ASSERT_EQ(dialogs.messages().size(), 1);
  const QString result = dialogs.messages().first();
  EXPECT_TRUE(result.contains(QStringLiteral("rovnaké meno ako iná skladba: 1"))) << result.toStdString();
  EXPECT_TRUE(result.contains(QStringLiteral("E:\\music\\b.mp3: the name Queen.mp3")))
      << result.toStdString();
  EXPECT_EQ(dialogs.shown().back().icon, Dialogs::Icon::Warning);
}

}  // namespace
