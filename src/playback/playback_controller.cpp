/*
 * Drives one song at a time through either the built-in player or an outside MPRIS player.
 * PlaySong marks whether the grid or the playlist is playing, readies the engine through
 * PreparePlayer and starts the file. Positions then come from the built-in player's signal, or
 * from a timer that asks the outside one. When a playlist song ends, SongEnded picks the next
 * entry by the repeat mode and returns to PlayPlaylist. The two playing flags are never both set,
 * and they decide which bar receives positions.
 */
#include "playback/playback_controller.h"

#include <QFileInfo>
#include <algorithm>

#include "core/seconds_to_text.h"
#include "playback/playback_log.h"

namespace {

// a ÷ b rounded to the nearest whole number, halves to the even one (a ≥ 0, b > 0).
qint64 divideHalfEven(qint64 a, qint64 b) {
  // With b = 2, a = 5 gives 2 (remainder at exactly half, 2 is even) and a = 7 gives 4 (half
  // again, 3 is odd).
  qint64 q = a / b;
  const qint64 twice = 2 * (a % b);
  if (twice > b || (twice == b && (q % 2) != 0)) ++q;
  return q;
}

// The shared drag rule of position and volume bars.
std::optional<qint64> positionAt(int at, int length, qint64 maximum) {
  const int margin = PlaybackController::kBarMargin;
  if (at < margin || at > length - margin) return std::nullopt;
  // A bar narrower than its margins still gives a position instead of dividing by zero.
  const qint64 span = std::max(1, length - 2 * margin - 2);
  // For a length of 100 and a maximum of 200000 the span is 84: at 7 gives 0, at 49 gives 100000,
  // and at 92 would give 202381, so it is clamped. The product is formed in 64 bits because a long
  // song's milliseconds times pixels can exceed an int.
  return std::clamp<qint64>(divideHalfEven(qint64(at - margin) * maximum, span), 0, maximum);
}

}  // namespace

std::optional<qint64> BarPositionAt(int x, int width, qint64 maximum) {
  return positionAt(x, width, maximum);
}

QString PositionText(const PositionBar& bar, bool remaining) {
  if (!remaining) return SecondsToText(int(bar.position / 1000), false);
  const QString left = SecondsToText(int((bar.maximum - bar.position) / 1000), false);
  // Whole seconds are cut, not rounded, so the last 999 ms already count as nothing left and carry
  // no minus sign.
  return left == QLatin1String("00:00") ? left : QLatin1Char('-') + left;
}

PlaybackController::PlaybackController(QObject* parent)
    : PlaybackController(QDBusConnection::sessionBus(), parent) {}

