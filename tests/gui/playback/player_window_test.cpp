#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/core/command_registry.h"
#include "gui/core/main_form.h"
#include "gui/core/track_bar.h"
#include "gui/playback/player_controller.h"
#include "support/drive_mappings.h"
#include "support/main_form_controls.h"
#include "support/mp3_maker.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

// The main window over the database "rock" whose three songs lie on drive E.
class PlayerWindowTest : public ::testing::Test {
 protected:
  PlayerWindowTest() : form(paths(), &dialogs) {
    form.CreateOtherWindows();
    form.players().player().MpegPlay().setOutputModule(QStringLiteral("test"));
  }
  ProgramPaths paths() {
    m_disk = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("00000007"));
    ProgramPaths result = folder.programPaths();
    result.settingsFile = drives.settingsFile();
    return result;
  }
  void SetUp() override {
    const QString file = folder.dataFolder() + QStringLiteral("/rock.db");
    ASSERT_TRUE(SongTable::CreateSongTable(file));
    SongTable table(file);
    ASSERT_TRUE(table.open());
    for (const char* name : {"a", "b", "c"}) {
      ASSERT_TRUE(
          makeMp3(m_disk + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".mp3"), Mp3Recipe{4}));
      TSongInfo song;
      song.interpret = QStringLiteral("Band");
      song.skladba = QString::fromLatin1(name);
      song.album = QStringLiteral("LP");
      song.disklab = QStringLiteral("CD07");
      song.subor = QStringLiteral("E:\\") + QLatin1String(name) + QStringLiteral(".mp3");
      song.serial = 7;
      song.sekundy = 4;
      ASSERT_TRUE(table.InsertSong(song));
    }
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeWidgetItem* node = form.browse().AddTreeNode(nullptr, QStringLiteral("rock"), NodeKind::Database);
    control<QTreeWidget>(form, "Tree")->setCurrentItem(node);
    form.browse().TreeChange(node);
    ASSERT_EQ(control<QTableView>(form, "DBGridEh")->model()->rowCount(), 3);
  }
  QAction* item(const char* name) { return control<QAction>(form, name); }
  QToolButton* button(const char* name) { return control<QToolButton>(form, name); }
  QLabel* label(const char* name) { return control<QLabel>(form, name); }

  DriveMappings drives;
  QString m_disk;
  TempDataFolder folder;
  ScriptedDialogs dialogs;
  TMainForm form;
};

TEST_F(PlayerWindowTest, PlaysFromTheGridMovesWithTheButtonsAndStops) {
  QTableView* grid = control<QTableView>(form, "DBGridEh");
  PlaybackController& player = form.players().player();
  EXPECT_TRUE(item("miHraj")->isEnabled());
  EXPECT_FALSE(button("bbPauseBtn")->isEnabled());
  EXPECT_FALSE(button("bbPrevBtn")->isEnabled());  // the first row

  const QModelIndex first = grid->model()->index(0, 0);
  const QPoint at = grid->visualRect(first).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);  // a view takes a double click after a press
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(player.GridPlaying());
  EXPECT_EQ(label("LabTitul")->text(), QStringLiteral("Band - a"));
  EXPECT_EQ(label("LabTotal")->text(), QStringLiteral("00:04"));
  EXPECT_TRUE(button("bbPauseBtn")->isEnabled());
  EXPECT_TRUE(control<TTrackBarNew>(form, "SlideBar")->isEnabled());

  QTest::mouseClick(button("bbNextBtn"), Qt::LeftButton);
  EXPECT_EQ(grid->currentIndex().row(), 1);
  EXPECT_EQ(label("LabTitul")->text(), QStringLiteral("Band - b"));
  QTest::mouseClick(button("bbNextBtn"), Qt::LeftButton, Qt::ControlModifier);  // Ctrl: the last row
  EXPECT_EQ(grid->currentIndex().row(), 2);
  EXPECT_FALSE(button("bbNextBtn")->isEnabled());

  // The time display switches with a click on the position label.
  QTest::mouseClick(label("LabAktPoz"), Qt::LeftButton);
  EXPECT_TRUE(item("miCasZostvajuci")->isChecked());
  ASSERT_TRUE(QTest::qWaitFor([&] { return label("LabAktPoz")->text().startsWith(QLatin1Char('-')); }, 3000));

  item("miZastav")->trigger();
  EXPECT_FALSE(player.GridPlaying());
  EXPECT_FALSE(button("bbStopBtn")->isEnabled());
  EXPECT_EQ(label("LabAktPoz")->text(), QStringLiteral("00:00"));
  EXPECT_TRUE(label("LabTitul")->text().isEmpty());

  // Moving through the grid while nothing plays only moves the row.
  item("miPrva")->trigger();
  EXPECT_EQ(grid->currentIndex().row(), 0);
  EXPECT_FALSE(player.GridPlaying());
}

TEST_F(PlayerWindowTest, EveryPlayerCommandIsBuiltAndTheRepeatItemsFollowTheMode) {
  for (const char* name :
       {"miHraj", "miPauza", "miZastav", "miPrva", "miPredch", "miNasl", "miPosl", "miHrajWamp", "gmiHrajSkl",
        "miCasUbehnuty", "miCasZostvajuci", "miNeopPlist", "miOpakSkl", "miOpakPlist"})
    EXPECT_TRUE(form.commands().isBuilt(item(name))) << name;
  PlaybackController& player = form.players().player();
  player.CycleRepeat();
  EXPECT_TRUE(item("miOpakSkl")->isChecked());
  item("miOpakPlist")->trigger();
  EXPECT_EQ(player.Repeat(), RepeatMode::Playlist);
}

}  // namespace
