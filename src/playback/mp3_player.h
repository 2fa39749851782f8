#pragma once

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

enum class TMP3Status { mp3Playing, mp3Pause, mp3Stop, mp3Unknown };

// Remote control of an outside music player over MPRIS2 (D-Bus): the player that
// WinAmpPath names, e.g. "mpv --idle" finds org.mpris.MediaPlayer2.mpv
// or one of its org.mpris.MediaPlayer2.mpv.instance… names. No other player on the
// bus is ever driven, and only a player that this remote started is ever told to quit.
//
// Nothing here waits for the player: commands go out asynchronously with a short
// timeout, and readings (Status, WinampPosition) answer from what the player said last
// while asking it again, so a hung player never holds up the caller. While a player
// that StartWinamp ran is still coming up, commands wait for its bus name (up to
// kStartWaitMs) instead of being dropped; a newer song given meanwhile replaces the
// one waiting, so at most one start is pending.
class TMP3Player : public QObject {
  Q_OBJECT

 public:
  static constexpr int kStartWaitMs = 10000;
  static constexpr int kCallTimeoutMs = 2000;
  // How long a song given to the player may take to be seen playing.
  static constexpr int kPlayWaitMs = 6000;
  // How long "Stopped" must stand with an unmoving position to end a song.
  static constexpr int kStillStoppedMs = 400;

  explicit TMP3Player(QObject* parent = nullptr);
  explicit TMP3Player(const QDBusConnection& bus, QObject* parent = nullptr);
  ~TMP3Player() override;

  // The command that starts the player (program and arguments); its program's file
  // name is the player's MPRIS name.
  QString WinAmpPath() const { return m_path; }
  void setWinAmpPath(const QString& path);
  // The MPRIS name that WinAmpPath gives ("mpv"); empty for an empty path.
  QString PlayerName() const { return m_name; }
  // The first MPRIS player found on PATH (OutsidePlayerOnPath), as a command for
  // WinAmpPath; empty when none is installed.
  static QString DefaultWinAmpPath();

  // FileName appends to the player's track list instead of replacing what it plays,
  // where the player keeps a track list.
  bool AddToPlayList = false;

  // The configured player's bus name is registered.
  bool WinampRunning();
  // Runs WinAmpPath detached, without waiting; nothing when a start is already pending.
  // Answers whether the program could be run.
  bool StartWinamp();
  // Tells the player to quit when this remote started it; a player the user runs is
  // only stopped, and only when this remote gave it a song.
  void CloseWinamp();
  // Whether the player that is running was started by this remote.
  bool StartedHere() const { return m_startedPid > 0; }

  QString FileName() const { return m_fileName; }
  // Plays path (a native file path) in place of what the player plays, or appends it
  // (AddToPlayList). A path equal to the last one is not sent again. A player that
  // refuses OpenUri (or has none) is given the file on its command line: the program of
  // WinAmpPath with its arguments and the file, which hands it to the running player.
  void setFileName(const QString& path);
  // The same, also when path is the last one: plays a song again from its start.
  void OpenFile(const QString& path);
  // What became of a playlist file given to the player: taken, or not and why.
  using PlaylistAnswer = std::function<void(bool taken, const QString& reason)>;
  // Plays the playlist file `file` (M3U) in place of what the player plays; the players
  // we drive read such a file into their own list, every entry in order. Waits for a
  // starting player as every command does. `answered` runs once: taken when the player
  // accepted the file; not taken when it refused it or when the command was dropped (no
  // player came up in time, the remote closed it, a newer song replaced it meanwhile).
  void OpenPlaylistFile(const QString& file, PlaylistAnswer answered);
  void ClearWinampPlaylist();
  void StartWinampPlaylist();
  void WinampPlayButton();
  void WinampPauseButton();
  void WinampStopButton();
  TMP3Status Status();
  // Milliseconds; −1 when the player is not there.
  qint64 WinampPosition();
  void WinampJumpTo(qint64 ms);
  void setSongShuffle(bool on);
  void setSongRepeat(bool on);
  // The player's own volume, 0 (silent) to 1 (full).
  void setVolume(double volume);