PlaybackController::PlaybackController(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_remote(bus) {
  m_mpeg.setTimerFreq(kPollMs);
  m_mpeg.setUseTimer(true);
  // PlaySong calls Play itself, once the file and the volume are set.
  m_mpeg.setAutoPlay(false);
  // The timer is only set up here; PreparePlayer starts it for the outside player and stops it for
  // the built-in one.
  m_waTimer.setInterval(kPollMs);
  connect(&m_waTimer, &QTimer::timeout, this, &PlaybackController::waTimerTimer);
  connect(&m_mpeg, &TMPEGPlayer::OnPosUpdate, this, [this](qint64 pos, qint64) { positionUpdate(pos); });
  connect(&m_mpeg, &TMPEGPlayer::OnPlayEnd, this, [this] { SongEnded(); });
  connect(&m_mpeg, &TMPEGPlayer::OnPlayError, this,
          [this](const QString& message) { outputFailed(message); });
  connect(&m_remote, &TMP3Player::statusChanged, this, [this] { emit playerStateChanged(); });
  // Queued: the start fails inside PreparePlayer, which is to finish first.
  connect(&m_remote, &TMP3Player::startFailed, this, &PlaybackController::outsidePlayerFailed,
          Qt::QueuedConnection);
}

PlaybackController::~PlaybackController() = default;

// Runs a call on the built-in player and turns a TMPEGError into the failed signal and a false
// result. Other exceptions pass through. The playing flags are not touched, so a caller that needs
// them cleared does it itself.
template <typename Operation>
bool PlaybackController::guarded(Operation operation) {
  try {
    operation();
    return true;
  } catch (const TMPEGError& error) {
    qCWarning(lcPlayback) << "the built-in player failed:" << error.message() << error.code();
    emit failed(error.message());
    return false;
  }
}

QString PlaybackController::nativePath(const QString& path) const {
  return m_nativePath ? m_nativePath(path) : path;
}

bool PlaybackController::SongFileExists(const QString& path) const {
  if (path.isEmpty()) return false;
  const QString file = nativePath(path);
  // QFileInfo follows symbolic links, so a link to a file counts, while a folder does not.
  return !file.isEmpty() && QFileInfo(file).isFile();
}

void PlaybackController::setUseWinamp(bool use) {
  if (use == m_useWinamp) return;
  // Only the choice changes here; the engine left keeps running until PreparePlayer is called.
  m_useWinamp = use;
  emit engineChanged(use);
}

void PlaybackController::ToggleEngine() {
  setUseWinamp(!m_useWinamp);
  // The engine left stops its song: when the new one plays nothing, nothing plays, and
  // the windows must not go on showing the old song as playing.
  if (!PreparePlayer()) m_playlistPlaying = m_gridPlaying = false;
  emit playerStateChanged();
  emit playlistChanged();
}

void PlaybackController::setTimeRemaining(bool remaining) {
  if (remaining == m_timeRemaining) return;
  m_timeRemaining = remaining;
  emit timeDisplayChanged(remaining);
}

void PlaybackController::setRepeat(RepeatMode mode) {
  if (mode == m_repeat) return;
  m_repeat = mode;
  emit repeatChanged(mode);
  emit playlistChanged();
}

// The cycle runs through the stored numbers as 0, 2, 1, 0, so it cannot be replaced by adding one
// to the value.
void PlaybackController::CycleRepeat() {
  switch (m_repeat) {
    case RepeatMode::None:
      setRepeat(RepeatMode::One);
      break;
    case RepeatMode::One:
      setRepeat(RepeatMode::Playlist);
      break;
    case RepeatMode::Playlist:
      setRepeat(RepeatMode::None);
      break;
  }
}

// Keeps one engine at a time: the other is unloaded or closed before the chosen one is started.
// Paused counts as true, so the callers that test the result act on a paused song too, and do
// nothing to a stopped one.
bool PlaybackController::PreparePlayer() {
  if (m_useWinamp) {
    if (m_mpeg.DecoderLoaded()) m_mpeg.UnloadDecoder();
    if (!m_remote.WinampRunning()) m_remote.StartWinamp();
    m_waTimer.start();
    // End-of-song tracking needs the player to stop after each song.
    m_remote.setSongShuffle(false);
    m_remote.setSongRepeat(false);
    const TMP3Status status = m_remote.Status();
    return status == TMP3Status::mp3Playing || status == TMP3Status::mp3Pause;
  }
  m_waTimer.stop();
  if (m_remote.WinampRunning()) m_remote.CloseWinamp();
  // The decoder is loaded only when it is not there yet, so repeated calls leave a playing song
  // alone. When loading fails, guarded has already emitted the failure.
  if (!m_mpeg.DecoderLoaded() && !guarded([this] { m_mpeg.LoadDecoder(); })) return false;
  const int mode = m_mpeg.PlayerMode();
  return mode == TMPEGPlayer::kModePlaying || mode == TMPEGPlayer::kModePaused;
}

QString PlaybackController::WhyNotPlayable(const QString& path) const {
  if (path.isEmpty()) return QStringLiteral("no file named");
  if (path.contains(QChar(0))) return QStringLiteral("a name with a NUL character names no file");
  const QString file = nativePath(path);
  if (file.isEmpty()) return QStringLiteral("no drive holds its disk");
  const QFileInfo info(file);
  if (info.isFile()) return {};
  // Reached by something that exists but is no file, such as a folder.
  if (info.exists()) return QStringLiteral("not a regular file");
  return QStringLiteral("no such file");
}

bool PlaybackController::PlaySong(PlayOrigin origin, const QString& path, int seconds, const QString& title) {
  // PlayPlaylist reads this after a false result: text means that the entry is at fault, empty
  // means that it should not go on to others. It must therefore not keep the reason of an earlier
  // song.
  m_lastRefusal.clear();
  if (!SongFileExists(path)) return false;
  m_playlistPlaying = origin == PlayOrigin::Playlist;
  m_gridPlaying = !m_playlistPlaying;
  m_barDragging = false;
  // Drops the wait for an earlier song, which the timer could otherwise report as overdue while
  // this one starts.
  m_awaitingPlay = false;
  // The result tells whether an earlier song still plays, which does not matter here; the call is
  // made to ready the engine.
  PreparePlayer();
  const QString file = nativePath(path);
  bool started = true;
  if (m_useWinamp) {
    m_remote.OpenFile(file);
    m_remote.WinampPlayButton();
  } else {
    started = guarded([&] {
                m_mpeg.setStreamName(file);
                m_mpeg.setVolume(double(m_volume) / kVolumeTop);
                try {
                  m_mpeg.Play();
                } catch (const TMPEGError& error) {
                  // An entry that holds no MPEG audio is that entry's fault, not the player's: the
                  // playlist passes over it.
                  if (error.code() != TMPEGPlayer::kInputFailure || origin != PlayOrigin::Playlist) throw;
                  m_lastRefusal = QStringLiteral("no MPEG audio can be read from it");
                  qCInfo(lcPlayback) << "not played:" << file << m_lastRefusal;
                }
              }) &&
              m_lastRefusal.isEmpty();
  }
  PositionBar& shown = barOf(origin);
  // Widened before multiplying, since an int of milliseconds would overflow beyond about 24 days;
  // 215 seconds become 215000.
  shown.maximum = qint64(seconds) * 1000;
  shown.position = 0;
  shown.title = title;
  if (!started) {
    m_playlistPlaying = m_gridPlaying = false;
    emit playerStateChanged();
    return false;
  }
  qCDebug(lcPlayback) << "playing" << file;
  emit songStarted(origin);
  emit positionChanged(origin);
  // The outside player is believed only once it shows the song playing.
  if (m_useWinamp) {
    // From here waTimerTimer ends the wait, with either songPlaying or outsideSongNotStarted.
    m_awaitingPlay = true;
    m_awaitedOrigin = origin;
    m_awaitedFile = file;
  } else {
    emit songPlaying(origin);
  }
  return true;
}

void PlaybackController::PlayGridSong() {
  if (m_grid) {
    const SongChoice song = m_grid->CurrentSong();
    PlaySong(PlayOrigin::Grid, song.path, song.seconds, song.title);
  }
  emit playerStateChanged();
}

void PlaybackController::Pause() {
  if (!PreparePlayer()) return;
  if (m_useWinamp)
    m_remote.WinampPauseButton();
  else
    guarded([this] { m_mpeg.Pause(!m_mpeg.Paused()); });
  emit playerStateChanged();
}

void PlaybackController::Stop() {
  if (!PreparePlayer()) return;
  if (m_useWinamp)
    m_remote.WinampStopButton();
  else
    guarded([this] { m_mpeg.Stop(); });
  // The playlist's flag is left to StopPlaylist, which clears it before it calls Stop.
  if (m_gridPlaying) m_gridPlaying = false;
  emit playerStateChanged();
}

void PlaybackController::GridNavigate(SongMove move) {
  if (!m_grid) return;
  // The row moves even when nothing plays; only then is the engine asked whether to play the new
  // row.
  m_grid->MoveRow(move);
  if (PreparePlayer())
    PlayGridSong();
  else
    emit playerStateChanged();
}

void PlaybackController::MoveCurrent(SongMove move) {
  if (!m_playlist) return;
  const int n = m_playlist->count();
  const int current = m_playlist->CurrentIndex();
  const bool wrap = m_repeat == RepeatMode::Playlist;
  int next = current;
  switch (move) {
    case SongMove::First:
      next = 0;
      break;
    case SongMove::Last:
      next = n - 1;
      break;
    case SongMove::Next:
      // With three entries, Next from index 2 goes to 0 when the whole playlist repeats and stays
      // at 2 otherwise. From -1, no current entry, it goes to 0.
      next = current < n - 1 ? current + 1 : wrap ? 0 : current;
      break;
    case SongMove::Prior:
      next = current > 0 ? current - 1 : wrap ? n - 1 : current;
      break;
  }
  if (next != current) m_playlist->setCurrentIndex(next);
}

void PlaybackController::PlayPlaylist() {
  if (!m_playlist || m_playlist->count() == 0) return;
  m_stoppedByUser = false;
  const int count = m_playlist->count();
  if (m_playlist->CurrentIndex() < 0 || m_playlist->CurrentIndex() >= count) m_playlist->setCurrentIndex(0);
  // Bounds the search so that no entry is tried twice: with five entries and index 3 current, two
  // tries without wrapping and five with it.
  const int tries = m_repeat == RepeatMode::Playlist ? count : count - m_playlist->CurrentIndex();
  bool playing = false;
  for (int i = 0; i < tries && !playing; ++i) {
    const int index = m_playlist->CurrentIndex();
    const SongChoice song = m_playlist->entry(index);
    QString why = WhyNotPlayable(song.path);
    if (why.isEmpty()) {
      playing = PlaySong(PlayOrigin::Playlist, song.path, song.seconds, song.title);
      if (!playing && m_lastRefusal.isEmpty()) break;  // the player failed, and said so
      why = m_lastRefusal;
    }
    if (!playing) {
      emit entryNotPlayed(index, song.path, why);
      // Without wrapping, the last entry stays current after it was refused, and the try count
      // ends the loop.
      MoveCurrent(SongMove::Next);
    }
  }
  // Nothing left that plays: the playlist is no longer what plays.
  if (!playing) m_playlistPlaying = false;
  emit playlistChanged();
  emit playerStateChanged();
}

void PlaybackController::NavigatePlaylist(SongMove move) {
  if (!m_playlist) return;
  MoveCurrent(move);
  if (!PreparePlayer()) {
    emit playlistChanged();
    return;
  }
  if (move == SongMove::Next || move == SongMove::Prior) {
    // Passes over missing files in the direction of the move, because PlayPlaylist itself only
    // searches forward. With entry 1 missing, Prior from 2 would land on 1 and PlayPlaylist would
    // go straight back to 2.
    for (int i = 0; i + 1 < m_playlist->count(); ++i) {
      if (SongFileExists(m_playlist->entry(m_playlist->CurrentIndex()).path)) break;
      MoveCurrent(move);
    }
  }
  PlayPlaylist();
}

void PlaybackController::PausePlaylist() {
  m_stoppedByUser = false;
  Pause();
}

void PlaybackController::StopPlaylist() {
  m_stoppedByUser = true;
  m_awaitingPlay = false;
  // Cleared before Stop, so that an end of song reported during the stop does not make SongEnded
  // go on to the next entry.
  m_playlistPlaying = false;
  Stop();
  emit playlistChanged();
}

void PlaybackController::SongEnded() {
  if (m_playlistPlaying) {
    // Emitted before the next song starts, because PlaySong overwrites the bar's title.
    emit songFinished(PlayOrigin::Playlist, m_playlistBar.title);
    const bool last = !m_playlist || m_playlist->CurrentIndex() >= m_playlist->count() - 1;
    if (m_playlist && m_repeat == RepeatMode::One) {
      PlayPlaylist();
    } else if (!last) {
      MoveCurrent(SongMove::Next);
      PlayPlaylist();
    } else if (m_playlist && m_repeat == RepeatMode::Playlist) {
      // With a single entry the index stays 0 and the same song starts again.
      MoveCurrent(SongMove::First);
      PlayPlaylist();
    } else {
      m_playlistPlaying = false;
    }
    emit playlistChanged();
    emit playerStateChanged();
  } else if (m_gridPlaying) {
    emit songFinished(PlayOrigin::Grid, m_gridBar.title);
    m_gridPlaying = false;
    emit playerStateChanged();
  }
}

// Leaves origin unset when it returns false, so callers must test the result before using it.
bool PlaybackController::currentBar(PlayOrigin& origin) const {
  if (m_playlistPlaying)
    origin = PlayOrigin::Playlist;
  else if (m_gridPlaying)
    origin = PlayOrigin::Grid;
  else
    return false;
  return true;
}

void PlaybackController::positionUpdate(qint64 pos) {
  PlayOrigin origin;
  // Reports are dropped during a drag; otherwise they would pull the bar away from the mouse.
  if (m_barDragging || !currentBar(origin)) return;
  barOf(origin).position = pos;
  emit positionChanged(origin);
}

void PlaybackController::waTimerTimer() {
  if (m_awaitingPlay) {
    m_remote.Status();  // asks the player again
    if (m_remote.SongSeenPlaying()) {
      m_awaitingPlay = false;
      emit songPlaying(m_awaitedOrigin);
    } else if (m_remote.SongStartOverdue()) {
      qCWarning(lcPlayback) << "the outside player did not start playing" << m_awaitedFile;
      m_awaitingPlay = false;
      m_playlistPlaying = false;
      m_gridPlaying = false;
      emit outsideSongNotStarted(m_awaitedFile);
      emit playlistChanged();
      emit playerStateChanged();
      return;
    }
  }
  // During a drag the end of the song is not looked at either; a later tick finds it after the
  // release.
  if (m_barDragging) return;
  if (m_playlistPlaying) {
    // Only the end of the song that was sent counts, not a "Stopped" that the player
    // says while it starts a file or tells of the song before.
    m_remote.Status();
    if (m_remote.SongHasEnded() && !m_stoppedByUser) {
      SongEnded();
      // SongEnded clears the flag when nothing follows; otherwise a new song has started and its
      // position is read below.
      if (!m_playlistPlaying) return;
    }
  }
  PlayOrigin origin;
  if (!currentBar(origin)) return;
  const qint64 position = m_remote.WinampPosition();
  // The player may report more than the stored length. The inner max keeps the upper bound from
  // falling below 0, which std::clamp requires.
  barOf(origin).position = std::clamp<qint64>(position, 0, std::max<qint64>(0, barOf(origin).maximum));
  emit positionChanged(origin);
}

void PlaybackController::outputFailed(const QString& message) {
  m_playlistPlaying = false;
  m_gridPlaying = false;
  emit failed(message);
  emit playlistChanged();
  emit playerStateChanged();
}

void PlaybackController::outsidePlayerFailed() {
  // The signal is queued, so the engine may have been switched back by the time it arrives.
  if (!m_useWinamp) return;
  qCWarning(lcPlayback) << "the outside player is missing; the built-in player takes over";
  m_playlistPlaying = false;
  m_gridPlaying = false;
  // Must come before PreparePlayer, which reads the choice to close the outside player and stop
  // the timer.
  setUseWinamp(false);
  PreparePlayer();
  emit outsidePlayerMissing();
  emit playlistChanged();
  emit playerStateChanged();
}

void PlaybackController::BarMouse(PlayOrigin origin, int x, int width) {
  PositionBar& shown = barOf(origin);
  const std::optional<qint64> position = BarPositionAt(x, width, shown.maximum);
  // A press in the margin starts no drag, and a drag that runs into it keeps the last position.
  if (!position) return;
  m_barDragging = true;
  shown.position = *position;
  emit positionChanged(origin);
}

void PlaybackController::BarRelease(PlayOrigin origin) {
  if (m_barDragging && PreparePlayer()) {
    const qint64 position = bar(origin).position;
    if (m_useWinamp)
      m_remote.WinampJumpTo(position);
    else
      guarded([&] { m_mpeg.Seek(position); });
  }
  // Cleared after the seek, so that a position reported meanwhile does not move the bar.
  m_barDragging = false;
}

void PlaybackController::SetVolume(int position) {
  if (!m_barDragging) return;
  // The bar is upside down: position 0 gives level 1.0, and 65535 gives 0.0.
  m_volume = kVolumeTop - std::clamp(position, 0, int(kVolumeTop));
  const double level = double(m_volume) / kVolumeTop;
  // Set whichever engine is chosen, so the built-in player already has the level after a switch.
  m_mpeg.setVolume(level);
  if (m_useWinamp) m_remote.setVolume(level);
}

// Sets the flag without which SetVolume ignores its call, and which also holds back song
// positions. For a height of 100, y = 49 falls on 32767.5 and gives 32768.
std::optional<int> PlaybackController::VolumeMouse(int y, int height) {
  const std::optional<qint64> position = positionAt(y, height, kVolumeTop);
  if (!position) return std::nullopt;
  m_barDragging = true;
  return int(*position);
}
