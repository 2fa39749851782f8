/*
 * Plays short generated MP3 files through PlaybackController and checks what it reports by its
 * signals, its position bars and the row cursor. One SongList serves the controller as grid and as
 * playlist, so a move made for either shows in the same current index. A test usually fills the
 * list, starts a song and then runs the event loop through a spy or qWaitFor until the song ends
 * or the state changes. The remote test takes the playlist path again with mpv as the outside
 * player. Table tests cover the two free functions for position texts and mouse positions.
 */
#include "playback/playback_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/mp3_maker.h"
#include "support/private_bus.h"

namespace {

// A list of songs that serves as the grid (a row cursor) and as the playlist.
class SongList : public GridCursor, public PlaylistSequence {
 public:
  QList<SongChoice> songs;
  // -1 means no row; CurrentSong then returns an empty choice instead of indexing the list.
  int current = -1;

  void MoveRow(SongMove move) override {
    switch (move) {
      case SongMove::First:
        current = 0;
        break;
      case SongMove::Prior:
        current = std::max(0, current - 1);
        break;
      case SongMove::Next:
        // On an empty list this is min(-1, 0) = -1, so there is still no row; on the last of three
        // songs it is min(2, 3) = 2 and the cursor stays.
        current = std::min(int(songs.size()) - 1, current + 1);
        break;
      case SongMove::Last:
        current = int(songs.size()) - 1;
        break;
    }
  }
  SongChoice CurrentSong() const override { return current >= 0 ? songs.at(current) : SongChoice(); }
  int count() const override { return int(songs.size()); }
  int CurrentIndex() const override { return current; }
  void setCurrentIndex(int index) override { current = index; }
  SongChoice entry(int index) const override { return songs.at(index); }
};

TEST(PositionText, ElapsedAndRemainingTime) {
  struct Case {
    qint64 maximum, position;
    bool remaining;
    const char* text;
  };
  // Times are in milliseconds and the part below a second is cut off: 205000 - 5000 leaves 200 s,
  // "-03:20", while 500 ms left reads "00:00" without a minus sign. A full hour adds a third
  // field.
  const Case cases[] = {
      {205000, 5000, true, "-03:20"},  {205000, 205000, true, "00:00"}, {205000, 204500, true, "00:00"},
      {205000, 65999, false, "01:05"}, {0, 0, true, "00:00"},           {3600000, 0, true, "-01:00:00"},
  };
  for (const Case& c : cases) {
    PositionBar bar;
    bar.maximum = c.maximum;
    bar.position = c.position;
    EXPECT_EQ(PositionText(bar, c.remaining), QString::fromLatin1(c.text)) << c.maximum << " " << c.position;
  }
}

TEST(BarPositionAt, SevenPixelMarginsAndHalvesToEven) {
  struct Case {
    int x, width;
    qint64 maximum;
    std::optional<qint64> position;
  };
  // The expected values fit (x - 7) / (width - 16) * maximum, capped at maximum, for x from 7 to
  // width - 7. At width 116, x 57 gives 50 / 100 of 1000 = 500 and x 109 gives 1020, capped to
  // 1000. At width 26 with maximum 5, x 8, 10, 12 and 14 give 0.5, 1.5, 2.5 and 3.5, which round
  // to 0, 2, 2 and 4. The last three rows have a divisor of zero or less and must still give a
  // position.
  const Case cases[] = {
      {6, 116, 1000, std::nullopt},
      {7, 116, 1000, 0},
      {109, 116, 1000, 1000},
      {110, 116, 1000, std::nullopt},
      {57, 116, 1000, 500},
      {8, 26, 5, 0},
      {10, 26, 5, 2},
      {12, 26, 5, 2},
      {14, 26, 5, 4},
      {0, 0, 1000, std::nullopt},
      {7, 14, 1000, 0},
      {7, 15, 1000, 0},
      {8, 16, 1000, 1000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BarPositionAt(c.x, c.width, c.maximum), c.position) << c.x << " of " << c.width;
}

class PlaybackControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_player.MpegPlay().setOutputModule(QStringLiteral("test"));
    m_player.setGrid(&m_list);
    m_player.setPlaylist(&m_list);
  }
  QString song(const QString& name, double seconds) {
    const QString path = m_dir.filePath(name);
    EXPECT_TRUE(makeMp3(path, Mp3Recipe{seconds}));
    return path;
  }
  void addSongs(int count, double seconds) {
    for (int i = 0; i < count; ++i) {
      const QString title = QStringLiteral("song %1").arg(i);
      // The stated length is in whole seconds, rounded half up: 0.4 becomes 0 and 1.5 becomes 2,
      // while the file itself is made with the exact length.
      m_list.songs << SongChoice{song(title + QStringLiteral(".mp3"), seconds), title, int(seconds + 0.5)};
    }
    m_list.current = 0;
  }
  // The titles of the songs that started, in order, until `ms` passed or `until` holds.
  QStringList started(QSignalSpy& spy) {
    QStringList titles;
    for (const QList<QVariant>& signal : spy) titles << m_player.bar(signal.at(0).value<PlayOrigin>()).title;
    return titles;
  }