  // Since the last FileName, the player has been seen playing or paused (a reading,
  // not an assumption): a later "Stopped" is the end of that song, not a stale state.
  bool SongSeenPlaying() const { return m_seenPlaying; }
  // The file given last was seen playing and has ended since: the player names another
  // song or none, or says "Stopped" while the position stands still.
  bool SongHasEnded() const { return m_songEnded; }
  // The file given last has not been seen playing within kPlayWaitMs of being sent.
  bool SongStartOverdue() const;
  // A player that StartWinamp ran has not yet shown up on the bus.
  bool StartPending() const { return m_startClock.isValid(); }
  // Commands waiting for a starting player.
  int PendingCommands() const { return m_queue.size(); }

 signals:
  // What Status answers has changed.
  void statusChanged(TMP3Status status);
  // The configured program could not be run, or it ran and no player of its name came
  // up on the bus within kStartWaitMs (it is no MPRIS player); waiting commands are
  // dropped.
  void startFailed();

 private:
  struct Command {
    enum Kind { Transport, Setting } kind;
    std::function<void(const QString& service)> send;
    std::function<void()> dropped;  // runs when the command is never sent
  };

  void issue(Command::Kind kind, std::function<void(const QString&)> send,
             std::function<void()> dropped = {});
  void flushQueue();
  // Drops the waiting commands that `which` selects (all of them without it).
  void dropCommands(const std::function<bool(const Command&)>& which = {});
  // What the readings know of the song before is void: a new song or list was given.
  void beginSong();
  void waitForStart();
  QString serviceName();
  // `answered` (when given) gets the player's refusal, or an empty text when it took the call.
  void call(const QString& service, const QString& interface, const QString& method,
            const QList<QVariant>& arguments = {}, std::function<void(const QString& error)> answered = {});
  void setProperty(const QString& service, const QString& interface, const QString& name,
                   const QVariant& value);
  void refresh();
  void takeProperties(const QVariantMap& properties, quint64 generation);
  void setStatus(TMP3Status status);
  void noteSongEnd(bool playedBefore, bool anotherSong, TMP3Status said, qint64 positionMs);
  void openThroughCommandLine(const QString& path);
  void forgetPlayer();

  QDBusConnection m_bus;
  QString m_path;
  QString m_name;
  QString m_service;  // the bus name last found for the player
  qint64 m_startedPid = 0;
  QString m_startedService;
  QElapsedTimer m_startClock;  // runs while a start is pending
  QTimer m_startPoll;
  QList<Command> m_queue;

  QString m_fileName;
  bool m_hasTrackList = false;
  bool m_hasTrackListKnown = false;
  bool m_gaveSong = false;
  TMP3Status m_status = TMP3Status::mp3Unknown;
  bool m_seenPlaying = false;
  bool m_songEnded = false;
  QElapsedTimer m_sentClock;     // since the song given last was sent
  QElapsedTimer m_stoppedClock;  // since "Stopped" was first read at m_stoppedAtMs
  qint64 m_stoppedAtMs = -1;
  quint64 m_commandGeneration = 0;
  quint64 m_songsSent =
      0;  // songs and lists given to the player  // transport commands sent; older readings are void
  bool m_refreshing = false;
  qint64 m_positionMs = -1;
  QElapsedTimer m_positionClock;  // since m_positionMs was read
  qint64 m_referenceMs = 0;       // a position read a moment ago, to see it move
  QElapsedTimer m_referenceClock;
  QString m_trackId;
  // Shuffle and loop as last set on this player (−1: not yet), so that readying the
  // player before each command does not send them again.
  int m_shuffleSent = -1;
  int m_repeatSent = -1;
};
