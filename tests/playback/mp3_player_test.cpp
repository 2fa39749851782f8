/*
 * Drives TMP3Player, a remote control for an external player, over D-Bus. Two tests use a
 * connection that is not open and look only at the player's name and the queue of waiting
 * commands. The fixture tests run a real mpv on a private bus: commands go through the remote, and
 * their effect is read both from the remote and straight from mpv's properties. Much of it turns
 * on order and ownership: commands given after StartWinamp() wait until the player is on the bus,
 * and CloseWinamp() quits only a player the remote started.
 */
#include "playback/mp3_player.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/mp3_maker.h"
#include "support/private_bus.h"

namespace {

const QString kMpvName = QStringLiteral("org.mpris.MediaPlayer2.mpv");

// The remote against a real mpv with its MPRIS script on a bus of the test's own.
class Mp3PlayerTest : public ::testing::Test {
 protected:
  // Skipping here leaves out the test body, but googletest still calls TearDown(), which therefore
  // has to cope with m_remote being null.
  void SetUp() override {
    if (mpvCommand().isEmpty()) GTEST_SKIP() << "mpv with its mpris script is not installed";
    ASSERT_TRUE(m_bus.isUp());
    m_remote = std::make_unique<TMP3Player>(m_bus.connection());
    m_remote->setWinAmpPath(mpvCommand());
  }
  void TearDown() override {
    if (m_remote) m_remote->CloseWinamp();
    // The remote does not quit players it did not start, so the fixture ends them. One still
    // running after five seconds is killed by the QProcess destructor.
    for (QProcess* own : m_ownPlayers) {
      own->terminate();
      own->waitForFinished(5000);
      delete own;
    }
  }