  QTemporaryDir m_dir;
  // Declared before m_player, so the list is destroyed after the controller that was given its
  // address.
  SongList m_list;
  PlaybackController m_player;
};

TEST_F(PlaybackControllerTest, TheLastEntryEndsByTheRepeatMode) {
  addSongs(2, 0.4);
  struct Case {
    RepeatMode mode;
    int secondStartIndex;  // the entry that plays after the last one ended; -1 none
  };
  for (const Case c : {Case{RepeatMode::None, -1}, Case{RepeatMode::Playlist, 0}, Case{RepeatMode::One, 1}}) {
    m_player.setRepeat(c.mode);
    // Index 1 is the last of the two entries, so the end of this one song is where the repeat
    // modes differ.
    m_list.current = 1;
    // New spies in each round start at zero, so the counts below belong to one mode only.
    QSignalSpy finished(&m_player, &PlaybackController::songFinished);
    QSignalSpy starts(&m_player, &PlaybackController::songStarted);
    m_player.PlayPlaylist();
    EXPECT_TRUE(m_player.PlaylistPlaying());
    EXPECT_FALSE(m_player.GridPlaying());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.at(0).at(1).toString(), QStringLiteral("song 1"));
    if (c.secondStartIndex < 0) {
      EXPECT_EQ(starts.count(), 1);
      EXPECT_FALSE(m_player.PlaylistPlaying());
    } else {
      // Nothing waits for the second start: it has to be counted already when the wait for
      // songFinished returns.
      ASSERT_EQ(starts.count(), 2) << int(c.mode);
      EXPECT_EQ(m_list.current, c.secondStartIndex);
      EXPECT_TRUE(m_player.PlaylistPlaying());
      m_player.StopPlaylist();
      EXPECT_FALSE(m_player.PlaylistPlaying());
      // Here PreparePlayer serves as a query: it answers true while a song plays or is paused, and
      // false once it was stopped.
      EXPECT_FALSE(m_player.PreparePlayer());
    }
  }
}

TEST_F(PlaybackControllerTest, AOneEntryPlaylistPlaysInEveryRepeatModeAndOnlyRepeatsPlayItAgain) {
  addSongs(1, 0.3);
  for (const RepeatMode mode : {RepeatMode::None, RepeatMode::One, RepeatMode::Playlist}) {
    m_player.setRepeat(mode);
    QSignalSpy starts(&m_player, &PlaybackController::songStarted);
    m_player.PlayPlaylist();
    ASSERT_EQ(starts.count(), 1) << int(mode);
    if (mode == RepeatMode::None) {
      // No signal is awaited here, because the end of the only song shows as the playlist state
      // being cleared.
      ASSERT_TRUE(QTest::qWaitFor([&] { return !m_player.PlaylistPlaying(); }, 5000));
      EXPECT_EQ(starts.count(), 1);
    } else {
      // With one entry both repeat modes lead back to index 0, by staying on it or by wrapping
      // round, so a second start is the proof of repeating.
      ASSERT_TRUE(QTest::qWaitFor([&] { return starts.count() == 2; }, 5000)) << int(mode);
      EXPECT_TRUE(m_player.PlaylistPlaying());
      m_player.StopPlaylist();
    }
    EXPECT_EQ(m_list.current, 0);
  }
}

