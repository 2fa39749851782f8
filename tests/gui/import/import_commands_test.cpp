/*
 * Imports songs into an empty database through the main window, from files picked in an open
 * dialog or from a folder picked in the chooser, and checks what is stored, listed and reported.
 * An import runs to its end inside the call that starts it, so answers are queued beforehand, and
 * what must happen meanwhile, such as a press of a button, is left to timers that fire while the
 * call processes events. openDatabase() has to come before an import, which is otherwise refused.
 * Results are read from the message panel, the list and a SongTable opened anew.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/browse/grid_columns.h"
#include "gui/core/status_bar.h"
#include "gui/core/wait_form.h"
#include "gui/import/adresar_form.h"
#include "gui/import/import_controller.h"
#include "gui/main/main_form.h"
#include "support/drive_mappings.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/song_files.h"
#include "support/temp_data_folder.h"

namespace {

// No test here expects the disk-name prompt, which cannot be cancelled: an unexpected one
// fails the test and is answered with a name of its own, so that the test still ends.
class NoPromptDialogs : public ScriptedDialogs {
 public:
  bool promptName(const QString&, const QString&, int, QString& name) override {
    ADD_FAILURE() << "unexpected disk-name prompt";
    // The counter makes the answers unexpected1, unexpected2 and so on, so two disks would not get
    // the same name.
    name = QStringLiteral("unexpected%1").arg(++m_prompts);
    return true;
  }

 private:
  int m_prompts = 0;
};

// The program reads its drives from the settings file, so the one written by the drive mappings
// takes the place of the folder's own.
ProgramPaths pathsWithDrives(const TempDataFolder& folder, const DriveMappings& drives) {
  ProgramPaths paths = folder.programPaths();
  paths.settingsFile = drives.settingsFile();
  return paths;
}

// The main window over an empty database "rock", with the drives of `drives` (disk E
// labelled CD07 and an empty drive F).
class ImportWindowTest : public ::testing::Test {
 protected:
  // The drives are set up first and the window is built over them. No database exists yet, which
  // the test of the refused commands relies on.
  ImportWindowTest() {
    m_disk = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"),
                            QStringLiteral("cdrom"));
    drives.addEmpty(QLatin1Char('F'));
    form = std::make_unique<TMainForm>(pathsWithDrives(folder, drives), &dialogs);
    form->CreateOtherWindows();
  }

  void openDatabase() {
    ASSERT_TRUE(SongTable::CreateSongTable(folder.dataFolder() + QStringLiteral("/rock.db")));
    // The window has been built already, so the node is added by hand; making it current is what
    // opens the song list.
    control<QTreeWidget>(*form, "Tree")
        ->setCurrentItem(form->browse().AddTreeNode(nullptr, QStringLiteral("rock"), NodeKind::Database));
    ASSERT_TRUE(form->browse().songList()->isOpen());
  }

  // Gives -1 when the file cannot be opened, so that a failure is not taken for an empty database.
  int storedSongs() {
    SongTable table(folder.dataFolder() + QStringLiteral("/rock.db"));
    return table.open() ? table.CountSongs() : -1;
  }

  QString panel6() const { return control<TStatusBar>(*form, "SBar")->panelText(TStatusBar::kMessagePanel); }

  // The form points to dialogs and uses the files of folder and drives, so it comes last here and
  // is destroyed first.
  TempDataFolder folder;
  DriveMappings drives;
  QString m_disk;
  NoPromptDialogs dialogs;
  std::unique_ptr<TMainForm> form;
};

TEST_F(ImportWindowTest, BothCommandsNeedADatabase) {
  // The handlers are called directly, so they reach their own check whether or not the actions are
  // enabled.
  form->imports().miNacSklClick();
  form->imports().miPrehlAdrClick();
  ASSERT_EQ(dialogs.shown().size(), 2u);
  for (const ScriptedDialogs::Shown& shown : dialogs.shown()) {
    EXPECT_EQ(shown.kind, QStringLiteral("message"));
    EXPECT_EQ(shown.text, QStringLiteral("Musí byť otvorená nejaká databáza!"));
    EXPECT_EQ(shown.caption, QStringLiteral("Chyba!"));
    EXPECT_EQ(shown.icon, Dialogs::Icon::Error);
  }
  EXPECT_FALSE(form->windows().AdresarForm->isVisible());
}

TEST_F(ImportWindowTest, MarkedFilesOfALabelledDiskGoInAndShowInTheList) {
  openDatabase();
  QStringList files;
  for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
    files << m_disk + QStringLiteral("/Rock/") + QLatin1String(name);
    ASSERT_TRUE(writeBytes(files.last(), smallMp3()));
  }
  dialogs.answerOpenFiles(files);
  // A disabled action ignores trigger(), so it is enabled first.
  control<QAction>(*form, "miNacSkl")->setEnabled(true);
  control<QAction>(*form, "miNacSkl")->trigger();

  ASSERT_GE(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown().front().kind, QStringLiteral("open"));
  EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("Označ MP3 alebo M3U súbory"));
  // For an open dialog the caption field holds the file filters, which Qt separates with ";;";
  // three are offered.
  EXPECT_EQ(dialogs.shown().front().caption.split(QStringLiteral(";;")).size(), 3);
  // The disk has a label, so no name has to be asked for.
  EXPECT_EQ(dialogs.count(QStringLiteral("name")), 0);
  EXPECT_EQ(panel6(), QStringLiteral("Počet vložených skladieb = 3"));
  EXPECT_EQ(form->browse().gridColumns()->rowCount(), 3);
  // During an import the wait window is up; afterwards the main window must take input again.
  EXPECT_TRUE(form->isEnabled());
  EXPECT_FALSE(form->windows().WaitForm->isVisible());
}

TEST_F(ImportWindowTest, TheEndSaysHowManyFilesWereSkippedAndWhy) {
  openDatabase();
  QStringList files;
  // The backslash is an ordinary character in this file's name on the test's file system, but it
  // separates folders in the stored paths, so the file is skipped.
  for (const char* name : {"a.mp3", "b\\c.mp3"}) {
    files << m_disk + QStringLiteral("/Rock/") + QLatin1String(name);
    ASSERT_TRUE(writeBytes(files.last(), smallMp3()));
  }
  files << m_disk + QStringLiteral("/Rock/notes.mp3");
  // The extension is right but the contents are not MP3, which gives the second reason: 1 + 1
  // skipped, and of three files one is stored.
  ASSERT_TRUE(writeBytes(files.last(), "just some words\n"));
  dialogs.answerOpenFiles(files);
  control<QAction>(*form, "miNacSkl")->trigger();

  EXPECT_EQ(panel6(),
            QStringLiteral("Počet vložených skladieb = 1; vynechané súbory: 2 (spätná lomka v názve: 1, "
                           "nie je čitateľný MP3 súbor: 1)"));
  EXPECT_EQ(storedSongs(), 1);
}

TEST_F(ImportWindowTest, RowsThatTheDatabaseRefusesAreCountedAndShown) {
  openDatabase();
  {
    SongTable table(folder.dataFolder() + QStringLiteral("/rock.db"));
    ASSERT_TRUE(table.open());
    QSqlQuery trigger(table.database());
    // The trigger stops every insert with a text of its own, by which the test recognises that the
    // database's error reached the user. The block closes this connection before the import
    // starts.
    ASSERT_TRUE(trigger.exec(QStringLiteral(
        "create trigger no_rock before insert on songs begin select raise(abort, 'no more rock'); end")));
  }
  QStringList files;
  for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
    files << m_disk + QStringLiteral("/Rock/") + QLatin1String(name);
    ASSERT_TRUE(writeBytes(files.last(), smallMp3()));
  }
  files << m_disk + QStringLiteral("/Rock/broken.mp3");
  // This file is unreadable and never gets as far as the database, so it is counted as skipped:
  // four files give 1 skipped and 3 refused.
  ASSERT_TRUE(writeBytes(files.last(), QByteArray(4000, 'x')));
  dialogs.answerOpenFiles(files);
  form->imports().miNacSklClick();

  EXPECT_EQ(panel6(), QStringLiteral("Počet vložených skladieb = 0; vynechané súbory: 1 (nie je čitateľný "
                                     "MP3 súbor: 1); odmietnuté skladby: 3"));
  // Three refusals lead to a single message and not to one for each row.
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages().front().startsWith(QStringLiteral("Databáza odmietla 3 skladieb.")));
  EXPECT_TRUE(dialogs.messages().front().contains(QLatin1String("no more rock")))
      << dialogs.messages().front().toStdString();
  EXPECT_EQ(storedSongs(), 0);
}

TEST_F(ImportWindowTest, FolderChosenInTheChooserIsScanned) {
  openDatabase();
  makeMp3Tree(m_disk + QStringLiteral("/music"), 25, 4);
  // This file lies outside the chosen folder; if the scan went over the whole disk, the count
  // would be 26 and not 25.
  ASSERT_TRUE(writeBytes(m_disk + QStringLiteral("/other/x.mp3"), smallMp3()));
  // The timer is set before the command because the chooser holds the call until it is closed; the
  // function runs in the chooser's event loop.
  QTimer::singleShot(0, form.get(), [this] {
    TAdresarForm* chooser = form->windows().AdresarForm;
    EXPECT_TRUE(chooser->isVisible());
    chooser->DriveCb->setCurrentIndex(chooser->DriveCb->findData(QChar(QLatin1Char('E'))));
    QTreeWidgetItem* root = chooser->DirLb->topLevelItem(0);
    QTreeWidgetItem* music = nullptr;
    // The loop also copes with an empty tree: with no root it does not run and music stays null,
    // which the next check catches.
    for (int i = 0; root && i < root->childCount(); ++i)
      if (root->child(i)->text(0) == QLatin1String("music")) music = root->child(i);
    // Anything else than E:\music would scan the machine's own drives: cancel then.
    if (!music || chooser->shownDrive() != QLatin1Char('E') || root->text(0) != QLatin1String("E:\\")) {
      ADD_FAILURE() << "the chooser does not offer E:\\music";
      QTest::mouseClick(chooser->CancelBtn, Qt::LeftButton);
      return;
    }
    chooser->DirLb->setCurrentItem(music);
    chooser->FilterCb->setCurrentIndex(0);
    QTest::mouseClick(chooser->OkBtn, Qt::LeftButton);
  });
  // While the scan runs, the pointer leaving a control (an empty hint) blanks nothing.
  QStringList shown;
  QTimer watcher;
  // With an interval of 0 the timer fires whenever the event loop has nothing else to do, so it
  // looks at the panel many times during the scan.
  watcher.setInterval(0);
  QObject::connect(&watcher, &QTimer::timeout, form.get(), [this, &shown] {
    if (!form->windows().WaitForm->isVisible()) return;
    // Qt sends a status tip with an empty text when the pointer leaves a control that had one.
    QStatusTipEvent left{QString()};
    QApplication::sendEvent(control<QTreeWidget>(*form, "Tree"), &left);
    // Only changes are recorded, so the list holds the sequence of texts and not one entry for
    // each tick.
    if (shown.isEmpty() || shown.last() != panel6()) shown << panel6();
  });
  watcher.start();
  form->imports().miPrehlAdrClick();
  watcher.stop();

  // An empty list would mean that the watcher never saw the wait window, and the checks below
  // would prove nothing.
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.first(), QStringLiteral("Vyhľadávam MP3/M3U súbory a čítam ID3 Tag"));
  EXPECT_FALSE(shown.contains(QString())) << shown.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(panel6(), QStringLiteral("Počet vložených skladieb = 25"));
  EXPECT_EQ(form->browse().gridColumns()->rowCount(), 25);
  EXPECT_TRUE(form->browse().songList()->isOpen());
  EXPECT_TRUE(form->isEnabled());
}

TEST_F(ImportWindowTest, CancelledChooserImportsNothingAndReopensTheList) {
  openDatabase();
  QTimer::singleShot(0, form.get(),
                     [this] { QTest::mouseClick(form->windows().AdresarForm->CancelBtn, Qt::LeftButton); });
  form->imports().miPrehlAdrClick();
  // The list must be open again after a cancelled choice, as it was before the command.
  EXPECT_TRUE(form->browse().songList()->isOpen());
  EXPECT_EQ(storedSongs(), 0);
}

TEST_F(ImportWindowTest, AbortButtonStopsTheImportAndKeepsWhatWentIn) {
  openDatabase();
  // With 80 files the import is far from its end when the first count, 10, is shown.
  const QStringList files = makeMp3Tree(m_disk, 80);
  dialogs.answerOpenFiles(files);
  // Presses "Preruš" as soon as the status bar shows the first count.
  QTimer presser;
  presser.setInterval(0);
  QObject::connect(&presser, &QTimer::timeout, form.get(), [this, &presser] {
    if (!form->windows().WaitForm->isVisible() || !panel6().endsWith(QLatin1String("= 10"))) return;
    QTest::mouseClick(form->windows().WaitForm->PrerusBtn, Qt::LeftButton);
    // The timer stops after one press, so later ticks do not click again.
    presser.stop();
  });
  presser.start();
  form->imports().miNacSklClick();

  EXPECT_EQ(panel6(), QStringLiteral("Počet vložených skladieb = 10"));
  // Exactly the ten songs counted so far are kept: stopping neither undoes them nor lets an
  // eleventh in.
  EXPECT_EQ(storedSongs(), 10);
  EXPECT_EQ(form->browse().gridColumns()->rowCount(), 10);
  EXPECT_TRUE(form->isEnabled());
  EXPECT_FALSE(form->windows().WaitForm->isVisible());
}

TEST_F(ImportWindowTest, EmptyDriveInTheChooserGoesBackToThePreviousDrive) {
  TAdresarForm* chooser = form->windows().AdresarForm;
  drives.addDisk(QLatin1Char('G'), QStringLiteral("DATA"), QStringLiteral("00000001"));
  // Disk G was added after the window was built, so the chooser is given the drives again; with E
  // and F that makes three.
  chooser->setVolumes(drives.volumes());
  ASSERT_EQ(chooser->DriveCb->count(), 3);
  EXPECT_EQ(chooser->DriveCb->currentText(), QStringLiteral("E: [CD07]"));
  EXPECT_EQ(chooser->shownDrive(), QLatin1Char('E'));

  // F has no disk in it. The change is first reported and then taken back, and the box, the shown
  // drive and the chosen folder must all agree on E again.
  chooser->DriveCb->setCurrentIndex(chooser->DriveCb->findData(QChar(QLatin1Char('F'))));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("Disk nie je prístupný"));
  EXPECT_EQ(dialogs.shown().front().caption, QStringLiteral("Chyba!"));
  EXPECT_EQ(dialogs.shown().front().icon, Dialogs::Icon::Error);
  EXPECT_EQ(chooser->DriveCb->currentData().toChar(), QLatin1Char('E'));
  EXPECT_EQ(chooser->shownDrive(), QLatin1Char('E'));
  EXPECT_EQ(chooser->chosenFolder(), m_disk);

  chooser->DriveCb->setCurrentIndex(chooser->DriveCb->findData(QChar(QLatin1Char('G'))));
  // Still the one message from drive F: changing to a drive with a disk raises none.
  EXPECT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(chooser->shownDrive(), QLatin1Char('G'));
  EXPECT_EQ(chooser->DirLb->topLevelItem(0)->text(0), QStringLiteral("G:\\"));
  EXPECT_EQ(chooser->chosenFolder(), drives.folder(QLatin1Char('G')));
  chooser->FilterCb->setCurrentIndex(1);
  EXPECT_EQ(chooser->chosenExtension(), QStringLiteral(".m3u"));
}

TEST_F(ImportWindowTest, WaitWindowFitsItsLabelAndClearsTheFlag) {
  TWaitForm* wait = form->windows().WaitForm;
  // The flag is set as if an earlier import had been stopped; showing the window must clear it, or
  // the next import would end at once.
  wait->Aborted = true;
  wait->show();
  EXPECT_FALSE(wait->Aborted);
  // The label is 5 pixels wider than its text: a text of 200 pixels gives 205.
  const int labelWidth = wait->fontMetrics().horizontalAdvance(wait->LabSprava->text()) + 5;
  EXPECT_EQ(wait->LabSprava->width(), labelWidth);
  // The margin on the left is repeated on the right: with the label at x = 20 and 205 wide, the
  // window is 245 wide, and a button of 75 would stand at (245 - 75) / 2 = 85.
  EXPECT_EQ(wait->width(), 2 * wait->LabSprava->x() + labelWidth);
  EXPECT_EQ(wait->PrerusBtn->x(), (wait->width() - wait->PrerusBtn->width()) / 2);
  EXPECT_EQ(wait->PrerusBtn->text(), QStringLiteral("Preruš"));
  QTest::mouseClick(wait->PrerusBtn, Qt::LeftButton);
  EXPECT_TRUE(wait->Aborted);
  wait->hide();
}

}  // namespace
