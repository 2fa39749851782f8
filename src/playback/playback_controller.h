#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "playback/mp3_player.h"
#include "playback/mpeg_player.h"

// Where the song that plays was started.
enum class PlayOrigin { Grid, Playlist };

// The playlist's repeat box; the numbers are its stored states (0 clear, 1 checked,
// 2 grey).
enum class RepeatMode { None = 0, Playlist = 1, One = 2 };

// A move of the current song through the grid's rows or the playlist's entries.
enum class SongMove { First, Prior, Next, Last };

// A song as the grid or the playlist hands it to the player.
struct SongChoice {
  QString path;  // as the catalogue writes it; PlaybackController::setNativePath turns it into a file
  QString title;
  int seconds = 0;
};

// A position bar of a window: 0 to the song's length in milliseconds.
struct PositionBar {
  qint64 maximum = 0;
  qint64 position = 0;
  QString title;  // the song's title while one plays from this bar's window
};

// The grid as the player control moves through it.
class GridCursor {
 public:
  virtual ~GridCursor() = default;
  virtual void MoveRow(SongMove move) = 0;
  virtual SongChoice CurrentSong() const = 0;
};

// The playlist's entries and current entry as the player control plays them.
class PlaylistSequence {
 public:
  virtual ~PlaylistSequence() = default;
  virtual int count() const = 0;
  virtual int CurrentIndex() const = 0;
  virtual void setCurrentIndex(int index) = 0;
  virtual SongChoice entry(int index) const = 0;
};

// The seek rule of a position bar: x in the bar's pixels → its position, or nothing when
// x is closer than kBarMargin pixels to either end. Rounds halves to even.
std::optional<qint64> BarPositionAt(int x, int width, qint64 maximum);
// Elapsed time, or remaining time with a "-" (none at its end), of a bar.
QString PositionText(const PositionBar& bar, bool remaining);

// Plays one song at a time with the built-in player or an outside MPRIS player, started
// from the grid or from the playlist; follows its position, chains the playlist's songs
// by the repeat mode, and keeps the flags that the windows show. The windows read its
// state and send it commands; it owns both players.
class PlaybackController : public QObject {
  Q_OBJECT

 public:
  static constexpr int kBarMargin = 7;
  static constexpr int kVolumeTop = 65535;
  static constexpr int kPollMs = 500;

  // The outside player is looked for on the session bus, or on `bus`.
  explicit PlaybackController(QObject* parent = nullptr);
  explicit PlaybackController(const QDBusConnection& bus, QObject* parent = nullptr);
  ~PlaybackController() override;

  TMPEGPlayer& MpegPlay() { return m_mpeg; }
  TMP3Player& MP3Player1() { return m_remote; }
  const QTimer& waTimer() const { return m_waTimer; }

  // Turns a song's stored path into the file to play (the drive table); none: as given.
  void setNativePath(std::function<QString(const QString&)> nativePath) {
    m_nativePath = std::move(nativePath);
  }
  void setGrid(GridCursor* grid) { m_grid = grid; }
  void setPlaylist(PlaylistSequence* playlist) { m_playlist = playlist; }
  PlaylistSequence* playlist() const { return m_playlist; }

  bool PlaylistPlaying() const { return m_playlistPlaying; }
  bool GridPlaying() const { return m_gridPlaying; }
  bool BarDragging() const { return m_barDragging; }
  bool StoppedByUser() const { return m_stoppedByUser; }
  // The outside player is the engine; else the built-in one. Setting it readies nothing.
  bool UseWinamp() const { return m_useWinamp; }
  void setUseWinamp(bool use);
  // F10: the other engine, readied at once, so that the one left stops.
  void ToggleEngine();
  bool TimeRemaining() const { return m_timeRemaining; }
  void setTimeRemaining(bool remaining);
  RepeatMode Repeat() const { return m_repeat; }
  void setRepeat(RepeatMode mode);
  // The repeat box's click: clear → grey → checked → clear.
  void CycleRepeat();

