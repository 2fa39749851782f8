/*
 * Saves four short songs as a playlist, runs mpv on it as a separate process and searches mpv's
 * messages for the songs in their order. The test is skipped where mpv is not found.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "playback/m3u_file.h"
#include "support/drive_mappings.h"
#include "support/mp3_maker.h"
#include "support/qstring_printer.h"

namespace {

// A playlist written here plays in another player: mpv opens every song in order, the
// ones beside the playlist, below it and on another disk.
TEST(M3uPlayerTest, MpvPlaysASavedPlaylistToItsEnd) {
  const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
  if (mpv.isEmpty()) GTEST_SKIP() << "mpv is not installed";

  DriveMappings drives;
  const QString e = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  const QString f = drives.addDisk(QLatin1Char('F'), QStringLiteral("DATA"), QStringLiteral("5E6F7A8B"));
  const Volumes volumes = drives.volumes();
  const QStringList songs{QStringLiteral("E:\\Rock\\one.mp3"), QStringLiteral("E:\\Rock\\Old\\two words.mp3"),
                          QStringLiteral("F:\\Žltý kôň.mp3"), QStringLiteral("E:\\Rock\\#4.mp3")};
  QList<TPlaylistEntry> entries;
  for (const QString& song : songs) {
    // Entries keep the drive-letter form, while the MP3 itself must be made at the native path mpv
    // will open.
    const QString native = volumes.toNativePath(song);
    QDir().mkpath(QFileInfo(native).path());
    ASSERT_TRUE(makeMp3(native, Mp3Recipe{0.2}));
    // The comma is also what separates length from title in #EXTINF, and the tab is a control
    // character, so the title tries both.
    entries << TPlaylistEntry{QStringLiteral("Title,\twith a tab"), song, QStringLiteral("1")};
  }
  const QString list = e + QStringLiteral("/Rock/list.m3u");
  ASSERT_TRUE(SavePlaylist(entries, list, volumes, nullptr));

  QProcess player;
  // Both output streams go into one, so a single readAll() holds the messages whichever stream mpv
  // used.
  player.setProcessChannelMode(QProcess::MergedChannels);
  // The user's configuration is ignored, and the null outputs need neither a sound device nor a
  // window.
  player.start(mpv, {QStringLiteral("--no-config"), QStringLiteral("--ao=null"), QStringLiteral("--vo=null"),
                     QStringLiteral("--msg-level=all=info"), QStringLiteral("--playlist=") + list});
  // Nothing tells mpv to quit; it ends by itself after the last song.
  ASSERT_TRUE(player.waitForFinished(60000));
  const QString output = QString::fromUtf8(player.readAll());
  EXPECT_EQ(player.exitCode(), 0) << output.toStdString();

  // mpv names each file as it starts it, as the playlist line wrote it.
  qsizetype from = 0;
  // Each search starts where the last match ended, so the songs must appear in list order. Only
  // the end of the line is compared, since the path before the file name differs between relative
  // and full lines.
  for (const QString& song : songs) {
    const QString name = QFileInfo(volumes.toNativePath(song)).fileName();
    const qsizetype at = output.indexOf(QStringLiteral("Playing: "), from);
    ASSERT_GE(at, 0) << "not played: " << name.toStdString() << "\n" << output.toStdString();
    const qsizetype end = output.indexOf(QLatin1Char('\n'), at);
    EXPECT_TRUE(output.mid(at, end - at).endsWith(name)) << output.mid(at, end - at).toStdString();
    from = end;
  }
  EXPECT_FALSE(output.contains(QStringLiteral("Failed"), Qt::CaseInsensitive)) << output.toStdString();
}

}  // namespace
