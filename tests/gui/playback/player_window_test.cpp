/*
 * Tests playback from the song grid and from the playlist, together with the controls that show
 * and steer it. The fixture writes three short MP3 files to a mapped disk, stores them in a
 * database and selects its node, so that each test starts with three grid rows. Grid and playlist
 * share one player but count as separate origins: starting the playlist ends grid playback, and
 * the main window's buttons answer to grid songs alone. A derived fixture fills the playlist first
 * and then works the title strip of its window. One test without the fixture follows the player's
 * choices from the settings file and back.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include "browse/song_list_model.h"
#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/core/caption_bar.h"
#include "gui/core/command_registry.h"
#include "gui/core/grid_songs_drag.h"
#include "gui/core/track_bar.h"
#include "gui/main/main_form.h"
#include "gui/playback/player_controller.h"
#include "gui/playback/playlist_controller.h"
#include "gui/playback/playlist_form.h"
#include "gui/settings/settings_controller.h"
#include "playback/playlist.h"
#include "settings/settings.h"
#include "support/drive_mappings.h"
#include "support/main_form_controls.h"
#include "support/mp3_maker.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

// The main window over the database "rock" whose three songs lie on drive E.
class PlayerWindowTest : public ::testing::Test {
 protected:
  PlayerWindowTest() : form(paths(), &dialogs) {
    form.CreateOtherWindows();
    // Set before a song is started, so that playback in these tests goes to the output module
    // "test".
    form.players().player().MpegPlay().setOutputModule(QStringLiteral("test"));
  }
  // Called while the form member is being initialised. It may use the drives, the folder and
  // m_disk only because they are declared before the form.
  ProgramPaths paths() {
    m_disk = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("00000007"));
    ProgramPaths result = folder.programPaths();
    result.settingsFile = drives.settingsFile();
    return result;
  }
  // Runs after the constructor because ASSERT macros return from the function and so cannot be
  // used in a constructor.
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
      // Label CD07 and serial 7 are those of the disk added as E, whose serial is written
      // 00000007. The stored path begins with E:, while the real file lies in m_disk.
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
  // A tree menu item as the user reaches it: the menu first sets what it offers.
  void treeCommand(const char* name) {
    emit control<QMenu>(form, "TreePM")->aboutToShow();
    QAction* command = control<QAction>(form, name);
    ASSERT_TRUE(command->isEnabled()) << name;
    command->trigger();
  }
  Playlist& playlist() { return form.playlists().playlist(); }
  // A title joins artist and song, so the first song reads "Band - a".
  QStringList titles() {
    QStringList list;
    for (const TPlaylistEntry& entry : playlist().Entries()) list << entry.Title;
    return list;
  }

  // The form is declared last and so destroyed first, while the dialogs, folder and drives it was
  // given still exist.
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
  // The four seconds the file was made with.
  EXPECT_EQ(label("LabTotal")->text(), QStringLiteral("00:04"));
  EXPECT_TRUE(button("bbPauseBtn")->isEnabled());
  EXPECT_TRUE(control<TTrackBarNew>(form, "SlideBar")->isEnabled());

  // While a grid song plays, moving to another row also starts that row's song, so row and title
  // change together.
  QTest::mouseClick(button("bbNextBtn"), Qt::LeftButton);
  EXPECT_EQ(grid->currentIndex().row(), 1);
  EXPECT_EQ(label("LabTitul")->text(), QStringLiteral("Band - b"));
  QTest::mouseClick(button("bbNextBtn"), Qt::LeftButton, Qt::ControlModifier);  // Ctrl: the last row
  EXPECT_EQ(grid->currentIndex().row(), 2);
  // On the last row there is nothing to go to, just as the previous button is off on the first.
  EXPECT_FALSE(button("bbNextBtn")->isEnabled());

  // The time display switches with a click on the position label.
  QTest::mouseClick(label("LabAktPoz"), Qt::LeftButton);
  EXPECT_TRUE(item("miCasZostvajuci")->isChecked());
  // Remaining time is shown with a minus sign. The label may change only with the next position
  // update, hence the wait of up to three seconds within a song of four.
  ASSERT_TRUE(QTest::qWaitFor([&] { return label("LabAktPoz")->text().startsWith(QLatin1Char('-')); }, 3000));

  // Stopping resets the display as well: position back to zero, no title, and the stop button off.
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
  // One step from the starting mode reaches repeating a single song. The menu item follows the
  // player here, and below the player follows the item.
  player.CycleRepeat();
  EXPECT_TRUE(item("miOpakSkl")->isChecked());
  item("miOpakPlist")->trigger();
  EXPECT_EQ(player.Repeat(), RepeatMode::Playlist);
}

TEST_F(PlayerWindowTest, PlaySongsInTheTreeMakesTheNodeANewPlaylistAndPlaysItsFirstEntry) {
  PlaybackController& player = form.players().player();
  for (const char* name : {"tmiHrajSkl", "miPlaylist"})
    EXPECT_TRUE(form.commands().isBuilt(control<QAction>(form, name))) << name;

  // A grid song plays and the playlist holds the node already, its third entry current.
  treeCommand("tmiPridDoPl");
  // Not the first entry, so that the 0 found below must come from the command under test.
  playlist().setCurrentIndex(2);
  // Hidden, so that its being visible later shows that the command opened it.
  form.windows().PlaylistForm->hide();
  control<QAction>(form, "miHraj")->trigger();
  ASSERT_TRUE(player.GridPlaying());

  treeCommand("tmiHrajSkl");
  EXPECT_EQ(titles(), (QStringList{"Band - a", "Band - b", "Band - c"}));  // emptied first, not appended
  EXPECT_EQ(playlist().CurrentIndex(), 0);
  ASSERT_TRUE(player.PlaylistPlaying());
  // One player serves both origins: starting the playlist ends the grid song.
  EXPECT_FALSE(player.GridPlaying());
  EXPECT_EQ(player.bar(PlayOrigin::Playlist).title, QStringLiteral("Band - a"));
  EXPECT_TRUE(form.windows().PlaylistForm->isVisible());
  // The main window's transport belongs to grid songs only.
  EXPECT_FALSE(control<QToolButton>(form, "bbStopBtn")->isEnabled());
  EXPECT_TRUE(control<QLabel>(form, "LabTitul")->text().isEmpty());

  // Emptying the playlist stops what plays from it.
  control<QAction>(form, "miVymazPl")->trigger();
  EXPECT_FALSE(player.PlaylistPlaying());
  // With no entries left there is nothing to prepare.
  EXPECT_FALSE(player.PreparePlayer());
}

TEST_F(PlayerWindowTest, PlaySongsOfANodeWithoutPlayableFilesLeavesNothingPlaying) {
  for (const char* name : {"a", "b", "c"})
    ASSERT_TRUE(QFile::remove(m_disk + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".mp3")));
  // With the option off, entries are taken over although their files are gone. The list then holds
  // three songs of which none can be played, and the attempt must end without a message.
  form.settings().values().options.onlyExistingFiles = false;
  treeCommand("tmiHrajSkl");
  EXPECT_EQ(playlist().count(), 3);
  EXPECT_FALSE(form.players().player().PlaylistPlaying());
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PlayerWindowTest, DropsOnThePlaylistButtonAddSongsAndCtrlEmptiesThePlaylistFirst) {
  QToolButton* button = control<QToolButton>(form, "bbPlaylistBtn");
  PlaylistController& playlists = form.playlists();
  EXPECT_TRUE(button->acceptDrops());

  // A drag that comes from neither the grid nor the tree is refused.
  std::unique_ptr<QMimeData> data(GridSongsMimeData({1, 2}));
  // The data is a genuine list of grid songs. What is missing is the source widget, since an event
  // built by hand has none, and the drop is refused for that.
  QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(button, &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDropEvent drop(QPointF(4, 4), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(button, &drop);
  // Lets queued work run, so that a drop handled later would also be noticed.
  QTest::qWait(0);
  EXPECT_TRUE(playlist().isEmpty());

  // A tree node adds its songs and shows the hidden playlist window.
  ASSERT_FALSE(form.windows().PlaylistForm->isVisible());
  // Called directly with the origin, because the hand-made events above cannot carry one.
  playlists.PlaylistButtonDrop(SongDragOrigin::Tree, Qt::NoModifier);
  EXPECT_EQ(playlist().count(), 3);
  EXPECT_TRUE(form.windows().PlaylistForm->isVisible());

  // Marked grid rows are appended; with Ctrl held at the drop they replace the entries.
  SongListModel& list = *form.browse().songList();
  // Marked in the order 2, 0: the songs are added in the order of marking, c before a, not in the
  // order of the rows.
  list.setMarked(2, true);
  list.setMarked(0, true);
  playlists.PlaylistButtonDrop(SongDragOrigin::Grid, Qt::NoModifier);
  EXPECT_EQ(titles(), (QStringList{"Band - a", "Band - b", "Band - c", "Band - c", "Band - a"}));
  playlists.PlaylistButtonDrop(SongDragOrigin::Grid, Qt::ControlModifier);
  EXPECT_EQ(titles(), (QStringList{"Band - c", "Band - a"}));

  // Without AutoOpenPlaylist a hidden window stays hidden.
  form.windows().PlaylistForm->hide();
  form.settings().values().options.autoOpenPlaylist = false;
  // Ctrl replaces the two entries with the node's three. The count shows that the drop worked
  // while the window stayed hidden.
  playlists.PlaylistButtonDrop(SongDragOrigin::Tree, Qt::ControlModifier);
  EXPECT_EQ(playlist().count(), 3);
  EXPECT_FALSE(form.windows().PlaylistForm->isVisible());
}

TEST(PlayerSettingsTest, ThePlayersChoicesComeFromAndGoToTheOneSettingsSave) {
  TempDataFolder folder;
  // TimeElapsed=0 means remaining time, and Repeat=2 means one song; repeating the playlist is
  // stored as 1, as the end of the test shows.
  folder.writeFile(QStringLiteral("sonarch.ini"),
                   "[Language]\nFileName=\n[Settings]\nUseWinamp=0\nTimeElapsed=0\nRepeat=2\n"
                   "WinampPath=/opt/player/bin/player\n");
  ScriptedDialogs dialogs;
  {
    TMainForm form(folder.programPaths(), &dialogs);
    form.CreateOtherWindows();
    form.LoadSettings();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    PlaybackController& player = form.players().player();
    EXPECT_TRUE(player.TimeRemaining());
    EXPECT_EQ(player.Repeat(), RepeatMode::One);
    EXPECT_FALSE(player.UseWinamp());
    EXPECT_EQ(player.MP3Player1().WinAmpPath(), QStringLiteral("/opt/player/bin/player"));
    EXPECT_TRUE(control<QAction>(form, "miOpakSkl")->isChecked());
    EXPECT_TRUE(control<QAction>(form, "miCasZostvajuci")->isChecked());

    // Two choices are changed and two are left alone, so the saved file must show both the new
    // values and the untouched ones.
    control<QAction>(form, "miOpakPlist")->trigger();
    control<QAction>(form, "miCasUbehnuty")->trigger();
    form.close();
  }
  // Read after the form has been closed and destroyed.
  const Settings saved(folder.path(QStringLiteral("sonarch.ini")));
  // Each default passed here and in the next two lines differs from the expected value, so a
  // missing key fails the test.
  EXPECT_EQ(saved.readInteger(QStringLiteral("Settings"), QStringLiteral("Repeat"), -1), 1);
  EXPECT_TRUE(saved.readBool(QStringLiteral("Settings"), QStringLiteral("TimeElapsed"), false));
  EXPECT_FALSE(saved.readBool(QStringLiteral("Settings"), QStringLiteral("UseWinamp"), true));
  EXPECT_EQ(saved.readString(QStringLiteral("Settings"), QStringLiteral("WinampPath")),
            QStringLiteral("/opt/player/bin/player"));
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('|')).toStdString();
}

// The playlist window's title strip, over all three songs in the playlist, whose window
// shows.
class PlaylistCaptionTest : public PlayerWindowTest {
 protected:
  void SetUp() override {
    PlayerWindowTest::SetUp();
    // Adding the songs also opens the playlist window, which the wait below relies on.
    treeCommand("tmiPridDoPl");
    ASSERT_EQ(playlist().count(), 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    bar = CaptionBar::of(&window());
    ASSERT_NE(bar, nullptr);
  }

  TPlaylistForm& window() { return *form.windows().PlaylistForm; }
  PlaybackController& player() { return form.players().player(); }
  // Clicks the middle of a title strip button, given in the strip's own coordinates. The button
  // must be shown at that time, as a hidden one has an empty rectangle.
  void clickCaption(int number) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRectInBar(number).center());
  }
  QList<int> selectedRows() {
    QList<int> rows;
    for (const QModelIndex& index : window().lbPlaylist->selectionModel()->selectedRows())
      rows << index.row();
    // The selection model gives no promise about order, so the rows are sorted before they are
    // compared.
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  CaptionBar* bar = nullptr;
};

TEST_F(PlaylistCaptionTest, ThePinKeepsTheWindowsPlaceEntriesAndMarks) {
  EXPECT_EQ(bar->kind(), CaptionKind::Player);
  EXPECT_TRUE(window().windowFlags() & Qt::WindowStaysOnTopHint);
  window().move(210, 160);
  const QPoint place = window().pos();
  // Marks and list selection mirror each other: true, false, true selects rows 0 and 2. The
  // current entry is then set to the unmarked row 1, so the two states cannot be mistaken for one
  // another.
  playlist().setMarks({true, false, true});
  ASSERT_EQ(selectedRows(), (QList<int>{0, 2}));
  playlist().setCurrentIndex(1);

  // The window starts on top, so the first click releases it and the second pins it again.
  for (const bool onTop : {false, true}) {
    clickCaption(bar->stayOnTopButton());
    EXPECT_EQ(bar->StaysOnTop(), onTop);
    // The native window is asked too, since the widget could remember a flag that never reached
    // it.
    EXPECT_EQ(bool(window().windowHandle()->flags() & Qt::WindowStaysOnTopHint), onTop);
    // Changing window flags through QWidget hides a window, and showing it again can move it.
    // Visibility, place, selection and current entry must therefore come through both changes.
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().pos(), place);
    EXPECT_EQ(window().lbPlaylist->model()->rowCount(), 3);
    EXPECT_EQ(selectedRows(), (QList<int>{0, 2}));
    EXPECT_EQ(playlist().marks(), (QList<bool>{true, false, true}));
    EXPECT_EQ(playlist().CurrentIndex(), 1);
  }
}

TEST_F(PlaylistCaptionTest, RolledUpTheWindowIsAMiniPlayerWhoseButtonsDriveThePlayer) {
  // Taken before rolling up, to check later that unrolling restores exactly this height.
  const int full = window().height();
  clickCaption(bar->rollUpButton());
  ASSERT_TRUE(bar->RolledUp());
  // Rolled up, just the title strip is left of the window.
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
  // A paused song still counts as playing; only the stop below ends it.
  EXPECT_TRUE(player().PlaylistPlaying());
  clickCaption(5);  // stop
  EXPECT_FALSE(player().PlaylistPlaying());
  EXPECT_FALSE(window().StopBtn->isEnabled());
  EXPECT_EQ(bar->shownTitle(), window().windowTitle());

  // Playing again first, so that the unrolling below happens with a song running and the caption
  // has to change back from its title.
  clickCaption(7);
  ASSERT_TRUE(player().PlaylistPlaying());
  clickCaption(bar->rollUpButton());
  EXPECT_FALSE(bar->RolledUp());
  EXPECT_EQ(window().height(), full);
  EXPECT_EQ(bar->shownTitle(), window().windowTitle()) << "unrolled, the window's own caption";
  // The transport buttons belong to the rolled-up strip; once it is unrolled, the play button
  // takes no room.
  EXPECT_TRUE(bar->button(7).ButtonRect.isEmpty());
  clickCaption(1);  // close
  EXPECT_FALSE(window().isVisible());
}

TEST_F(PlaylistCaptionTest, TheOpeningCommandUnrollsOnlyWhenThePreferenceSaysSo) {
  ProgramSettings::Options& options = form.settings().values().options;
  QAction* open = control<QAction>(form, "miPlaylist");
  const int full = window().height();
  // The window is closed in the rolled-up state, which is what the opening command finds next.
  bar->setChecked(bar->rollUpButton(), 1);
  window().close();

  // With the preference off, the window opens as it was left, still at the height of the strip.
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
