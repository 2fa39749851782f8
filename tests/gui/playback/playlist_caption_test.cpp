/*
 * Sends mouse clicks to the playlist window's caption bar and checks what the bar, the window, the
 * playlist and the player report afterwards. The fixture writes playable files to a mapped drive,
 * records them in a database and adds them to the playlist through the tree's menu command, so a
 * test starts with three entries and an exposed window. The bar belongs to that window and is
 * looked up once the window is up; clicks address its buttons by number. The last test changes the
 * live settings instead and reopens the window through the main form's action.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QListView>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/core/caption_bar.h"
#include "gui/core/main_form.h"
#include "gui/playback/player_controller.h"
#include "gui/playback/playlist_controller.h"
#include "gui/playback/playlist_form.h"
#include "gui/settings/settings_controller.h"
#include "playback/playlist.h"
#include "support/drive_mappings.h"
#include "support/main_form_controls.h"
#include "support/mp3_maker.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

// The main window over the database "rock" of three playable songs on drive E, all of
// them in the playlist, whose window is shown.
class PlaylistCaptionTest : public ::testing::Test {
 protected:
  // The initialiser calls paths(), which already uses the drives, the folder and m_disk, so those
  // members must stay declared before form. The output module is set here, before a test can start
  // playback.
  PlaylistCaptionTest() : form(paths(), &dialogs) {
    form.CreateOtherWindows();
    form.players().player().MpegPlay().setOutputModule(QStringLiteral("test"));
  }
  // Besides returning the paths it registers drive E and stores its folder in m_disk, which
  // SetUp() needs for writing the files.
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
      song.disklab = QStringLiteral("CD07");
      song.subor = QStringLiteral("E:\\") + QLatin1String(name) + QStringLiteral(".mp3");
      // The number matches the serial 00000007 that drive E was registered with.
      song.serial = 7;
      song.sekundy = 4;
      ASSERT_TRUE(table.InsertSong(song));
    }
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeWidgetItem* node = form.browse().AddTreeNode(nullptr, QStringLiteral("rock"), NodeKind::Database);
    control<QTreeWidget>(form, "Tree")->setCurrentItem(node);
    form.browse().TreeChange(node);
    // The menu is never popped up, so the signal that precedes a real opening is emitted by hand
    // before its command is triggered.
    emit control<QMenu>(form, "TreePM")->aboutToShow();
    control<QAction>(form, "tmiPridDoPl")->trigger();
    ASSERT_EQ(playlist().count(), 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    bar = CaptionBar::of(&window());
    ASSERT_NE(bar, nullptr);
  }

  TPlaylistForm& window() { return *form.windows().PlaylistForm; }
  Playlist& playlist() { return form.playlists().playlist(); }
  PlaybackController& player() { return form.players().player(); }
  void clickCaption(int number) {
    // The rectangle is asked for at each click because rolling up or unrolling changes which
    // buttons have room in the bar.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRectInBar(number).center());
  }
  QList<int> selectedRows() {
    QList<int> rows;
    for (const QModelIndex& index : window().lbPlaylist->selectionModel()->selectedRows())
      rows << index.row();
    // The selection model promises no row order, so the rows are sorted before they are compared.
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  DriveMappings drives;
  QString m_disk;
  TempDataFolder folder;
  ScriptedDialogs dialogs;
  TMainForm form;
  CaptionBar* bar = nullptr;
};

TEST_F(PlaylistCaptionTest, ThePinKeepsTheWindowsPlaceEntriesAndMarks) {
  EXPECT_EQ(bar->kind(), CaptionKind::Player);
  EXPECT_TRUE(window().windowFlags() & Qt::WindowStaysOnTopHint);
  window().move(210, 160);
  const QPoint place = window().pos();
  playlist().setMarks({true, false, true});
  ASSERT_EQ(selectedRows(), (QList<int>{0, 2}));
  playlist().setCurrentIndex(1);

  // The window starts on top, so the first click must clear the pin and the second must set it
  // again.
  for (const bool onTop : {false, true}) {
    clickCaption(bar->stayOnTopButton());
    EXPECT_EQ(bar->StaysOnTop(), onTop);
    // The native window's flag is checked as well, since the bar's own state would not show
    // whether the change reached it.
    EXPECT_EQ(bool(window().windowHandle()->flags() & Qt::WindowStaysOnTopHint), onTop);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().pos(), place);
    EXPECT_EQ(window().lbPlaylist->model()->rowCount(), 3);
    EXPECT_EQ(selectedRows(), (QList<int>{0, 2}));
    EXPECT_EQ(playlist().marks(), (QList<bool>{true, false, true}));
    EXPECT_EQ(playlist().CurrentIndex(), 1);
  }
}

TEST_F(PlaylistCaptionTest, RolledUpTheWindowIsAMiniPlayerWhoseButtonsDriveThePlayer) {
  const int full = window().height();
  clickCaption(bar->rollUpButton());
  ASSERT_TRUE(bar->RolledUp());
  EXPECT_EQ(window().height(), bar->decorationHeight());
  EXPECT_EQ(bar->shownTitle(), window().windowTitle()) << "nothing plays: the window's own caption";
  EXPECT_FALSE(window().PauseBtn->isEnabled());

  clickCaption(7);  // play
  ASSERT_TRUE(player().PlaylistPlaying());
  EXPECT_EQ(bar->shownTitle(), QStringLiteral("Band - a"));
  EXPECT_TRUE(window().PauseBtn->isEnabled());
  EXPECT_TRUE(window().StopBtn->isEnabled());

  clickCaption(4);  // next
  EXPECT_EQ(playlist().CurrentIndex(), 1);
  EXPECT_EQ(bar->shownTitle(), QStringLiteral("Band - b"));
  clickCaption(8);  // previous
  EXPECT_EQ(playlist().CurrentIndex(), 0);

  clickCaption(6);  // pause
  // A paused playlist still counts as playing; only the stop below ends that.
  EXPECT_TRUE(player().PlaylistPlaying());
  clickCaption(5);  // stop
  EXPECT_FALSE(player().PlaylistPlaying());
  EXPECT_FALSE(window().StopBtn->isEnabled());
  EXPECT_EQ(bar->shownTitle(), window().windowTitle());

  // Playback is started again so that the title check after unrolling proves the song's name is
  // dropped even while a song plays.
  clickCaption(7);
  ASSERT_TRUE(player().PlaylistPlaying());
  clickCaption(bar->rollUpButton());
  EXPECT_FALSE(bar->RolledUp());
  EXPECT_EQ(window().height(), full);
  EXPECT_EQ(bar->shownTitle(), window().windowTitle()) << "unrolled, the window's own caption";
  // Unrolled, the play button has an empty rectangle, so it offers nothing to click, while the
  // close button still works.
  EXPECT_TRUE(bar->button(7).ButtonRect.isEmpty());
  clickCaption(1);  // close
  EXPECT_FALSE(window().isVisible());
}

TEST_F(PlaylistCaptionTest, TheOpeningCommandUnrollsOnlyWhenThePreferenceSaysSo) {
  ProgramSettings::Options& options = form.settings().values().options;
  QAction* open = control<QAction>(form, "miPlaylist");
  const int full = window().height();
  // Rolls the window up without a click, then closes it, so the command below has to reopen a
  // rolled-up window.
  bar->setChecked(bar->rollUpButton(), 1);
  window().close();

  options.noMiniWindows = false;
  open->trigger();
  EXPECT_TRUE(window().isVisible());
  EXPECT_TRUE(bar->RolledUp());
  EXPECT_EQ(window().height(), bar->decorationHeight());

  options.noMiniWindows = true;
  open->trigger();  // also while it is open
  EXPECT_FALSE(bar->RolledUp());
  EXPECT_EQ(window().height(), full);
}

}  // namespace
