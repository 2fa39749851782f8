/*
 * Plays one MPEG audio file by decoding it on a worker thread and writing 16-bit samples to a
 * sound device or a WAV file. Open locates the audio and readies the decoder, Play opens the
 * output and starts Engine::run, and stopPlaying joins that thread. The worker paces itself by a
 * clock counted in samples, from which positions are read too. Pause, Seek and stopPlaying set
 * fields under the engine's mutex and wake the worker. When playing ends by itself, the worker
 * queues finishPlaying on the owner's thread. LoadDecoder has to come before Open or Play.
 */
#include "playback/mpeg_player.h"

#include <fcntl.h>
#include <mpg123.h>
#include <out123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "import/mp3_audio.h"
#include "playback/playback_log.h"
#include "playback/wav_file_output.h"

namespace {

constexpr int kEncoding = MPG123_ENC_SIGNED_16;
constexpr int kBytesPerSample = 2;
// 18432 bytes per read, which is 4608 stereo or 9216 mono samples. At 44100 Hz stereo a chunk
// lasts about 104 ms.
constexpr size_t kChunkBytes = 1152 * 2 * kBytesPerSample * 4;
constexpr double kLeadSeconds = 0.2;  // how far output may run ahead of the clock
// The library's own order of outputs without its last resorts: with no sound device,
// OpenAL opens and then never returns from closing, and PortAudio can abort the program.
constexpr char kDefaultOutputModules[] = "pulse,alsa,oss,jack";

TMPEGError notLoaded() { return TMPEGError(QStringLiteral("MPEG library not loaded"), 0); }
TMPEGError incorrectMode() { return TMPEGError(QStringLiteral("Incorrect mode"), 2); }
TMPEGError inputError() {
  return TMPEGError(QStringLiteral("Input stream error"), TMPEGPlayer::kInputFailure);
}
TMPEGError outputError() {
  return TMPEGError(QStringLiteral("Output device failure"), TMPEGPlayer::kOutputFailure);
}

QThread::Priority threadPriority(TPlayPriority priority) {
  switch (priority) {
    case TPlayPriority::Idle:
      return QThread::IdlePriority;
    case TPlayPriority::Lowest:
      return QThread::LowestPriority;
    case TPlayPriority::BelowNormal:
      return QThread::LowPriority;
    case TPlayPriority::Normal:
      return QThread::NormalPriority;
    case TPlayPriority::AboveNormal:
      return QThread::HighPriority;
    case TPlayPriority::Highest:
      return QThread::HighestPriority;
    case TPlayPriority::TimeCritical:
      return QThread::TimeCriticalPriority;
  }
  // Reached only by a value outside the enumeration, such as one cast from an integer.
  return QThread::NormalPriority;
}

// The decoder gives 16-bit samples at any rate and channel count, or (rate > 0) only at
// that rate and count.
void allowFormats(mpg123_handle* decoder, long rate, int channels) {
  // Allowed formats add up in the handle, so the list is emptied first. A rate forced for an
  // earlier song would also stay in force, which is why the open case below sets it back to 0.
  mpg123_format_none(decoder);
  if (rate > 0) {
    mpg123_param(decoder, MPG123_FORCE_RATE, rate, 0);
    mpg123_format(decoder, rate, channels == 1 ? MPG123_MONO : MPG123_STEREO, kEncoding);
    return;
  }
  mpg123_param(decoder, MPG123_FORCE_RATE, 0, 0);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i) mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, kEncoding);
}

}  // namespace

// The message is stored as UTF-8, which message() relies on when it turns what() back into a
// QString.
TMPEGError::TMPEGError(const QString& message, int code)
    : std::runtime_error(message.toStdString()), m_code(code) {}

// The decoder, the open stream and the playing thread. While the thread runs it alone
// touches the decoder and the output; the owner's thread talks to it through the fields
// under `mutex`.
struct TMPEGPlayer::Engine {
  mpg123_handle* decoder = nullptr;
  // The open file and the window of its audio, from the first frame to the tags at its
  // end, so that junk and tags never reach the decoder.
  int fd = -1;
  // `input` holds a plain pointer to this object, so it must outlive both `input` and the
  // decoder's use of the stream.
  std::unique_ptr<FileBytes> bytes;
  AudioInput input;
  // Rate of the stream's first format, 0 with no stream open. It stays the same while playing,
  // because all positions and the clock are counted in it.
  long rate = 0;
  int channels = 0;
  qint64 lengthSamples = 0;
  qint64 startSample = 0;  // where the next Play starts

