/*
 * Hands a playlist over to a real mpv and checks both sides of the exchange. HandOver writes the
 * entries to a list file and brings up the outside player; its return value covers only that first
 * step, and the outcome follows later as handedOver or refused. The tests watch these two signals
 * and the program's own playlist, and ask mpv over its IPC socket what it received. The songs lie
 * in a folder mapped as drive E, so their paths have to be translated on the way.
 */
#include "playback/playlist_hand_over.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "playback/playback_controller.h"
#include "support/drive_mappings.h"
#include "support/mp3_maker.h"
#include "support/private_bus.h"
#include "support/qstring_printer.h"

namespace {

// One request to mpv's JSON IPC socket; the "data" of its answer.
QJsonValue askMpv(const QString& socketPath, const QJsonArray& command) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // Each failure returns a null value. The callers turn that into an empty list or a default and
  // ask again, which covers the time before mpv has opened its socket.
  if (fd < 0) return {};
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(socketPath);
  // The path must leave room for a closing zero byte, which the zeroed address provides; with the
  // 108 bytes of sun_path on Linux, 107 are the longest accepted.
  if (size_t(path.size()) >= sizeof(address.sun_path)) {
    ::close(fd);
    return {};
  }
  std::copy(path.begin(), path.end(), address.sun_path);
  QJsonValue data;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
    // mpv reads one command per line, so the JSON is written compactly and ended with a newline.
    const QByteArray request =
        QJsonDocument(QJsonObject{{QStringLiteral("command"), command}}).toJson(QJsonDocument::Compact) +
        '\n';
    if (::write(fd, request.constData(), size_t(request.size())) == request.size()) {
      // mpv may send events first; the answer is the line with "error".
      QByteArray received;
      char buffer[4096];
      // One read may bring half a line or several, so the text is collected and all of it is
      // parsed again each time. An incomplete line parses to an empty object and is passed over
      // until the rest arrives.
      for (ssize_t n; (n = ::read(fd, buffer, sizeof(buffer))) > 0;) {
        received.append(buffer, n);
        bool answered = false;
        for (const QByteArray& line : received.split('\n')) {
          const QJsonObject reply = QJsonDocument::fromJson(line).object();
          // mpv puts "error" into successful replies too, with the value "success", so the key
          // marks an answer and not a failure.
          if (reply.contains(QStringLiteral("error"))) {
            data = reply.value(QStringLiteral("data"));
            answered = true;
          }
        }
        if (answered) break;
      }
    }
  }
  ::close(fd);
  return data;
}

// The hand-over against a real mpv, started by the remote on a bus of the test's own with
// an IPC socket through which the test reads mpv's own playlist.
class PlaylistHandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (mpvCommand().isEmpty()) GTEST_SKIP() << "mpv with its mpris script is not installed";
    ASSERT_TRUE(m_bus.isUp());
    m_socket = m_dir.filePath(QStringLiteral("mpv.socket"));
    m_player = std::make_unique<PlaybackController>(m_bus.connection());
    m_player->MpegPlay().setOutputModule(QStringLiteral("test"));
    // The IPC option becomes part of the player command, so the mpv that the controller starts
    // opens the socket the test reads from.
    m_player->MP3Player1().setWinAmpPath(mpvCommand() + QStringLiteral(" --input-ipc-server=") + m_socket);
    m_disk = m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  }
  void TearDown() override {
    // Also called after a skipped SetUp, when no controller exists.
    if (!m_player) return;
    m_player->setUseWinamp(false);
    m_player->PreparePlayer();  // quits the player it started
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !m_bus.hasName(QStringLiteral("org.mpris.MediaPlayer2.mpv")); }, 5000));
  }
  // Creates the file in the folder behind drive E but names it in the entry by its drive path,
  // such as E:\a.mp3.
  TPlaylistEntry song(const QString& name, double seconds) {
    EXPECT_TRUE(makeMp3(m_disk + QLatin1Char('/') + name, Mp3Recipe{seconds}));
    return TPlaylistEntry{name, QStringLiteral("E:\\") + name, QString::number(qRound(seconds))};
  }
  // No test creates the "cache" folder for a successful hand-over, so HandOver has to make it.
  QString listFile() const { return m_dir.filePath(QStringLiteral("cache/handed.m3u")); }
  QStringList mpvPlaylist() {
    QStringList files;
    // Only the file names are kept, so the comparison does not depend on where the drive folder
    // lies. Without an answer the list is empty.
    for (const QJsonValue& entry :
         askMpv(m_socket, {QStringLiteral("get_property"), QStringLiteral("playlist")}).toArray())
      files << QFileInfo(entry.toObject().value(QStringLiteral("filename")).toString()).fileName();
    return files;
  }

  PrivateBus m_bus;
  QTemporaryDir m_dir;
  DriveMappings m_drives;
  QString m_disk;
  QString m_socket;
  Playlist m_playlist;
  // Declared last and so destroyed first, while the bus and the playlist still exist.
  std::unique_ptr<PlaybackController> m_player;
};

