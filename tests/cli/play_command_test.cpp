/*
 * Runs the play command on short MP3 files made for each test and compares the "started" and
 * "ended" lines it prints, its messages and its exit status. With the internal engine the sound
 * goes to a WAV file or to a test output. With the remote engine a test first brings up a private
 * D-Bus, then writes settings that name the player's program, and only then runs the command,
 * which finds the player on that bus. Tests that need an installed player or tool are skipped
 * where it is absent.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "support/cli_run.h"
#include "support/mp3_decode.h"
#include "support/mp3_maker.h"
#include "support/private_bus.h"
#include "support/scoped_env.h"
#include "support/test_mpris_player.h"

namespace {

// sonarch-cli play with a settings file that maps the test's folder to drive E.
class PlayCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_settings = m_dir.filePath(QStringLiteral("sonarch.ini"));
    writeSettings({});
  }
  // Each call replaces the whole file but puts the drive back first. The extra text must open a
  // section of its own, or its keys would fall under [Drives].
  void writeSettings(const QByteArray& extra) {
    QFile file(m_settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Drives]\nE=" + QFile::encodeName(m_dir.path()) + ";MUSIC;1A2B3C4D\n" + extra);
  }
  QString song(const QString& name, double seconds) {
    const QString path = m_dir.filePath(name);
    // EXPECT and not ASSERT, because an ASSERT can only stand in a function that returns nothing.
    // A song that could not be made is reported here, and the test goes on.
    EXPECT_TRUE(makeMp3(path, Mp3Recipe{seconds}));
    return path;
  }
  using Run = CliRun;
  Run run(const QStringList& arguments) {
    return RunCli(QStringList{QStringLiteral("--settings"), m_settings} + arguments);
  }

  // The same while this process's event loop runs: for a player served by the test.
  Run runServed(const QStringList& arguments, int timeoutMs = 60000) {
    const std::unique_ptr<QProcess> process =
        StartCli(QStringList{QStringLiteral("--settings"), m_settings} + arguments);
    // qWaitFor() keeps handling events while it waits, so a player living in this process can
    // answer the program's D-Bus calls; a blocking wait would leave both waiting for each other. A
    // program that outlasts the limit is killed and waited for, so that it does not outlive the
    // test, and an empty result is returned.
    if (!QTest::qWaitFor([&] { return process->state() == QProcess::NotRunning; }, timeoutMs)) {
      process->kill();
      process->waitForFinished(5000);
      return Run();
    }
    return FinishRun(*process);
  }
  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = m_dir.filePath(name);
    // Makes the folders in between, for names such as "bin/vlc".
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is closed when the object goes out of scope at the return, so the caller can run or
    // read it at once.
    file.write(bytes);
    return path;
  }

  QTemporaryDir m_dir;
  QString m_settings;
};

TEST_F(PlayCommandTest, PlaysFilesAndPlaylistsInOrderAndWritesTheSound) {
  const QString first = song(QStringLiteral("first.mp3"), 0.5);
  // Another rate and one channel: it comes out in the format of the file's first song.
  ASSERT_TRUE(makeMp3(m_dir.filePath(QStringLiteral("second.mp3")), Mp3Recipe{1.0, 22050, 1}));
  QFile list(m_dir.filePath(QStringLiteral("list.m3u")));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  // The entry is relative to the folder of the list, and the title given for it is what the
  // command prints in place of the file's name.
  list.write("#EXTM3U\n#EXTINF:1,Second song\nsecond.mp3\n");
  // Closing writes out the buffered text before the program reads the list.
  list.close();
  const QString wav = m_dir.filePath(QStringLiteral("out.wav"));

  const Run played = run({QStringLiteral("play"), QStringLiteral("--output"), QStringLiteral("wav:") + wav,
                          first, list.fileName()});
  EXPECT_EQ(played.status, 0) << played.err.toStdString();
  EXPECT_EQ(played.out,
            QStringLiteral("started\tfirst\nended\tfirst\nstarted\tSecond song\nended\tSecond song\n"));
  // Both songs, one after the other, in the one file whose header gives their sizes.
  const DecodedAudio written = readWav(wav);
  EXPECT_EQ(written.rate, 44100);
  EXPECT_EQ(written.channels, 2);
  // 0.5 + 1.0 seconds. MP3 holds whole frames of 1152 samples, about 0.026 s at 44100 Hz, so the
  // length cannot be exact.
  EXPECT_NEAR(written.seconds(), 1.5, 0.1);
  // A header of 44 bytes, then two bytes for each sample, with both channels counted: 1.5 seconds
  // take about 1.5 * 44100 * 2 * 2 = 264600 bytes.
  EXPECT_EQ(QFileInfo(wav).size(), 44 + qint64(written.samples.size()) * 2);
}

TEST_F(PlayCommandTest, RepeatingOneSongPlaysItAgainUntilStopped) {
  const QString only = song(QStringLiteral("only.mp3"), 0.3);
  QProcess process;
  // Started directly and not through run(), because this playing has no end of its own.
  process.start(QStringLiteral(SONARCH_CLI),
                {QStringLiteral("--settings"), m_settings, QStringLiteral("play"), QStringLiteral("--output"),
                 QStringLiteral("test"), QStringLiteral("--repeat"), QStringLiteral("one"), only});
  ASSERT_TRUE(process.waitForStarted(5000));
  QByteArray out;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Each read empties the buffer, so the output is gathered until the song has started three
        // times: once by itself and twice by repeating.
        out += process.readAllStandardOutput();
        return out.count("started\tonly") >= 3;
      },
      10000));
  process.terminate();
  ASSERT_TRUE(process.waitForFinished(5000));
  // terminate() sends SIGTERM, number 15, so the status is 143.
  EXPECT_EQ(process.exitCode(), 128 + 15);
}

TEST_F(PlayCommandTest, RefusesWhatCannotBePlayed) {
  const QString good = song(QStringLiteral("good.mp3"), 0.3);
  struct Case {
    QStringList arguments;
    int status;
    const char* says;
  };
  // Wrong arguments give 2, a file or an output that fails gives 1. /dev/full can be opened but
  // refuses every write, so this case fails while writing and not while opening; the unknown
  // module fails earlier, with the same message.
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
  // The bus is up by now; the program is started after this and finds the player by the command
  // stored here.
  writeSettings("[Settings]\nWinampPath=" + mpvCommand().toUtf8() + "\n");
  const QString a = song(QStringLiteral("a.mp3"), 1.0);
  const QString b = song(QStringLiteral("b.mp3"), 1.0);
  const Run played =
      run({QStringLiteral("play"), QStringLiteral("--engine"), QStringLiteral("remote"), a, b});
  EXPECT_EQ(played.status, 0) << played.err.toStdString();
  EXPECT_EQ(played.out, QStringLiteral("started\ta\nended\ta\nstarted\tb\nended\tb\n"));
  // The player quits at once; on a machine busy with other tests it may take its time.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !bus.hasName(QStringLiteral("org.mpris.MediaPlayer2.mpv")); }, 20000));
}

TEST_F(PlayCommandTest, EveryEntryNotPlayedIsReportedAndTheCommandFails) {
  song(QStringLiteral("good.mp3"), 0.3);
  // Opening a FIFO to read waits until someone writes to it, so the command would hang here if it
  // did not look at the kind of file first. The link leads to a device, which is no regular file
  // either.
  ASSERT_EQ(::mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("pipe.mp3"))).constData(), 0644), 0);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), m_dir.filePath(QStringLiteral("device.mp3"))));
  writeFile(QStringLiteral("zeros.mp3"), QByteArray(8192, '\0'));
  // A list as mpd writes it, without "#EXTM3U": every line that is no comment is an entry.
  const QString list =
      writeFile(QStringLiteral("list.m3u"), QByteArray("pipe.mp3\ngood.mp3\ndevice.mp3\nzeros.mp3\nnul") +
                                                QByteArray(1, '\0') + "name.mp3\nmissing.mp3\n");
  // The length is given because the bytes contain a zero, where a plain C string would end.
  const QString binary =
      writeFile(QStringLiteral("binary.m3u"), QByteArray("\x01\x02\n\x7f\xff\x00\n\x03", 9));
  const QString sparse = writeFile(QStringLiteral("sparse.m3u"), {});
  // 3 << 30 is 3 GiB, but resizing only sets the length, and common Linux file systems store no
  // blocks for the hole. Without a line break it is all one line, so the command has to stop at
  // its limit of 65536 bytes instead of reading it to the end.
  ASSERT_TRUE(QFile::resize(sparse, qint64(3) << 30));

  struct Case {
    QString playlist;
    const char* out;
    QStringList says;
  };
  // The first list has six entries and one good song, hence "5 not played"; that song is still
  // played, and the entries after it are still tried. The NUL in a name is printed as \0 so that
  // the message stays readable.
  const Case cases[] = {
      {list,
       "started\tgood\nended\tgood\n",
       {QStringLiteral("not played, not a regular file: ") + m_dir.filePath(QStringLiteral("pipe.mp3")),
        QStringLiteral("not played, not a regular file: ") + m_dir.filePath(QStringLiteral("device.mp3")),
        QStringLiteral("not played, no MPEG audio can be read from it: ") +
            m_dir.filePath(QStringLiteral("zeros.mp3")),
        QStringLiteral("not played, a name with a NUL character names no file: ") +
            m_dir.filePath(QStringLiteral("nul\\0name.mp3")),
        QStringLiteral("not played, no such file: ") + m_dir.filePath(QStringLiteral("missing.mp3")),
        QStringLiteral("5 not played")}},
      {binary, "", {QStringLiteral("none of the songs could be played")}},
      {sparse, "", {QStringLiteral("longer than 65536 bytes"), QStringLiteral("nothing to play")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playlist.toStdString());
    const Run played =
        run({QStringLiteral("play"), QStringLiteral("--output"), QStringLiteral("test"), c.playlist});
    // One entry left out is enough for a failure, even when another song was played to its end.
    EXPECT_EQ(played.status, 1);
    EXPECT_EQ(played.out, QString::fromUtf8(c.out));
    for (const QString& said : c.says) EXPECT_TRUE(played.err.contains(said)) << played.err.toStdString();
  }
}

TEST_F(PlayCommandTest, APlayerWithoutOpenUriGetsTheFileOnItsCommandLineOrTheSongIsNotCalledStarted) {
  if (QStandardPaths::findExecutable(QStringLiteral("dbus-send")).isEmpty())
    GTEST_SKIP() << "dbus-send is not installed";
  PrivateBus bus;
  ASSERT_TRUE(bus.isUp());
  // This player is served by the test's own event loop, which is why the runs below go through
  // runServed().
  TestMprisPlayer player(bus.connection(), QStringLiteral("sonarchtest"), 800);
  ASSERT_TRUE(player.isRegistered());
  const QString a = song(QStringLiteral("a.mp3"), 0.8);
  struct Case {
    const char* folder;
    QString script;  // what the player's program does with a file given on its command line
    int status;
    const char* out;
    const char* says;
  };
  // Both programs may exit with 0, but only the first hands the file to the player. A successful
  // program alone must not count as a started song: the second case prints no "started" and fails.
  const Case cases[] = {
      {"takes", player.handOverScript(), 0, "started\ta\nended\ta\n", ""},
      {"ignores", QStringLiteral("#!/bin/sh\nexit 0\n"), 1, "", "did not start playing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // The program has the player's name, sonarchtest, in both cases; separate folders keep the two
    // scripts apart.
    const QString program =
        writeFile(QString::fromLatin1(c.folder) + QStringLiteral("/sonarchtest"), c.script.toUtf8());
    // writeFile() leaves the script without the right to be executed.
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);
    writeSettings("[Settings]\nWinampPath=" + QFile::encodeName(program) + "\n");
    const Run played =
        runServed({QStringLiteral("play"), QStringLiteral("--engine"), QStringLiteral("remote"), a});
    EXPECT_EQ(played.status, c.status) << played.err.toStdString();
    EXPECT_EQ(played.out, QString::fromUtf8(c.out));
    EXPECT_TRUE(played.err.contains(QString::fromUtf8(c.says))) << played.err.toStdString();
  }
  // Two runs, one file taken: the script that ignores its argument added nothing.
  EXPECT_EQ(player.taken(), QStringList{a});
}

// Audacious 4.2 has no OpenUri: the songs reach it through its command line.
TEST_F(PlayCommandTest, AudaciousPlaysEverySongHandedToItsCommandLine) {
  if (QStandardPaths::findExecutable(QStringLiteral("audacious")).isEmpty())
    GTEST_SKIP() << "audacious is not installed";
  PrivateBus bus;
  ASSERT_TRUE(bus.isUp());
  // Its settings of its own, and SDL's silent output, which keeps the pace of the songs
  // without a sound card: a first start writes the plugin list, in which SDL is chosen.
  const ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
  // Both variables are set before the first start, because a process gets its environment when it
  // is started; they reach this first Audacious and the one the command starts later.
  const ScopedEnv sound("SDL_AUDIODRIVER", "dummy");
  const QString name = QStringLiteral("org.mpris.MediaPlayer2.audacious");
  QProcess first;
  first.start(QStringLiteral("audacious"), {QStringLiteral("-H")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return bus.hasName(name); }, 30000));
  // Asked to quit over the bus, Audacious ends in its usual way. The list of plugins is read only
  // after the process has finished, so that it is complete.
  bus.connection().call(QDBusMessage::createMethodCall(name, QStringLiteral("/org/mpris/MediaPlayer2"),
                                                       QStringLiteral("org.mpris.MediaPlayer2"),
                                                       QStringLiteral("Quit")));
  ASSERT_TRUE(first.waitForFinished(10000));
  QFile registry(m_dir.filePath(QStringLiteral("config/audacious/plugin-registry")));
  ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
  QByteArrayList lines = registry.readAll().split('\n');
  registry.close();
  QByteArray output;
  // An "output" line is remembered until the "enabled" line of the same entry, which is then
  // rewritten: 1 for the entry whose path ends with /sdlout.so, 0 for the other outputs. Plugins
  // of other kinds have no remembered line and keep their setting. The loop works on references,
  // so the changes land in lines.
  for (QByteArray& line : lines) {
    if (line.startsWith("output ")) output = line;
    if (line.startsWith("enabled ") && !output.isEmpty()) {
      line = output.endsWith("/sdlout.so") ? "enabled 1" : "enabled 0";
      output.clear();  // each plugin's entry ends with its "enabled" line
    }
  }
  ASSERT_TRUE(registry.open(QIODevice::WriteOnly | QIODevice::Truncate));
  registry.write(lines.join('\n'));
  registry.close();

  // The setting holds a whole command line, program and argument, not just a path.
  writeSettings("[Settings]\nWinampPath=audacious -H\n");
  const QString a = song(QStringLiteral("a.mp3"), 1.5);
  const QString b = song(QStringLiteral("b.mp3"), 1.5);
  const Run played =
      run({QStringLiteral("play"), QStringLiteral("--engine"), QStringLiteral("remote"), a, b});
  EXPECT_EQ(played.status, 0) << played.err.toStdString();
  EXPECT_EQ(played.out, QStringLiteral("started\ta\nended\ta\nstarted\tb\nended\tb\n"));
  // The command started this player, so it also has to make it quit; its name then leaves the bus.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !bus.hasName(name); }, 10000));
}

// VLC refuses to run as root; in a user namespace it is no one in particular.
TEST_F(PlayCommandTest, VlcPlaysEverySongOverItsBusControl) {
  const QString vlc = QStandardPaths::findExecutable(QStringLiteral("vlc"));
  const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
  if (vlc.isEmpty()) GTEST_SKIP() << "vlc is not installed";
  const bool root = ::geteuid() == 0;
  // The tool may be installed and user namespaces still be forbidden, so one is tried out with a
  // harmless command first.
  if (root && (unshare.isEmpty() ||
               QProcess::execute(unshare, {QStringLiteral("--user"), QStringLiteral("true")}) != 0))
    GTEST_SKIP() << "vlc does not run as root, and no user namespace can be made";
  PrivateBus bus(root);
  ASSERT_TRUE(bus.isUp());
  // The player's program is named vlc, which names its bus name.
  const QString program =
      writeFile(QStringLiteral("bin/vlc"),
                "#!/bin/sh\nexec " + (root ? QFile::encodeName(unshare) + " --user " : QByteArray()) +
                    QFile::encodeName(vlc) + " -I dummy --control dbus --aout=dummy \"$@\"\n");
  // The script replaces its shell by the player through exec, so no extra process stays in
  // between, and "$@" passes on file names with blanks unbroken. As root the line becomes "unshare
  // --user vlc ...". The dummy interface and sound output need neither a screen nor a sound card.
  ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);
  writeSettings("[Settings]\nWinampPath=" + QFile::encodeName(program) + "\n");
  const QString a = song(QStringLiteral("a.mp3"), 2.0);
  const QString b = song(QStringLiteral("b.mp3"), 2.0);
  const Run played =
      run({QStringLiteral("play"), QStringLiteral("--engine"), QStringLiteral("remote"), a, b});
  EXPECT_EQ(played.status, 0) << played.err.toStdString();
  EXPECT_EQ(played.out, QStringLiteral("started\ta\nended\ta\nstarted\tb\nended\tb\n"));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !bus.hasName(QStringLiteral("org.mpris.MediaPlayer2.vlc")); }, 10000));
}

// How long mpv played each file, from its log: from the start of the sound to the end of
// the file, with whether the file ended by itself.
struct HeardSong {
  QString file;
  double seconds = 0;
  bool toItsEnd = false;
};

// Reads the log line by line and keeps two things between lines: the file last loaded and the time
// its sound began. A log that cannot be opened gives an empty list, which the caller's check of
// the size reports.
QList<HeardSong> heardSongs(const QString& log) {
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Takes lines such as "[   2.100][v][cplayer] text": the seconds, a one-letter level and the
  // module. Other modules are passed over.
  const QRegularExpression line(QStringLiteral("^\\[\\s*([0-9.]+)\\]\\[.\\]\\[cplayer\\] (.*)$"));
  const QRegularExpression loaded(QStringLiteral("loadfile.*url=\"([^\"]*)\""));
  QList<HeardSong> heard;
  QString loading;
  // -1 means that no sound has begun. An end without a beginning is not counted, so a file that
  // never sounded is missing from the result.
  double start = -1;
  for (const QByteArray& bytes : file.readAll().split('\n')) {
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(bytes));
    if (!match.hasMatch()) continue;
    const double at = match.captured(1).toDouble();
    const QString text = match.captured(2);
    const QRegularExpressionMatch load = loaded.match(text);
    if (load.hasMatch()) loading = QUrl(load.captured(1)).toLocalFile();
    if (text.startsWith(QLatin1String("playback restart complete"))) start = at;
    if (text.startsWith(QLatin1String("finished playback")) && start >= 0) {
      // Sound from 2.10 to an end at 3.62 gives 1.52 seconds. The file name loses its folder and
      // suffix, so "s1.mp3" becomes "s1", as in the list of names.
      heard << HeardSong{QFileInfo(loading).completeBaseName(), at - start,
                         text.contains(QLatin1String("(reason 0)"))};
      start = -1;
    }
  }
  return heard;
}

TEST_F(PlayCommandTest, MpvPlaysEverySongOfAPlaylistToItsEnd) {
  if (mpvCommand().isEmpty()) GTEST_SKIP() << "mpv with its mpris script is not installed";
  PrivateBus bus;
  ASSERT_TRUE(bus.isUp());
  const QString log = m_dir.filePath(QStringLiteral("mpv.log"));
  // The log option is added to the player's command line in the settings, so the test sees what
  // the player did and not only what the command printed about it.
  writeSettings("[Settings]\nWinampPath=" + mpvCommand().toUtf8() + " --log-file=" + QFile::encodeName(log) +
                "\n");
  QByteArray list;
  QStringList names;
  for (int i = 1; i <= 5; ++i) {
    names << QStringLiteral("s%1").arg(i);
    song(names.last() + QStringLiteral(".mp3"), 1.5);
    list += names.last().toUtf8() + ".mp3\n";
  }
  const Run played = run({QStringLiteral("play"), QStringLiteral("--engine"), QStringLiteral("remote"),
                          writeFile(QStringLiteral("five.m3u"), list)});
  EXPECT_EQ(played.status, 0) << played.err.toStdString();
  // The player leaves the bus when it quits; the log is read after that, when the last song's end
  // should be in it.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !bus.hasName(QStringLiteral("org.mpris.MediaPlayer2.mpv")); }, 10000));
  const QList<HeardSong> heard = heardSongs(log);
  // ASSERT, because the loop below reads five entries and at() must not go past the end.
  ASSERT_EQ(heard.size(), 5) << played.out.toStdString();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(heard.at(i).file, names.at(i));
    EXPECT_TRUE(heard.at(i).toItsEnd);
    // A song cut off by the next one would be too short and would not have ended by itself. Half a
    // second is allowed for the time between the sound and the log lines.
    EXPECT_NEAR(heard.at(i).seconds, 1.5, 0.5);
  }
}

}  // namespace
