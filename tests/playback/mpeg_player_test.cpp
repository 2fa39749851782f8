/*
 * Exercises TMPEGPlayer, which decodes and plays MP3 files inside the process, using output
 * modules that need no sound hardware. The usual order is LoadDecoder(), output settings, stream
 * name, then Play(), which opens the stream itself if Open() was not called. Misuse and failures
 * to open are thrown as TMPEGError with a code, while the end of a song and an output that fails
 * during playing arrive later as signals through the event loop. Timing is checked with a clock,
 * and the sound by reading back the WAV file the player wrote.
 */
#include "playback/mpeg_player.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/mp3_decode.h"
#include "support/mp3_maker.h"
#include "support/scoped_env.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

class MpegPlayerTest : public ::testing::Test {
 protected:
  QString mp3(const QString& name, const Mp3Recipe& recipe) {
    const QString path = m_dir.filePath(name);
    EXPECT_TRUE(makeMp3(path, recipe));
    return path;
  }
  // A loaded player that writes what it plays to out.wav.
  void prepare(const QString& file, const QString& module = QStringLiteral("wav")) {
    // The tests that do not look at the sound pass "test" as the module and leave out.wav alone.
    m_player.LoadDecoder();
    m_player.setOutputModule(module);
    m_player.setOutputDevice(wavPath());
    m_player.setStreamName(file);
  }
  QString wavPath() const { return m_dir.filePath(QStringLiteral("out.wav")); }

  // Declared before the player so that the folder is removed only after the player, which may hold
  // out.wav open, is gone.
  QTemporaryDir m_dir;
  TMPEGPlayer m_player;
};

// Returns the code of the TMPEGError thrown, or -1 if nothing was thrown. Zero cannot mean success
// here, because it is itself an error code. Other exceptions pass through and fail the test.
int errorCode(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const TMPEGError& error) {
    return error.code();
  }
  return -1;
}

TEST_F(MpegPlayerTest, PlaysAFileToTheEndAtPlayingSpeed) {
  prepare(mp3(QStringLiteral("a440.mp3"), Mp3Recipe{1.0}));
  // The spies must exist before Play(), as the first position is reported before that call
  // returns.
  QSignalSpy ends(&m_player, &TMPEGPlayer::OnPlayEnd);
  QSignalSpy positions(&m_player, &TMPEGPlayer::OnPosUpdate);
  m_player.Open();
  // An MP3 consists of whole frames of 1152 samples, about 26 ms each at 44.1 kHz, and encoders
  // add padding, so the length is not exactly one second.
  EXPECT_NEAR(m_player.StreamLength(), 1000, 60);
  EXPECT_EQ(m_player.PlayerMode(), TMPEGPlayer::kModeStopped);

  QElapsedTimer clock;
  clock.start();
  m_player.Play();
  EXPECT_EQ(m_player.PlayerMode(), TMPEGPlayer::kModePlaying);
  ASSERT_EQ(positions.count(), 1);  // one at the start
  EXPECT_EQ(positions.at(0).at(0).toLongLong(), 0);
  EXPECT_EQ(positions.at(0).at(1).toLongLong(), m_player.StreamLength());
  ASSERT_TRUE(ends.wait(15000));
  // Writing a WAV file takes far less than a second, so the elapsed time shows that the player
  // itself keeps to playing speed.
  EXPECT_GE(clock.elapsed(), 900);
  EXPECT_GE(positions.count(), 2);
  EXPECT_EQ(ends.at(0).at(0).value<QObject*>(), &m_player);
  EXPECT_EQ(m_player.PlayerMode(), TMPEGPlayer::kModeStopped);
  // Leaves time for a second end signal, which must not come.
  QTest::qWait(700);
  EXPECT_EQ(ends.count(), 1);

  const DecodedAudio played = readWav(wavPath());
  EXPECT_EQ(played.rate, 44100);
  EXPECT_EQ(played.channels, 2);
  EXPECT_NEAR(played.seconds(), 1.0, 0.05);
  // A sine wave crosses zero upwards once per cycle, so crossings divided by seconds give the
  // pitch in hertz.
  EXPECT_NEAR(upwardZeroCrossings(played) / played.seconds(), 440, 5);
}