TEST_F(PlaybackControllerTest, MissingFilesArePassedOverAndNothingPlayableClearsPlaylistPlaying) {
  addSongs(2, 5);
  m_list.songs.prepend(SongChoice{m_dir.filePath(QStringLiteral("gone.mp3")), QStringLiteral("gone"), 3});
  m_list.current = 0;
  m_player.PlayPlaylist();
  // The missing song was put in front, so the list is gone, song 0, song 1; starting at 0 has to
  // move the cursor to 1.
  EXPECT_EQ(m_list.current, 1);
  EXPECT_EQ(m_player.bar(PlayOrigin::Playlist).title, QStringLiteral("song 0"));
  EXPECT_EQ(m_player.bar(PlayOrigin::Playlist).maximum, 5000);
  EXPECT_TRUE(m_player.PreparePlayer());

  // Next while playing passes the missing entry (with repeat: from the last to the
  // first) and plays.
  m_player.setRepeat(RepeatMode::Playlist);
  // From the last entry, Next wraps to 0, finds the missing file there and goes on to 1.
  m_list.current = 2;
  m_player.NavigatePlaylist(SongMove::Next);
  EXPECT_EQ(m_list.current, 1);
  m_player.StopPlaylist();

  SongList gone;
  gone.songs << SongChoice{m_dir.filePath(QStringLiteral("a.mp3")), QStringLiteral("a"), 1};
  gone.current = 0;
  m_player.setPlaylist(&gone);
  // Repeat is still set to Playlist, so the search for a playable entry has to end by itself;
  // wrapping without a limit would never leave this call.
  m_player.PlayPlaylist();
  EXPECT_FALSE(m_player.PlaylistPlaying());
}

TEST_F(PlaybackControllerTest, NextInTheGridMovesTheRowAndPlaysOnlyWhileASongPlays) {
  addSongs(3, 5);
  QSignalSpy starts(&m_player, &PlaybackController::songStarted);
  m_player.GridNavigate(SongMove::Next);
  EXPECT_EQ(m_list.current, 1);
  EXPECT_EQ(starts.count(), 0);

  m_player.PlayGridSong();
  ASSERT_EQ(starts.count(), 1);
  EXPECT_TRUE(m_player.GridPlaying());
  m_player.GridNavigate(SongMove::Last);  // Ctrl+click on the next button
  EXPECT_EQ(m_list.current, 2);
  ASSERT_EQ(starts.count(), 2);
  EXPECT_EQ(m_player.bar(PlayOrigin::Grid).title, QStringLiteral("song 2"));

  m_player.Pause();
  EXPECT_TRUE(m_player.MpegPlay().Paused());
  // A paused song still counts as playing, unlike a stopped one.
  EXPECT_TRUE(m_player.PreparePlayer());
  m_player.Stop();
  EXPECT_FALSE(m_player.GridPlaying());
  EXPECT_FALSE(m_player.PreparePlayer());
}

