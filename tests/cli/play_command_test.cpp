#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include "support/mp3_decode.h"
#include "support/mp3_maker.h"
#include "support/private_bus.h"

namespace {

// sonarch-cli play with a settings file that maps the test's folder to drive E.
class PlayCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_settings = m_dir.filePath(QStringLiteral("sonarch.ini"));
    writeSettings({});
  }
  void writeSettings(const QByteArray& extra) {
    QFile file(m_settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Drives]\nE=" + QFile::encodeName(m_dir.path()) + ";MUSIC;1A2B3C4D\n" + extra);
  }
  QString song(const QString& name, double seconds) {
    const QString path = m_dir.filePath(name);
    EXPECT_TRUE(makeMp3(path, Mp3Recipe{seconds}));
    return path;
  }
  struct Run {
    int status = -1;
    QString out;
    QString err;
  };
  Run run(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(SONARCH_CLI),
                  QStringList{QStringLiteral("--settings"), m_settings} + arguments);
    Run result;
    if (!process.waitForFinished(60000)) return result;
    result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
  }

  QTemporaryDir m_dir;
  QString m_settings;
};

TEST_F(PlayCommandTest, PlaysFilesAndPlaylistsInOrderAndWritesTheSound) {
  const QString first = song(QStringLiteral("first.mp3"), 0.5);
  song(QStringLiteral("second.mp3"), 1.0);
  QFile list(m_dir.filePath(QStringLiteral("list.m3u")));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write("#EXTM3U\n#EXTINF:1,Second song\nsecond.mp3\n");
  list.close();
  const QString wav = m_dir.filePath(QStringLiteral("out.wav"));

  const Run played = run({QStringLiteral("play"), QStringLiteral("--output"), QStringLiteral("wav:") + wav,
                          first, list.fileName()});
  EXPECT_EQ(played.status, 0) << played.err.toStdString();
  EXPECT_EQ(played.out,
            QStringLiteral("started\tfirst\nended\tfirst\nstarted\tSecond song\nended\tSecond song\n"));
  // Each song opens the output anew: the file holds the last song's sound, all of it.
  EXPECT_NEAR(readWav(wav).seconds(), 1.0, 0.05);
}

TEST_F(PlayCommandTest, RepeatingOneSongPlaysItAgainUntilStopped) {
  const QString only = song(QStringLiteral("only.mp3"), 0.3);
  QProcess process;
  process.start(QStringLiteral(SONARCH_CLI),
                {QStringLiteral("--settings"), m_settings, QStringLiteral("play"), QStringLiteral("--output"),
                 QStringLiteral("test"), QStringLiteral("--repeat"), QStringLiteral("one"), only});
  ASSERT_TRUE(process.waitForStarted(5000));
  QByteArray out;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        out += process.readAllStandardOutput();
        return out.count("started\tonly") >= 3;
      },
      10000));
  process.terminate();
  ASSERT_TRUE(process.waitForFinished(5000));
  EXPECT_EQ(process.exitCode(), 128 + 15);
}

TEST_F(PlayCommandTest, RefusesWhatCannotBePlayed) {
  const QString good = song(QStringLiteral("good.mp3"), 0.3);
  struct Case {
    QStringList arguments;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{QStringLiteral("--repeat"), QStringLiteral("twice"), good}, 2, "--repeat takes none, one or all"},
      {{QStringLiteral("--engine"), QStringLiteral("winamp"), good}, 2, "--engine takes internal or remote"},
      {{}, 2, "no file or playlist given"},
      {{m_dir.filePath(QStringLiteral("missing.mp3"))}, 1, "no such file"},
      {{QStringLiteral("--output"), QStringLiteral("wav:/dev/full"), good}, 1, "Output device failure"},
      {{QStringLiteral("--output"), QStringLiteral("no-such-module"), good}, 1, "Output device failure"},
  };
  for (const Case& c : cases) {
    const Run refused = run(QStringList{QStringLiteral("play")} + c.arguments);
    EXPECT_EQ(refused.status, c.status) << c.says;
    EXPECT_TRUE(refused.err.contains(QLatin1String(c.says))) << refused.err.toStdString();
  }
}

TEST_F(PlayCommandTest, TheRemoteEngineDrivesTheConfiguredPlayerAndQuitsIt) {
  if (mpvCommand().isEmpty()) GTEST_SKIP() << "mpv with its mpris script is not installed";
  PrivateBus bus;  // the program and the player it starts meet on it
  ASSERT_TRUE(bus.isUp());
  writeSettings("[Settings]\nWinampPath=" + mpvCommand().toUtf8() + "\n");
  const QString a = song(QStringLiteral("a.mp3"), 1.0);
  const QString b = song(QStringLiteral("b.mp3"), 1.0);
  const Run played =
      run({QStringLiteral("play"), QStringLiteral("--engine"), QStringLiteral("remote"), a, b});
  EXPECT_EQ(played.status, 0) << played.err.toStdString();
  EXPECT_EQ(played.out, QStringLiteral("started\ta\nended\ta\nstarted\tb\nended\tb\n"));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !bus.hasName(QStringLiteral("org.mpris.MediaPlayer2.mpv")); }, 5000));
}

}  // namespace