  out123_handle* output = nullptr;
  // A WAV file given as the output is written here, not by out123, which would begin the
  // file anew with every song: it stays open from song to song and keeps them all.
  std::unique_ptr<WavFileOutput> wavFile;
  bool toWav = false;  // this song goes to wavFile
  // Owned here and not null from Play until stopPlaying, even when run has already returned.
  QThread* thread = nullptr;
  // Number of the current playing. Play and stopPlaying both raise it, so a queued finishPlaying
  // with an older number is recognised and ignored.
  quint64 generation = 0;

  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  bool paused = false;
  qint64 seekTo = -1;    // a seek for the thread to carry out, in samples
  qint64 endSample = 0;  // where playing ends
  qint64 decoded = 0;    // stream position of the samples written so far
  qint64 clockBase = 0;  // stream position when the clock was last set
  QElapsedTimer clock;   // runs while playing and not paused
  bool clockRunning = false;
  std::atomic<double> volume{1.0};

  // Position by the clock, which may pass `decoded` when decoding or the output is slow; callers
  // that report a position cap it there. Set to 44100 at 44100 Hz, it gives 66150 half a second
  // later.
  qint64 clockSamples() const {  // with mutex held
    if (!clockRunning || rate <= 0) return clockBase;
    return clockBase + qint64(double(clock.nsecsElapsed()) * double(rate) / 1e9);
  }
  void setClock(qint64 sample, bool running) {  // with mutex held
    clockBase = sample;
    clockRunning = running;
    if (running) clock.restart();
  }
  // Both conversions round toward zero and give 0 with no stream open, which also avoids a
  // division by zero. At 44100 Hz, 250 ms is 11025 samples.
  qint64 toMs(qint64 samples) const { return rate > 0 ? samples * 1000 / rate : 0; }
  qint64 toSamples(qint64 ms) const { return rate > 0 ? ms * rate / 1000 : 0; }

  void closeStream() {
    // Goes from user to used: the decoder lets go of the stream first, then the input that points
    // to `bytes`, then `bytes`, and last the descriptor they were made with. The playing thread
    // must have been joined before this.
    if (decoder) mpg123_close(decoder);
    input = AudioInput();
    bytes.reset();
    if (fd >= 0) ::close(fd);
    fd = -1;
    rate = 0;
    channels = 0;
    lengthSamples = 0;
    startSample = 0;
  }
  void closeOutput() {
    // Does nothing when no device is open, as with a WAV file, so error paths can call it without
    // asking. The playing thread must no longer be using the handle.
    if (!output) return;
    out123_close(output);
    out123_del(output);
    output = nullptr;
  }

  // How the playing thread ended.
  enum class Outcome { Stopped, Ended, OutputFailed, InputFailed };
  // The output's own words for its failure.
  QString outputFailure() const {
    // Asks the live output, so it has to be called before closeOutput deletes the handle.
    return toWav ? wavFile->errorString() : QString::fromLocal8Bit(out123_strerror(output));
  }
  bool startOutput(long newRate, int newChannels) {
    if (!toWav) return out123_start(output, newRate, newChannels, kEncoding) == 0;
    // A WAV file has one format for all its songs, so starting counts as done only when the file
    // really has the rate and channels asked for.
    return wavFile->start(newRate, newChannels) && wavFile->rate() == newRate &&
           wavFile->channels() == newChannels;
  }
  // Takes all of `size` bytes; false when the output failed.
  bool playOutput(const unsigned char* data, size_t size) {
    // The file takes the whole chunk in one call, while the device below may need several. For the
    // device, a size of 0 skips the loop and counts as success.
    if (toWav) return wavFile->write(reinterpret_cast<const char*>(data), qint64(size));
    for (size_t at = 0; at < size;) {
      // out123 may take less than it is given at a time; nothing taken is a failure (a
      // device that went away).
      const size_t played = out123_play(output, const_cast<unsigned char*>(data) + at, size - at);
      if (played == 0 || out123_errcode(output) != OUT123_OK) return false;
      at += played;
    }
    return true;
  }
  bool drainOutput() {
    // Only a song played to its end gets here; run returns without draining when it is stopped or
    // fails.
    if (toWav) return wavFile->finishSong();
    out123_drain(output);
    return out123_errcode(output) == OUT123_OK;
  }
  void pauseOutput() {
    if (!toWav) out123_pause(output);
  }
  void continueOutput() {
    if (!toWav) out123_continue(output);
  }