TEST_F(PlaybackControllerTest, SeekingMovesTheSongAndDraggingHoldsThePositionUpdates) {
  addSongs(1, 6);
  m_player.PlayGridSong();
  QSignalSpy moves(&m_player, &PlaybackController::positionChanged);
  m_player.BarMouse(PlayOrigin::Grid, 3, 116);  // inside the margin: nothing
  EXPECT_FALSE(m_player.BarDragging());
  // With the 7 pixel margin, (57 - 7) / 100 of the 6000 ms song is 3000.
  m_player.BarMouse(PlayOrigin::Grid, 57, 116);
  EXPECT_TRUE(m_player.BarDragging());
  EXPECT_EQ(m_player.bar(PlayOrigin::Grid).position, 3000);
  QTest::qWait(700);  // position updates of the player do not move a dragged bar
  EXPECT_EQ(m_player.bar(PlayOrigin::Grid).position, 3000);
  m_player.BarRelease(PlayOrigin::Grid);
  EXPECT_FALSE(m_player.BarDragging());
  // By playing alone the song would be at roughly 700 ms after the wait above, so a position near
  // 3000 can only come from the seek. The 100 ms below it are tolerance.
  EXPECT_GE(m_player.MpegPlay().CurrentPos(), 2900);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_player.bar(PlayOrigin::Grid).position >= 3000; }, 3000));
  m_player.Stop();
}

TEST_F(PlaybackControllerTest, TheTopOfAVolumeBarIsFullVolumeAndItsBottomSilence) {
  // The volume bar has the same margins as the position bar: 3 lies outside, while 7 and 109 are
  // the two ends of a bar 116 high.
  EXPECT_EQ(m_player.VolumeMouse(3, 116), std::nullopt);
  const std::optional<int> top = m_player.VolumeMouse(7, 116);
  ASSERT_EQ(top, 0);
  // The scale runs downwards: 0 is full volume and kVolumeTop is silence. The sound follows
  // SetVolume here because the VolumeMouse call before it began a drag.
  m_player.SetVolume(*top);
  EXPECT_EQ(m_player.GetVolume(), 0);
  EXPECT_DOUBLE_EQ(m_player.MpegPlay().Volume(), 1.0);
  const std::optional<int> bottom = m_player.VolumeMouse(109, 116);
  ASSERT_EQ(bottom, PlaybackController::kVolumeTop);
  m_player.SetVolume(*bottom);
  EXPECT_EQ(m_player.GetVolume(), PlaybackController::kVolumeTop);
  EXPECT_DOUBLE_EQ(m_player.MpegPlay().Volume(), 0.0);

  m_player.VolumeRelease();
  m_player.SetVolume(0);  // not dragged: the sound keeps its volume
  EXPECT_DOUBLE_EQ(m_player.MpegPlay().Volume(), 0.0);
}

TEST_F(PlaybackControllerTest, AnOutputFailureStopsThePlaylistWithAMessageInsteadOfGoingOn) {
  addSongs(2, 2);
  m_player.MpegPlay().setOutputModule(QStringLiteral("wav"));
  // On Linux every write to /dev/full fails with "no space left", so opening the output can
  // succeed and the failure comes with the first data written.
  m_player.MpegPlay().setOutputDevice(QStringLiteral("/dev/full"));
  QSignalSpy failures(&m_player, &PlaybackController::failed);
  QSignalSpy starts(&m_player, &PlaybackController::songStarted);
  QSignalSpy finished(&m_player, &PlaybackController::songFinished);
  m_player.PlayPlaylist();
  // The failure may already be reported inside PlayPlaylist, and wait() only sees signals emitted
  // after it begins, so the count is checked first.
  ASSERT_TRUE(failures.count() > 0 || failures.wait(5000));
  // Leaves time for a wrong step to the second song, which the checks below would then notice.
  QTest::qWait(300);
  // The output may fail before or after the song is reported as started, so both 0 and 1 are
  // accepted.
  EXPECT_LE(starts.count(), 1);
  EXPECT_EQ(finished.count(), 0);
  EXPECT_FALSE(m_player.PlaylistPlaying());
  EXPECT_EQ(m_list.current, 0);
}