  // Readies the chosen engine; whether a song is playing or paused in it.
  bool PreparePlayer();
  // Whether the file of a song's stored path exists.
  bool SongFileExists(const QString& path) const;
  // Why a song's stored path names no file to play (no drive, no such file, not a
  // regular file); empty when it does.
  QString WhyNotPlayable(const QString& path) const;
  // Starts one song; false when its file does not exist or the player failed.
  bool PlaySong(PlayOrigin origin, const QString& path, int seconds, const QString& title);
  // The main window's transport: play the grid's song, pause or resume, stop.
  void PlayGridSong();
  void Pause();
  void Stop();
  // miPrva, miPredch, miNasl, miPosl: move the grid's row; play it when a song plays.
  void GridNavigate(SongMove move);

  // The playlist window's transport.
  void PlayPlaylist();
  void NavigatePlaylist(SongMove move);
  void MoveCurrent(SongMove move);
  void PausePlaylist();
  void StopPlaylist();

  // The end of a song: the playlist goes on by the repeat mode; a grid song just ends.
  void SongEnded();

  // Seeking with a bar of the window of `origin`: mouse down or drag at x, and release.
  void BarMouse(PlayOrigin origin, int x, int width);
  void BarRelease(PlayOrigin origin);
  const PositionBar& bar(PlayOrigin origin) const {
    return origin == PlayOrigin::Grid ? m_gridBar : m_playlistBar;
  }
  QString PositionText(PlayOrigin origin) const { return ::PositionText(bar(origin), m_timeRemaining); }

  // Volume bars: 0 (top, full volume) to kVolumeTop (silence).
  int GetVolume() const { return kVolumeTop - m_volume; }
  // Applied only while a bar is dragged (BarDragging).
  void SetVolume(int position);
  // A volume bar pressed or dragged at y: its new position, or nothing near its ends.
  std::optional<int> VolumeMouse(int y, int height);
  void VolumeRelease() { m_barDragging = false; }

 signals:
  // A song started from `origin`: its bar's length and title changed.
  void songStarted(PlayOrigin origin);
  // The engine plays the song that started: at once for the built-in player; for the
  // outside player once it shows that song playing.
  void songPlaying(PlayOrigin origin);
  // The outside player did not show the song `file` (native path) playing in time:
  // playing stopped.
  void outsideSongNotStarted(const QString& file);
  // Playing the playlist passed over entry `index` (stored path `path`): `reason` says why.
  void entryNotPlayed(int index, const QString& path, const QString& reason);
  // A song played to its end (before the playlist goes on).
  void songFinished(PlayOrigin origin, const QString& title);
  // The bar of `origin` moved.
  void positionChanged(PlayOrigin origin);
  // Playing, pausing or stopping changed what the transport buttons allow.
  void playerStateChanged();
  // The playlist's current entry or its playing changed (UpdatePlaylistButtons).
  void playlistChanged();
  void engineChanged(bool useWinamp);
  void repeatChanged(RepeatMode mode);
  void timeDisplayChanged(bool remaining);
  // A player failed; playing stopped. `message` is the player's own text.
  void failed(const QString& message);
  // The outside player's program could not be run or is no MPRIS player: the built-in
  // player is the engine now (engineChanged came before).
  void outsidePlayerMissing();

 private:
  template <typename Operation>
  bool guarded(Operation operation);
  QString nativePath(const QString& path) const;
  void positionUpdate(qint64 pos);
  void waTimerTimer();
  void outputFailed(const QString& message);
  void outsidePlayerFailed();
  PositionBar& barOf(PlayOrigin origin) { return origin == PlayOrigin::Grid ? m_gridBar : m_playlistBar; }
  bool currentBar(PlayOrigin& origin) const;

  TMPEGPlayer m_mpeg;
  TMP3Player m_remote;
  QTimer m_waTimer;
  std::function<QString(const QString&)> m_nativePath;
  GridCursor* m_grid = nullptr;
  PlaylistSequence* m_playlist = nullptr;

  bool m_playlistPlaying = false;
  bool m_gridPlaying = false;
  bool m_barDragging = true;
  bool m_stoppedByUser = false;
  bool m_useWinamp = false;
  bool m_timeRemaining = false;
  RepeatMode m_repeat = RepeatMode::None;
  int m_volume = kVolumeTop;  // of the sound, kVolumeTop being full
  PositionBar m_gridBar;
  PositionBar m_playlistBar;
  // Set when PlaySong did not start a song whose file holds no MPEG audio.
  QString m_lastRefusal;
  bool m_awaitingPlay = false;  // the outside player has not yet shown the song playing
  PlayOrigin m_awaitedOrigin = PlayOrigin::Grid;
  QString m_awaitedFile;
};