  QString mp3(const QString& name, double seconds) {
    const QString path = m_dir.filePath(name);
    EXPECT_TRUE(makeMp3(path, Mp3Recipe{seconds}));
    return path;
  }
  // An mpv that the user runs, not the remote.
  qint64 startOwnPlayer() {
    QStringList words = mpvArguments();
    auto* process = new QProcess;
    // start() takes the argument list by reference, so it sees the list without the program name,
    // in whichever order the two arguments are evaluated.
    process->start(words.takeFirst(), words);
    m_ownPlayers << process;
    EXPECT_TRUE(process->waitForStarted(5000));
    // A started process is not yet on the bus, so this waits until the remote finds it there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_remote->WinampRunning(); }, 10000));
    return process->processId();
  }
  QVariant playerProperty(const QString& service, const QString& name) {
    // Asks the player directly, past the remote, so a test can compare what the remote says with
    // what mpv really does. A failed call gives an invalid QVariant.
    QDBusMessage get = QDBusMessage::createMethodCall(service, QStringLiteral("/org/mpris/MediaPlayer2"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get.setArguments({QStringLiteral("org.mpris.MediaPlayer2.Player"), name});
    const QDBusReply<QDBusVariant> reply = m_bus.connection().call(get, QDBus::Block, 3000);
    return reply.isValid() ? reply.value().variant() : QVariant();
  }
  bool waitForStatus(TMP3Status status, int ms = 10000) {
    // qWaitFor() runs the event loop between checks, which lets bus replies and timers be handled
    // while waiting.
    return QTest::qWaitFor([&] { return m_remote->Status() == status; }, ms);
  }
  // The remote's readings come from its polls, which each Status asks for.
  bool seenPlaying() {
    return QTest::qWaitFor(
        [&] {
          m_remote->Status();
          return m_remote->SongSeenPlaying();
        },
        5000);
  }
  QStringList mpvNames() {
    // Further instances of a player add a suffix to the MPRIS name, so a prefix match finds a
    // second mpv as well.
    QStringList names;
    for (const QString& name : m_bus.connection().interface()->registeredServiceNames().value())
      if (name.startsWith(kMpvName)) names << name;
    return names;
  }

  // Members are destroyed in reverse order, so the bus outlives the remote that uses its
  // connection.
  PrivateBus m_bus;
  QTemporaryDir m_dir;
  std::unique_ptr<TMP3Player> m_remote;
  QList<QProcess*> m_ownPlayers;
};

TEST(Mp3PlayerNames, ThePlayersNameComesFromTheProgramOfTheCommand) {
  // No connection named "none" has been opened, so the name has to come from the command alone.
  TMP3Player remote(QDBusConnection(QStringLiteral("none")));
  // Arguments are dropped, quotes keep a path with spaces together, and the result is in lower
  // case. A backslash does not separate folders here: in C:\WINAMP\Winamp.exe the ending goes, and
  // the colon and both backslashes each become "_", giving c__winamp_winamp.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("/usr/bin/mpv --idle --force-window"), QStringLiteral("mpv")},
      {QStringLiteral("\"/opt/my players/Audacious\""), QStringLiteral("audacious")},
      {QStringLiteral("C:\\WINAMP\\Winamp.exe"), QStringLiteral("c__winamp_winamp")},
      {QStringLiteral("vlc"), QStringLiteral("vlc")},
      {QString(), QString()},
  };
  for (const auto& [command, name] : cases) {
    remote.setWinAmpPath(command);
    EXPECT_EQ(remote.PlayerName(), name) << command.toStdString();
  }
}

// A playlist file waiting for a starting player is answered "not taken" when a newer song
// replaces it or the remote is closed, so that its owner keeps the playlist.
TEST(Mp3PlayerQueue, AWaitingPlaylistFileIsNotTakenWhenANewerSongOrACloseDropsIt) {
  TMP3Player remote(QDBusConnection(QStringLiteral("none")));
  remote.setWinAmpPath(QStringLiteral("sleep 1"));  // runs, but never joins a bus
  ASSERT_TRUE(remote.StartWinamp());
  QStringList answers;
  const auto record = [&answers](bool taken, const QString&) { answers << (taken ? "taken" : "not taken"); };

  // The playlist and the repeat setting make two waiting commands. The answer stays open until the
  // playlist is either handed over or dropped.
  remote.OpenPlaylistFile(QStringLiteral("/tmp/list.m3u"), record);
  remote.setSongRepeat(false);
  EXPECT_EQ(remote.PendingCommands(), 2);
  EXPECT_TRUE(answers.isEmpty());
  // The newer song takes the playlist's place, so the count stays at two, and the callback has run
  // by the time OpenFile() returns.
  remote.OpenFile(QStringLiteral("/tmp/newer.mp3"));
  EXPECT_EQ(answers, QStringList{"not taken"});
  EXPECT_EQ(remote.PendingCommands(), 2);  // the setting and the newer song wait

  remote.OpenPlaylistFile(QStringLiteral("/tmp/list.m3u"), record);
  // Closing empties the queue, and that too must answer the waiting callback before it returns.
  remote.CloseWinamp();
  EXPECT_EQ(answers, (QStringList{"not taken", "not taken"}));
  EXPECT_EQ(remote.PendingCommands(), 0);
}

TEST_F(Mp3PlayerTest, WithoutThePlayerCommandsAreDroppedAndReadingsSayNothing) {
  EXPECT_FALSE(m_remote->WinampRunning());
  // StartWinamp() was not called, so there is no start to wait for and nothing is queued, unlike
  // in the next test.
  m_remote->setFileName(mp3(QStringLiteral("a.mp3"), 1));
  m_remote->WinampPlayButton();
  EXPECT_EQ(m_remote->PendingCommands(), 0);
  EXPECT_EQ(m_remote->Status(), TMP3Status::mp3Unknown);
  EXPECT_EQ(m_remote->WinampPosition(), -1);
}

TEST_F(Mp3PlayerTest, CommandsGivenWhileThePlayerStartsWaitForItAndPlayTheSongToItsEnd) {
  // Long enough to be seen playing, short enough to wait for its end.
  const QString song = mp3(QStringLiteral("song.mp3"), 2.5);
  ASSERT_TRUE(m_remote->StartWinamp());
  m_remote->setSongShuffle(false);
  m_remote->setSongRepeat(false);
  m_remote->setFileName(song);
  m_remote->WinampPlayButton();
  EXPECT_GT(m_remote->PendingCommands(), 0);
  EXPECT_EQ(m_remote->Status(), TMP3Status::mp3Unknown);

  ASSERT_TRUE(waitForStatus(TMP3Status::mp3Playing));
  EXPECT_TRUE(m_remote->StartedHere());
  EXPECT_EQ(m_remote->PendingCommands(), 0);
  ASSERT_TRUE(seenPlaying());
  // The repeat setting was given before mpv was on the bus; reading it from mpv shows that it was
  // delivered and not lost.
  EXPECT_EQ(playerProperty(kMpvName, QStringLiteral("LoopStatus")).toString(), QStringLiteral("None"));

  ASSERT_TRUE(QTest::qWaitFor([&] { return m_remote->WinampPosition() >= 300; }, 5000));
  ASSERT_TRUE(waitForStatus(TMP3Status::mp3Stop, 10000));  // the song's own end
  // Stays true after the end, which tells a finished song from one that was not seen to start.
  EXPECT_TRUE(m_remote->SongSeenPlaying());

  m_remote->CloseWinamp();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !m_bus.hasName(kMpvName); }, 10000));
}