TEST_F(MpegPlayerTest, PausesAndResumes) {
  prepare(mp3(QStringLiteral("two.mp3"), Mp3Recipe{2.0}), QStringLiteral("test"));
  QSignalSpy ends(&m_player, &TMPEGPlayer::OnPlayEnd);
  QElapsedTimer clock;
  clock.start();
  m_player.Play();
  QTest::qWait(300);
  m_player.Pause(true);
  EXPECT_TRUE(m_player.Paused());
  EXPECT_EQ(m_player.PlayerMode(), TMPEGPlayer::kModePaused);
  const qint64 pausedAt = m_player.CurrentPos();
  EXPECT_GT(pausedAt, 100);
  QTest::qWait(500);
  EXPECT_EQ(m_player.CurrentPos(), pausedAt);
  EXPECT_EQ(ends.count(), 0);
  m_player.Play();  // resumes
  EXPECT_FALSE(m_player.Paused());
  EXPECT_EQ(m_player.PlayerMode(), TMPEGPlayer::kModePlaying);
  QTest::qWait(200);
  EXPECT_GT(m_player.CurrentPos(), pausedAt);
  ASSERT_TRUE(ends.wait(15000));
  // Two seconds of song plus the 500 ms pause make 2500 ms, less 100 ms of slack.
  EXPECT_GE(clock.elapsed(), 2400);
  EXPECT_EQ(ends.count(), 1);
}

TEST_F(MpegPlayerTest, SeeksWhilePlayingAndBeforePlaying) {
  prepare(mp3(QStringLiteral("three.mp3"), Mp3Recipe{3.0}));
  QSignalSpy ends(&m_player, &TMPEGPlayer::OnPlayEnd);
  m_player.Play();
  QTest::qWait(100);
  m_player.Seek(2000);
  EXPECT_GE(m_player.CurrentPos(), 1990);
  ASSERT_TRUE(ends.wait(15000));
  // What was written ahead of the clock before the seek stays in the file.
  const double afterSeek = readWav(wavPath()).seconds();
  // About 0.1 s was played before the jump, and 1.0 s remains from 2000 ms to the end, so 1.1 s is
  // the least to expect. The upper limit leaves room for sound already written ahead when the seek
  // came.
  EXPECT_GE(afterSeek, 1.05);
  EXPECT_LE(afterSeek, 1.5);

  m_player.Seek(1500);  // stopped: the next Play starts there
  EXPECT_EQ(m_player.CurrentPos(), 1500);
  // From 1500 ms to the end of the three seconds adds 1.5 s to the file.
  m_player.Play();
  EXPECT_GE(m_player.CurrentPos(), 1500);
  ASSERT_TRUE(ends.wait(15000));
  // The second play follows the first in the same file.
  EXPECT_NEAR(readWav(wavPath()).seconds(), afterSeek + 1.5, 0.1);
  EXPECT_EQ(ends.count(), 2);
}

TEST_F(MpegPlayerTest, StopEndsWithoutAnEndEvent) {
  prepare(mp3(QStringLiteral("stop.mp3"), Mp3Recipe{1.0}), QStringLiteral("test"));
  QSignalSpy ends(&m_player, &TMPEGPlayer::OnPlayEnd);
  m_player.Play();
  QTest::qWait(200);
  m_player.Stop();
  EXPECT_EQ(m_player.PlayerMode(), TMPEGPlayer::kModeStopped);
  EXPECT_EQ(m_player.CurrentPos(), 0);
  // Longer than the whole song, so an end still scheduled after Stop() would show up.
  QTest::qWait(1200);
  EXPECT_EQ(ends.count(), 0);

  m_player.Play();  // unloading the decoder ends playing too
  // The mode becomes closed rather than stopped, because the open stream goes together with the
  // decoder.
  m_player.UnloadDecoder();
  EXPECT_FALSE(m_player.DecoderLoaded());
  EXPECT_EQ(m_player.PlayerMode(), TMPEGPlayer::kModeClosed);
  QTest::qWait(100);
  EXPECT_EQ(ends.count(), 0);
}