  // The playing thread: decode, wait for the clock, write; then play out. A failure of
  // the output or the decoder ends playing at once; `failure` then holds its cause.
  Outcome run(QString& failure);
};

// Each pass first settles stop, seek, pause and pacing under the mutex, then decodes and writes
// one chunk without it, so the owner's calls need not wait for a slow device. Stop is tested first
// and so wins over a seek or pause set at the same time.
TMPEGPlayer::Engine::Outcome TMPEGPlayer::Engine::run(QString& failure) {
  std::vector<unsigned char> buffer(kChunkBytes);
  bool outputPaused = false;
  bool decoderDone = false;
  // Lies outside the 0 to 1 that setVolume allows, so the first pass always hands the volume to
  // the decoder.
  double appliedVolume = -1;
  const qint64 lead = qint64(kLeadSeconds * double(rate));
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      // Every wait goes back to the top of this loop and tests everything again, so an early or
      // spurious wake-up does no harm.
      for (;;) {
        if (stop) return Outcome::Stopped;
        if (seekTo >= 0) {
          const off_t at = mpg123_seek(decoder, off_t(seekTo), SEEK_SET);
          // Counting goes on from where the decoder really landed. This also overwrites whatever
          // the chunk under way during Seek added to `decoded`.
          decoded = at >= 0 ? qint64(at) : seekTo;
          seekTo = -1;
          // A seek made while the last samples play out turns decoding on again.
          decoderDone = false;
          continue;
        }
        // Seeks are handled before this test, so one made during a pause moves the decoder at once
        // and the thread then goes back to waiting.
        if (paused) {
          if (!outputPaused) pauseOutput();
          outputPaused = true;
          wake.wait(lock);
          continue;
        }
        if (outputPaused) {
          continueOutput();
          outputPaused = false;
        }
        const qint64 now = clockSamples();
        if (decoderDone) {
          if (now >= decoded) break;
          // All is written but not yet heard: wait out the rest, 100 ms for 4410 samples at 44100
          // Hz. The floor of 1 ms keeps rounding from turning the last few samples into a busy
          // loop.
          wake.wait_for(lock,
                        std::chrono::microseconds(std::max<qint64>(1000, (decoded - now) * 1000000 / rate)));
          continue;
        }
        // At 44100 Hz the lead is 8820 samples. One stereo chunk written at clock 0 (4608) is
        // within it; after the second (9216) the thread sleeps for the 396 samples too many, about
        // 9 ms, plus 1 ms.
        if (decoded - now > lead) {
          wake.wait_for(lock, std::chrono::microseconds((decoded - now - lead) * 1000000 / rate + 1000));
          continue;
        }
        break;
      }
      if (decoderDone) break;
    }
    // Read once per chunk, so a change is heard only after the samples already written, which the
    // lead keeps short.
    const double wantedVolume = volume.load();
    if (wantedVolume != appliedVolume) {
      mpg123_volume(decoder, wantedVolume);
      appliedVolume = wantedVolume;
    }
    size_t done = 0;
    const int result = mpg123_read(decoder, buffer.data(), buffer.size(), &done);
    if (result == MPG123_NEW_FORMAT) {
      long newRate = 0;
      int newChannels = 0;
      int encoding = 0;
      mpg123_getformat(decoder, &newRate, &newChannels, &encoding);
      // The decoder can announce a format that is the one already playing; restarting the output
      // is needed only for a real change.
      if (newRate != rate || newChannels != channels) {
        if (!toWav) {
          // What was written in the old format is played out before the device is restarted in the
          // new one.
          out123_drain(output);
          out123_stop(output);
        }
        if (!startOutput(newRate, newChannels)) {
          failure = outputFailure();
          return Outcome::OutputFailed;
        }
        std::lock_guard<std::mutex> lock(mutex);
        // Positions count in samples of the first format; a change of rate mid-stream
        // is rare enough to keep counting in those.
        channels = newChannels;
      }
    }
    // Taken after a format change is handled, since `channels` may just have changed. The lower
    // bound of 1 keeps the division below valid.
    const int frameBytes = std::max(1, channels) * kBytesPerSample;
    qint64 samples = qint64(done) / frameBytes;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Cuts the chunk at the end position. With the end at 44100 and 41472 already written, a
      // chunk of 4608 would reach 46080, so 2628 samples are kept. When a start or seek lies
      // beyond the end, the bound of 0 writes nothing.
      if (endSample > 0 && decoded + samples >= endSample) {
        samples = std::max<qint64>(0, endSample - decoded);
        decoderDone = true;
      }
    }
    if (result == MPG123_ERR) {
      failure = QString::fromLocal8Bit(mpg123_strerror(decoder));
      return Outcome::InputFailed;
    }
    if (!playOutput(buffer.data(), size_t(samples * frameBytes))) {
      failure = outputFailure();
      return Outcome::OutputFailed;
    }
    std::lock_guard<std::mutex> lock(mutex);
    decoded += samples;
    // Any other result, such as MPG123_DONE, ends decoding, but only after the samples that came
    // with it are written. The next pass then waits for the clock to catch up.
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT) decoderDone = true;
  }
  if (!drainOutput()) {
    failure = outputFailure();
    return Outcome::OutputFailed;
  }
  return Outcome::Ended;
}