TEST_F(Mp3PlayerTest, PausesJumpsSetsTheVolumeAndStops) {
  ASSERT_TRUE(m_remote->StartWinamp());
  m_remote->setFileName(mp3(QStringLiteral("long.mp3"), 8));
  m_remote->WinampPlayButton();
  ASSERT_TRUE(waitForStatus(TMP3Status::mp3Playing));
  ASSERT_TRUE(seenPlaying());

  m_remote->WinampPauseButton();
  // The remote reports the pause at once; the wait that follows gives mpv time to carry it out
  // before it is asked itself.
  EXPECT_EQ(m_remote->Status(), TMP3Status::mp3Pause);
  QTest::qWait(300);
  EXPECT_EQ(playerProperty(kMpvName, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));

  // mpv lands a paused jump on the nearest frame it can reach quickly, up to a few
  // tenths of a second short; from the song's start that still shows the jump.
  m_remote->WinampJumpTo(5000);
  // MPRIS gives Position in microseconds, the remote works in milliseconds, hence the factor of
  // 1000.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return playerProperty(kMpvName, QStringLiteral("Position")).toLongLong() >= 4500 * 1000; },
      5000));
  // A second press of the same button resumes.
  m_remote->WinampPauseButton();
  ASSERT_TRUE(waitForStatus(TMP3Status::mp3Playing));
  EXPECT_GE(m_remote->WinampPosition(), 4500);

  for (const double volume : {0.0, 1.0, 0.5}) {
    m_remote->setVolume(volume);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return qAbs(playerProperty(kMpvName, QStringLiteral("Volume")).toDouble() - volume) < 0.01; },
        3000))
        << volume;
  }

  m_remote->WinampStopButton();
  EXPECT_EQ(m_remote->Status(), TMP3Status::mp3Stop);
  // A late reading from the player must not turn the stopped state back into playing.
  QTest::qWait(300);
  EXPECT_EQ(m_remote->Status(), TMP3Status::mp3Stop);
}

TEST_F(Mp3PlayerTest, ANewerSongReplacesTheOneWaitingForTheStartAndOnlyOnePlayerStarts) {
  const QString first = mp3(QStringLiteral("first.mp3"), 6);
  const QString second = mp3(QStringLiteral("second.mp3"), 6);
  ASSERT_TRUE(m_remote->StartWinamp());
  m_remote->setFileName(first);
  m_remote->WinampPlayButton();
  // While the first start is under way this succeeds without launching another mpv; the single
  // name on the bus checks that below.
  ASSERT_TRUE(m_remote->StartWinamp());  // a second double click
  m_remote->setFileName(second);
  m_remote->WinampPlayButton();

  ASSERT_TRUE(waitForStatus(TMP3Status::mp3Playing));
  QTest::qWait(500);
  EXPECT_EQ(mpvNames(), QStringList{kMpvName});
  // The map arrives still packed as a D-Bus argument inside the variant, and qdbus_cast unpacks
  // it.
  const QVariantMap metadata = qdbus_cast<QVariantMap>(playerProperty(kMpvName, QStringLiteral("Metadata")));
  EXPECT_TRUE(metadata.value(QStringLiteral("xesam:url")).toString().endsWith(QLatin1String("second.mp3")))
      << metadata.value(QStringLiteral("xesam:url")).toString().toStdString();
}

TEST_F(Mp3PlayerTest, APlayerTheUserRunsIsDrivenButNeverQuit) {
  const qint64 own = startOwnPlayer();
  ASSERT_GT(own, 0);
  EXPECT_FALSE(m_remote->StartedHere());
  m_remote->setFileName(mp3(QStringLiteral("song.mp3"), 6));
  m_remote->WinampPlayButton();
  ASSERT_TRUE(waitForStatus(TMP3Status::mp3Playing));

  m_remote->CloseWinamp();
  // Gives a wrongly sent quit time to take effect. Closing may only stop the song, since this mpv
  // belongs to the user.
  QTest::qWait(1000);
  EXPECT_TRUE(m_bus.hasName(kMpvName));
  EXPECT_EQ(playerProperty(kMpvName, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
}

TEST_F(Mp3PlayerTest, AnotherPlayerOnTheBusIsNotTheConfiguredOne) {
  startOwnPlayer();
  // The remote looks for the name made from its command, so the running mpv does not count, and
  // neither stop nor close may reach it.
  m_remote->setWinAmpPath(QStringLiteral("audacious"));
  EXPECT_FALSE(m_remote->WinampRunning());
  m_remote->WinampStopButton();
  m_remote->CloseWinamp();
  QTest::qWait(300);
  EXPECT_TRUE(m_bus.hasName(kMpvName));
}

}  // namespace