TEST_F(MpegPlayerTest, Errors) {
  const QString song = mp3(QStringLiteral("e.mp3"), Mp3Recipe{1.0});
  m_player.setStreamName(song);
  // Code 0 stands for a library that is not loaded, and it comes before any check of the stream:
  // the name set here is valid.
  EXPECT_EQ(errorCode([&] { m_player.Open(); }), 0);
  EXPECT_EQ(errorCode([&] { m_player.Play(); }), 0);
  EXPECT_EQ(errorCode([&] { m_player.Stop(); }), 0);
  // Written out because errorCode() gives only the number, and this checks the text.
  try {
    m_player.Pause(true);
    FAIL();
  } catch (const TMPEGError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("MPEG library not loaded"));
  }

  m_player.LoadDecoder();
  EXPECT_TRUE(m_player.DecoderLoaded());
  m_player.setStreamName(QString());
  // An empty name has a code of its own, different from a file that cannot be opened.
  EXPECT_EQ(errorCode([&] { m_player.Open(); }), 254);
  m_player.setStreamName(song);
  // The decoder is loaded but no stream is open, so there is nothing to pause or stop.
  EXPECT_EQ(errorCode([&] { m_player.Pause(true); }), 2);
  EXPECT_EQ(errorCode([&] { m_player.Stop(); }), 2);

  QFile text(m_dir.filePath(QStringLiteral("words.mp3")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("no sound here");
  text.close();
  // A file without MP3 data, a missing file and a folder all give the same code, and a failed
  // Open() leaves the player closed.
  for (const QString& bad : {text.fileName(), m_dir.filePath(QStringLiteral("absent.mp3")), m_dir.path()}) {
    m_player.setStreamName(bad);
    EXPECT_EQ(errorCode([&] { m_player.Open(); }), 3);
    EXPECT_EQ(m_player.PlayerMode(), TMPEGPlayer::kModeClosed);
  }

  m_player.setStreamName(song);
  m_player.setOutputModule(QStringLiteral("no-such-module"));
  // Here the stream is good and the output is not, so the error comes from Play() and has another
  // code than a bad file.
  EXPECT_EQ(errorCode([&] { m_player.Play(); }), 5);
  EXPECT_NE(m_player.PlayerMode(), TMPEGPlayer::kModePlaying);
}

TEST_F(MpegPlayerTest, AFailingOutputStopsWithAnErrorInsteadOfAnEnd) {
  prepare(mp3(QStringLiteral("full.mp3"), Mp3Recipe{1.0}));
  m_player.setOutputDevice(QStringLiteral("/dev/full"));  // every write fails: no space left
  QSignalSpy ends(&m_player, &TMPEGPlayer::OnPlayEnd);
  QSignalSpy errors(&m_player, &TMPEGPlayer::OnPlayError);
  // Play() returns normally although the device cannot take any data; the failure is reported by
  // signal once writing is tried.
  m_player.Play();
  ASSERT_TRUE(errors.wait(5000));
  EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("Output device failure"));
  EXPECT_EQ(errors.at(0).at(1).toInt(), TMPEGPlayer::kOutputFailure);
  EXPECT_EQ(m_player.PlayerMode(), TMPEGPlayer::kModeStopped);
  QTest::qWait(1300);  // past the song's own end
  EXPECT_EQ(ends.count(), 0);
  EXPECT_EQ(errors.count(), 1);

  // The new device is used by the next Play() without loading the decoder or naming the stream
  // again.
  m_player.setOutputDevice(wavPath());  // the player plays again once the output works
  m_player.Play();
  EXPECT_TRUE(ends.wait(15000));
  EXPECT_EQ(errors.count(), 1);
}

// Without any sound device the player's own choice of output must fail at once; the
// library's last resort (OpenAL) would open and then hang when closed.
TEST_F(MpegPlayerTest, WithoutASoundDeviceTheDefaultOutputFailsInsteadOfHanging) {
  if (QFile::exists(QStringLiteral("/dev/snd")) || QFile::exists(QStringLiteral("/dev/dsp")))
    GTEST_SKIP() << "this machine has a sound device";
  // Points PulseAudio at a socket that does not exist and keeps JACK from starting a server, so no
  // sound server can stand in for the missing device. Both variables must be set before the output
  // is opened.
  const ScopedEnv pulse("PULSE_SERVER",
                        QByteArray("unix:") + QFile::encodeName(m_dir.filePath(QStringLiteral("no-socket"))));
  const ScopedEnv jack("JACK_NO_START_SERVER", "1");
  // An empty module and an empty device leave the choice to the player.
  prepare(mp3(QStringLiteral("quiet.mp3"), Mp3Recipe{1.0}), QString());
  m_player.setOutputDevice(QString());
  {
#if defined(__SANITIZE_ADDRESS__)
    // The sound libraries keep what they allocate while looking for devices, in modules
    // that are unloaded again, so the leak checker cannot name them.
    const __lsan::ScopedDisabler soundLibraries;
#endif
    // The error must be thrown by Play() itself. The braces keep the leak checker's exception to
    // this one call, so leaks elsewhere in the test are still reported.
    EXPECT_EQ(errorCode([&] { m_player.Play(); }), 5);
  }
  EXPECT_NE(m_player.PlayerMode(), TMPEGPlayer::kModePlaying);
}

}  // namespace