TMPEGPlayer::TMPEGPlayer(QObject* parent) : QObject(parent), m_engine(std::make_unique<Engine>()) {
  m_timer.setInterval(500);
  connect(&m_timer, &QTimer::timeout, this, &TMPEGPlayer::emitPosition);
}

// Joins the playing thread before the members it uses go away.
TMPEGPlayer::~TMPEGPlayer() { UnloadDecoder(); }

void TMPEGPlayer::LoadDecoder() {
  if (m_engine->decoder) return;
  static std::once_flag initialised;
  // Library set-up is shared by all players in the process and runs once, whichever thread comes
  // first.
  std::call_once(initialised, [] { mpg123_init(); });
  int error = MPG123_OK;
  mpg123_handle* decoder = mpg123_new(nullptr, &error);
  if (!decoder) throw TMPEGError(QStringLiteral("Can't load MPEG library"), 0);
  mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0);
  allowFormats(decoder, 0, 0);
  m_engine->decoder = decoder;
}

void TMPEGPlayer::UnloadDecoder() {
  Close();
  // The WAV file is let go here and not in Close, because Open and setStreamName call Close
  // between songs of the same file.
  m_engine->wavFile.reset();
  if (m_engine->decoder) mpg123_delete(m_engine->decoder);
  m_engine->decoder = nullptr;
}

bool TMPEGPlayer::DecoderLoaded() const { return m_engine->decoder != nullptr; }

void TMPEGPlayer::setStreamName(const QString& nativePath) {
  Close();
  m_streamName = nativePath;
}

void TMPEGPlayer::requireDecoder() const {
  if (!m_engine->decoder) throw notLoaded();
}

