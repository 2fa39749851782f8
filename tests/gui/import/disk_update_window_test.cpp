/*
 * Runs the disk update once, from the pop-up menu of a disk node to the summary in the status bar.
 * The files on the disk and the rows in the database are prepared so that one is new, one
 * unchanged and one missing, all before the form is built. The answer to the question is queued
 * before the command is triggered, because the command asks it while it runs.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include "browse/song_list_model.h"
#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/core/status_bar.h"
#include "gui/main/main_form.h"
#include "support/drive_mappings.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/song_files.h"
#include "support/temp_data_folder.h"

namespace {

// Only the settings file is exchanged, for the one that describes the mapped drives; the other
// paths stay in the temporary folder.
ProgramPaths pathsWithDrives(const TempDataFolder& folder, const DriveMappings& drives) {
  ProgramPaths paths = folder.programPaths();
  paths.settingsFile = drives.settingsFile();
  return paths;
}

// "Aktualizuj disk" on the pop-up menu of a disk node: the disk in drive E holds a.mp3
// as stored and a new b.mp3; the stored c.mp3 is gone and the user removes it.
TEST(DiskUpdateWindow, TheDiskNodesCommandAddsTheNewFileAndRemovesTheMissingOneOnYes) {
  TempDataFolder folder;
  DriveMappings drives;
  const QString disk = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"),
                                      QStringLiteral("cdrom"));
  ASSERT_TRUE(writeBytes(disk + QStringLiteral("/a.mp3"), smallMp3()));
  ASSERT_TRUE(writeBytes(disk + QStringLiteral("/b.mp3"), smallMp3()));
  const QString file = folder.dataFolder() + QStringLiteral("/rock.db");
  ASSERT_TRUE(SongTable::CreateSongTable(file));
  {
    // The block closes this table before the form opens the same file.
    SongTable table(file);
    ASSERT_TRUE(table.open());
    for (const char* name : {"a.mp3", "c.mp3"}) {
      TSongInfo song;
      song.skladba = QString::fromUtf8(name);
      song.interpret = QStringLiteral("Queen");
      // The same number as the serial given to addDisk() as text, so these rows belong to the disk
      // now in drive E.
      song.serial = 0x1A2B3C4D;
      song.disklab = QStringLiteral("CD07");
      song.subor = QStringLiteral("D:\\") + QString::fromUtf8(name);  // imported from another drive letter
      // Whole kilobytes, rounded down: 2500 bytes would give 2.
      song.velkost = qint32(smallMp3().size() / 1024);
      ASSERT_TRUE(table.InsertSong(song));
    }
  }

  ScriptedDialogs dialogs;
  dialogs.answerYesNo(true);
  TMainForm form(pathsWithDrives(folder, drives), &dialogs);
  form.CreateOtherWindows();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* tree = control<QTreeWidget>(form, "Tree");
  QTreeWidgetItem* rock = form.browse().AddTreeNode(nullptr, QStringLiteral("rock"), NodeKind::Database);
  tree->setCurrentItem(rock);
  form.browse().ExpandNode(rock, NodeKind::Disk);
  // Both stored songs are on CD07, so the database has a single disk node.
  ASSERT_EQ(rock->childCount(), 1);
  tree->setCurrentItem(rock->child(0));

  // The signal is emitted by hand because a menu really opened would wait for the user; it comes
  // before the check that the item is enabled.
  emit control<QMenu>(form, "TreePM")->aboutToShow();
  QAction* item = control<QAction>(form, "tmiAktDisk");
  ASSERT_TRUE(item->isEnabled());
  item->trigger();

  ASSERT_EQ(dialogs.count(QStringLiteral("question")), 1);
  // The row says D:\c.mp3, and the question names the file on the drive where the disk is now.
  EXPECT_TRUE(dialogs.shown().back().text.contains(QStringLiteral("E:\\c.mp3")));
  EXPECT_EQ(control<TStatusBar>(form, "SBar")->panelText(TStatusBar::kMessagePanel),
            QStringLiteral("Disk \"CD07\": pridané 1, zmenené 0, nezmenené 1, chýbajúce 1; odstránené 1"));
  // Two rows were stored, b.mp3 was added and c.mp3 removed: 2 + 1 - 1 = 2.
  EXPECT_EQ(form.browse().songList()->songCount(), 2);
}

}  // namespace