TEST_F(PlaybackControllerTest, SwitchingTheEngineWhilePlayingStopsTheSong) {
  addSongs(1, 5);
  m_player.MP3Player1().setWinAmpPath(QString());  // no outside player to start
  m_player.PlayGridSong();
  EXPECT_TRUE(m_player.PreparePlayer());
  ASSERT_TRUE(m_player.GridPlaying());
  m_player.ToggleEngine();
  EXPECT_TRUE(m_player.UseWinamp());
  EXPECT_FALSE(m_player.GridPlaying());  // nothing plays any more
  EXPECT_FALSE(m_player.MpegPlay().DecoderLoaded());
  // The timer runs only while the outside player is the chosen engine; switching back stops it.
  EXPECT_TRUE(m_player.waTimer().isActive());
  EXPECT_FALSE(m_player.PreparePlayer());
  m_player.ToggleEngine();
  EXPECT_FALSE(m_player.waTimer().isActive());
  EXPECT_FALSE(m_player.PreparePlayer());
}

TEST_F(PlaybackControllerTest, RepeatBoxCyclesClearGreyChecked) {
  QSignalSpy changes(&m_player, &PlaybackController::repeatChanged);
  // Three calls go once round, from None over One and Playlist back to None.
  m_player.CycleRepeat();
  m_player.CycleRepeat();
  m_player.CycleRepeat();
  ASSERT_EQ(changes.count(), 3);
  EXPECT_EQ(changes.at(0).at(0).value<RepeatMode>(), RepeatMode::One);
  EXPECT_EQ(changes.at(1).at(0).value<RepeatMode>(), RepeatMode::Playlist);
  EXPECT_EQ(changes.at(2).at(0).value<RepeatMode>(), RepeatMode::None);
}

// The outside player: a real mpv on a bus of the test's own.
class RemotePlaybackTest : public PlaybackControllerTest {
 protected:
  void SetUp() override {
    if (mpvCommand().isEmpty()) GTEST_SKIP() << "mpv with its mpris script is not installed";
    ASSERT_TRUE(m_bus.isUp());
    PlaybackControllerTest::SetUp();
    // A second controller on the private bus; the inherited m_player stays idle. It is declared
    // after m_bus and so is destroyed before the bus goes down.
    m_remote = std::make_unique<PlaybackController>(m_bus.connection());
    m_remote->MP3Player1().setWinAmpPath(mpvCommand());
    m_remote->setPlaylist(&m_list);
    m_remote->setUseWinamp(true);
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp skipped the test, and then there is no controller.
    if (m_remote) {
      m_remote->setUseWinamp(false);
      m_remote->PreparePlayer();  // quits the player it started
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return !m_bus.hasName(QStringLiteral("org.mpris.MediaPlayer2.mpv")); }, 5000));
    }
  }
  PrivateBus m_bus;
  std::unique_ptr<PlaybackController> m_remote;
};

TEST_F(RemotePlaybackTest, ThePlayerStoppingByItselfGoesOnWhileAStopFromThePlaylistDoesNot) {
  addSongs(3, 1.5);
  QSignalSpy starts(m_remote.get(), &PlaybackController::songStarted);
  QSignalSpy finished(m_remote.get(), &PlaybackController::songFinished);
  m_remote->PlayPlaylist();  // starts the player; the song waits for it
  // The start is reported at once, although mpv is still coming up.
  ASSERT_EQ(starts.count(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_remote->PreparePlayer(); }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return starts.count() == 2; }, 10000));
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(m_list.current, 1);
  EXPECT_TRUE(m_remote->PlaylistPlaying());

  // Stops well inside the 1.5 s song, so that it cannot end by itself first.
  QTest::qWait(400);
  m_remote->StopPlaylist();
  EXPECT_FALSE(m_remote->PlaylistPlaying());
  // Longer than the rest of the song: if the stop were taken for a natural end, a third start
  // would be counted by now.
  QTest::qWait(2500);
  EXPECT_EQ(starts.count(), 2);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(m_list.current, 1);
}

}  // namespace