void TMPEGPlayer::Open() {
  // Both checks come before Close, so a call that fails them leaves the stream already open as it
  // was.
  requireDecoder();
  if (m_streamName.isEmpty()) throw TMPEGError(QStringLiteral("Can't play non-specified stream"), 254);
  Close();
  Engine& e = *m_engine;
  // O_NONBLOCK keeps the open from hanging on a named pipe without a writer; the S_ISREG test then
  // turns away pipes, devices and directories.
  const int fd = ::open(QFile::encodeName(m_streamName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    throw inputError();
  }
  e.fd = fd;
  e.bytes = std::make_unique<FileBytes>(fd, st.st_size);
  const Mp3Audio audio = locateMp3Audio(*e.bytes);
  e.input = AudioInput{e.bytes.get(), {audio.firstFrame, audio.audioEnd - audio.firstFrame, 0}};
  // Every song of one WAV file comes out in the file's format, resampled where it differs.
  const bool fixed =
      writesWavFile() && e.wavFile && e.wavFile->path() == m_outputDevice && e.wavFile->hasFormat();
  allowFormats(e.decoder, fixed ? e.wavFile->rate() : 0, fixed ? e.wavFile->channels() : 0);
  int encoding = 0;
  // The order matters: the input must be open before the scan, which goes through the whole stream
  // so that mpg123_length is exact. A rate of 0 is refused because later steps divide by it.
  if (!audio.found() || !openAudioInput(e.decoder, e.input) || mpg123_scan(e.decoder) != MPG123_OK ||
      mpg123_getformat(e.decoder, &e.rate, &e.channels, &encoding) != MPG123_OK || e.rate <= 0) {
    e.closeStream();
    throw inputError();
  }
  // mpg123_length is negative when it fails; the length then counts as 0.
  e.lengthSamples = std::max<qint64>(0, qint64(mpg123_length(e.decoder)));
  e.startSample = std::min(e.toSamples(m_startPos), e.lengthSamples);
  m_lengthMs = e.toMs(e.lengthSamples);
  m_mode = kModeStopped;
  if (m_autoPlay) Play();
}

void TMPEGPlayer::Play() {
  requireDecoder();
  if (m_mode == kModePaused) {
    Pause(false);
    return;
  }
  if (m_mode == kModePlaying) return;
  // Open throws on failure, so past this point a stream is open. With AutoPlay it calls Play
  // itself, and the nested call has done all the work.
  if (m_mode == kModeClosed) Open();
  if (m_mode == kModePlaying) return;  // AutoPlay started it
  Engine& e = *m_engine;

  e.toWav = writesWavFile();
  if (e.toWav) {
    if (!e.wavFile || e.wavFile->path() != m_outputDevice)
      e.wavFile = std::make_unique<WavFileOutput>(m_outputDevice);
  } else {
    e.output = out123_new();
    if (!e.output) throw outputError();
    out123_param2(e.output, OUT123_FLAGS, OUT123_QUIET, 0, nullptr);
    // Named variables keep the bytes alive while out123_open reads the pointers taken from them.
    const QByteArray module = m_outputModule.toLocal8Bit();
    const QByteArray device = QFile::encodeName(m_outputDevice);
    if (out123_open(e.output, module.isEmpty() ? kDefaultOutputModules : module.constData(),
                    device.isEmpty() ? nullptr : device.constData()) != 0) {
      e.closeOutput();
      throw outputError();
    }
  }
  // The decoder may still stand where the scan or the last playing left it.
  if (mpg123_seek(e.decoder, off_t(e.startSample), SEEK_SET) < 0) {
    e.closeOutput();
    throw TMPEGError(QStringLiteral("Input stream is non-seekable"), 4);
  }
  if (!e.startOutput(e.rate, e.channels)) {
    // Logged before closeOutput, which would take the cause of the failure with it.
    qCWarning(lcPlayback) << "the output does not start:" << e.outputFailure();
    e.closeOutput();
    throw outputError();
  }
  {
    std::lock_guard<std::mutex> lock(e.mutex);
    // stopPlaying leaves `stop` set. Unless it is cleared before the thread starts, the new run
    // would return at once.
    e.stop = false;
    e.paused = false;
    e.seekTo = -1;
    e.decoded = e.startSample;
    e.endSample = m_endPos > 0 ? e.toSamples(m_endPos) : 0;
    e.setClock(e.startSample, true);
  }
  const quint64 generation = ++e.generation;
  e.thread = QThread::create([this, generation] {
    QString failure;
    const Engine::Outcome outcome = m_engine->run(failure);
    // Someone in stopPlaying asked for this end and is waiting for the thread, so nothing is
    // reported.
    if (outcome == Engine::Outcome::Stopped) return;
    QMetaObject::invokeMethod(
        this, [this, generation, outcome, failure] { finishPlaying(generation, int(outcome), failure); },
        Qt::QueuedConnection);
  });
  e.thread->start();
  // Qt sets a priority only on a running thread, so this has to follow start().
  applyPriority();
  m_mode = kModePlaying;
  emitPosition();
  if (m_useTimer) m_timer.start();
}

// Pausing twice does nothing, and pausing with nothing playing throws. Resuming when not paused is
// ignored without an error.
void TMPEGPlayer::Pause(bool value) {
  requireDecoder();
  Engine& e = *m_engine;
  if (value) {
    if (m_mode != kModePlaying && m_mode != kModePaused) throw incorrectMode();
    if (m_mode == kModePaused) return;
    {
      std::lock_guard<std::mutex> lock(e.mutex);
      // Freezes the position, but never beyond what has been written, since the clock may be ahead
      // of a slow output. Resuming restarts the clock from this same sample.
      e.setClock(std::min(e.clockSamples(), e.decoded), false);
      e.paused = true;
    }
    e.wake.notify_all();
    m_timer.stop();
    m_mode = kModePaused;
  } else if (m_mode == kModePaused) {
    {
      std::lock_guard<std::mutex> lock(e.mutex);
      e.setClock(e.clockBase, true);
      e.paused = false;
    }
    e.wake.notify_all();
    m_mode = kModePlaying;
    if (m_useTimer) m_timer.start();
  }
}

// Works in every mode, also with no thread or stream, so Close can call it freely. It blocks until
// the thread has finished the chunk in hand.
void TMPEGPlayer::stopPlaying() {
  Engine& e = *m_engine;
  if (e.thread) {
    {
      std::lock_guard<std::mutex> lock(e.mutex);
      e.stop = true;
    }
    e.wake.notify_all();
    // The mutex must be free here: run needs it to see `stop`, and waiting with it held would
    // never end. The output is closed only afterwards, as the thread may be writing to it until
    // then.
    e.thread->wait();
    delete e.thread;
    e.thread = nullptr;
  }
  ++e.generation;  // an end already on its way is void
  e.closeOutput();
  m_timer.stop();
  // Back to the set start position, so a later Play does not go on from where this one stopped.
  e.startSample = std::min(e.toSamples(m_startPos), e.lengthSamples);
  if (m_mode == kModePlaying || m_mode == kModePaused) m_mode = kModeStopped;
}

void TMPEGPlayer::Stop() {
  requireDecoder();
  if (m_mode != kModePlaying && m_mode != kModePaused) throw incorrectMode();
  stopPlaying();
}

void TMPEGPlayer::Close() {
  stopPlaying();
  m_engine->closeStream();
  m_lengthMs = 0;
  m_mode = kModeClosed;
}

void TMPEGPlayer::Seek(qint64 position) {
  requireDecoder();
  Engine& e = *m_engine;
  if (m_mode == kModeClosed) throw incorrectMode();
  const qint64 sample = std::clamp<qint64>(e.toSamples(position), 0, e.lengthSamples);
  // Without a thread there is nobody to carry out a seek, so it only moves the place where the
  // next Play starts.
  if (m_mode == kModeStopped) {
    e.startSample = sample;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(e.mutex);
    e.seekTo = sample;
    // Set at once, so CurrentPos gives the new place even before the thread has moved the decoder.
    // While paused the clock is set but stays still.
    e.decoded = sample;
    e.setClock(sample, m_mode == kModePlaying);
  }
  e.wake.notify_all();
}

qint64 TMPEGPlayer::CurrentPos() const {
  Engine& e = *m_engine;
  if (m_mode == kModeClosed) return 0;
  if (m_mode == kModeStopped) return e.toMs(e.startSample);
  std::lock_guard<std::mutex> lock(e.mutex);
  return e.toMs(std::min(e.clockSamples(), e.decoded));
}

void TMPEGPlayer::finishPlaying(quint64 generation, int outcome, const QString& failure) {
  // Drops an end that was queued before a Stop, Close or new Play overtook it.
  if (generation != m_engine->generation || !m_engine->thread) return;
  // Stops the player before any signal goes out, so a slot finds it stopped and may call Play for
  // the next song.
  stopPlaying();
  switch (Engine::Outcome(outcome)) {
    case Engine::Outcome::Ended:
      emit OnPlayEnd(this);
      break;
    case Engine::Outcome::OutputFailed:
      qCWarning(lcPlayback) << "output failed while playing" << m_streamName << ":" << failure;
      emit OnPlayError(QStringLiteral("Output device failure"), kOutputFailure);
      break;
    case Engine::Outcome::InputFailed:
      qCWarning(lcPlayback) << "decoding failed while playing" << m_streamName << ":" << failure;
      emit OnPlayError(QStringLiteral("Input stream error"), kInputFailure);
      break;
    case Engine::Outcome::Stopped:
      break;
  }
}

void TMPEGPlayer::emitPosition() {
  qint64 pos = CurrentPos();
  // Also covers a stream whose length came out as 0: any later position is then reported as 0.
  if (pos > m_lengthMs) pos = 0;
  emit OnPosUpdate(pos, m_lengthMs);
}

void TMPEGPlayer::setPlayerPriority(TPlayPriority priority) {
  m_priority = priority;
  applyPriority();
}

void TMPEGPlayer::applyPriority() {
  // With no running thread the priority is only remembered, and Play applies it.
  if (m_engine->thread && m_engine->thread->isRunning())
    m_engine->thread->setPriority(threadPriority(m_priority));
}

void TMPEGPlayer::setUseTimer(bool use) {
  m_useTimer = use;
  if (!use)
    m_timer.stop();
  else if (m_mode == kModePlaying)
    m_timer.start();
}

double TMPEGPlayer::Volume() const { return m_engine->volume.load(); }

void TMPEGPlayer::setVolume(double volume) { m_engine->volume.store(std::clamp(volume, 0.0, 1.0)); }