TEST_F(PlaylistHandOverTest, EveryEntryReachesAStartingPlayerInOrderAndPlaysThereAfterThePlaylistEmpties) {
  const TPlaylistEntry a = song(QStringLiteral("a.mp3"), 3);
  const TPlaylistEntry b = song(QStringLiteral("b b.mp3"), 3);
  const TPlaylistEntry c = song(QStringLiteral("č.mp3"), 3);
  m_playlist.append({a, b, b, c});
  // The current entry is the second of two equal ones in the middle; the hand-over must still send
  // the whole list from its first entry and keep the duplicate.
  m_playlist.setCurrentIndex(2);
  PlaylistHandOver handOver(m_playlist, *m_player);
  QSignalSpy taken(&handOver, &PlaylistHandOver::handedOver);
  QSignalSpy refused(&handOver, &PlaylistHandOver::refused);

  QString error;
  ASSERT_TRUE(handOver.HandOver(listFile(), m_drives.volumes(), &error)) << error.toStdString();
  EXPECT_TRUE(m_player->UseWinamp());
  EXPECT_TRUE(m_player->MP3Player1().StartPending());
  // The player is still coming up: the playlist waits for it instead of being lost.
  EXPECT_EQ(m_playlist.count(), 4);

  // The player is still starting, so the signal cannot have come yet. value(0) yields an empty
  // text when nothing was refused, where at(0) would fail.
  ASSERT_TRUE(taken.wait(15000)) << refused.value(0).value(0).toString().toStdString();
  EXPECT_EQ(taken.at(0).at(0).toInt(), 4);
  EXPECT_TRUE(refused.isEmpty());
  EXPECT_TRUE(m_playlist.isEmpty());
  EXPECT_EQ(m_playlist.CurrentIndex(), -1);
  EXPECT_FALSE(m_player->PlaylistPlaying());

  const QStringList expected{QStringLiteral("a.mp3"), QStringLiteral("b b.mp3"), QStringLiteral("b b.mp3"),
                             QStringLiteral("č.mp3")};
  ASSERT_TRUE(QTest::qWaitFor([&] { return mpvPlaylist() == expected; }, 5000))
      << mpvPlaylist().join(u'|').toStdString();
  // mpv plays the list by itself from its first entry and goes on to the next.
  const auto playingEntry = [&] {
    // A missing answer counts as idle and paused, so an mpv that does not reply is never taken for
    // one playing entry 0.
    const bool idle =
        askMpv(m_socket, {QStringLiteral("get_property"), QStringLiteral("idle-active")}).toBool(true);
    const bool paused =
        askMpv(m_socket, {QStringLiteral("get_property"), QStringLiteral("pause")}).toBool(true);
    return idle || paused
               ? -1
               : askMpv(m_socket, {QStringLiteral("get_property"), QStringLiteral("playlist-pos")}).toInt(-1);
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return playingEntry() == 0; }, 5000));
  // The first song lasts 3 s, so 8 s are enough for mpv to reach the second without help from the
  // controller.
  EXPECT_TRUE(QTest::qWaitFor([&] { return playingEntry() == 1; }, 8000));
}

TEST_F(PlaylistHandOverTest, APlayerThatCannotStartOrAFileThatCannotBeWrittenKeepsThePlaylist) {
  m_playlist.append({song(QStringLiteral("a.mp3"), 1), song(QStringLiteral("b.mp3"), 1)});
  PlaylistHandOver handOver(m_playlist, *m_player);
  QSignalSpy taken(&handOver, &PlaylistHandOver::handedOver);
  QSignalSpy refused(&handOver, &PlaylistHandOver::refused);

  // A folder where the file should be: nothing is sent and the engine stays.
  ASSERT_TRUE(QDir().mkpath(listFile()));
  QString error;
  // Here the failure is known at once: it comes back as false with a text, and no refused signal
  // follows.
  EXPECT_FALSE(handOver.HandOver(listFile(), m_drives.volumes(), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(m_player->UseWinamp());
  EXPECT_TRUE(refused.isEmpty());

  // A player program that does not exist: the hand-over is refused, the playlist kept.
  m_player->MP3Player1().setWinAmpPath(m_dir.filePath(QStringLiteral("no-such-player")));
  // A new path is needed, because the first one is now a folder.
  const QString elsewhere = m_dir.filePath(QStringLiteral("other/handed.m3u"));
  // True, because the list could be written; that the player is missing is told by the refused
  // signal.
  EXPECT_TRUE(handOver.HandOver(elsewhere, m_drives.volumes(), &error));
  // The refusal may come during HandOver itself, so the count is checked before waiting.
  ASSERT_TRUE(refused.count() == 1 || refused.wait(3000));
  EXPECT_TRUE(taken.isEmpty());
  EXPECT_EQ(m_playlist.count(), 2);
}

TEST_F(PlaylistHandOverTest, SongsAddedWhileThePlayerStartsStayInThePlaylist) {
  m_playlist.append({song(QStringLiteral("a.mp3"), 2)});
  PlaylistHandOver handOver(m_playlist, *m_player);
  QSignalSpy taken(&handOver, &PlaylistHandOver::handedOver);
  QString error;
  ASSERT_TRUE(handOver.HandOver(listFile(), m_drives.volumes(), &error)) << error.toStdString();
  // The list file was written before this append, so mpv gets only a.mp3.
  m_playlist.append({song(QStringLiteral("b.mp3"), 2)});
  ASSERT_TRUE(taken.wait(15000));
  // A playlist that changed in the meantime is not emptied: both entries stay, the one already
  // handed over included.
  EXPECT_EQ(m_playlist.count(), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return mpvPlaylist() == QStringList{QStringLiteral("a.mp3")}; }, 5000))
      << mpvPlaylist().join(u'|').toStdString();
}

}  // namespace
