#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <stdexcept>

// What the player raises; `code` tells the kind: 0 decoder not loaded, 1 internal
// decoder error, 2 incorrect mode, 3 input stream error, 4 stream not seekable, 5 output
// device failure, 254 no stream named.
class TMPEGError : public std::runtime_error {
 public:
  TMPEGError(const QString& message, int code);
  QString message() const { return QString::fromUtf8(what()); }
  int code() const { return m_code; }

 private:
  int m_code;
};

enum class TPlayPriority { Idle, Lowest, BelowNormal, Normal, AboveNormal, Highest, TimeCritical };

// Plays one MPEG audio file (libmpg123) to a sound output (libout123). Decoding and
// output run on a thread of the player; the events arrive on the thread that owns the
// player. The player paces itself by the samples it has written, so positions and the
// end come at playing speed on every output module, also on out123's `test` and `wav`.
// Times are milliseconds.
class TMPEGPlayer : public QObject {
  Q_OBJECT

 public:
  // PlayerMode values.
  static constexpr int kModeClosed = 0;   // no stream open
  static constexpr int kModeStopped = 1;  // a stream is open and does not play
  static constexpr int kModePlaying = 3;
  static constexpr int kModePaused = 4;
  // TMPEGError codes that OnPlayError reports.
  static constexpr int kInputFailure = 3;
  static constexpr int kOutputFailure = 5;

  explicit TMPEGPlayer(QObject* parent = nullptr);
  ~TMPEGPlayer() override;

  // The decoder: loaded when first needed, unloaded (stream closed) on demand.
  void LoadDecoder();
  void UnloadDecoder();
  bool DecoderLoaded() const;

  // The file to play (a native path); naming another closes the open stream.
  QString StreamName() const { return m_streamName; }
  void setStreamName(const QString& nativePath);

  void Open();
  qint64 StreamLength() const { return m_lengthMs; }
  void Play();
  void Pause(bool value);
  bool Paused() const { return m_mode == kModePaused; }
  void Stop();
  void Close();
  void Seek(qint64 position);
  qint64 CurrentPos() const;
  int PlayerMode() const { return m_mode; }

  TPlayPriority PlayerPriority() const { return m_priority; }
  void setPlayerPriority(TPlayPriority priority);

  // Position events every TimerFreq ms while playing, when UseTimer.
  bool UseTimer() const { return m_useTimer; }
  void setUseTimer(bool use);
  int TimerFreq() const { return m_timer.interval(); }
  void setTimerFreq(int milliseconds) { m_timer.setInterval(milliseconds); }
  // Open starts playing at once.
  bool AutoPlay() const { return m_autoPlay; }
  void setAutoPlay(bool autoPlay) { m_autoPlay = autoPlay; }
  // Where a song starts playing, and where it ends (0: at its end).
  qint64 StartPos() const { return m_startPos; }
  void setStartPos(qint64 position) { m_startPos = position; }
  qint64 EndPos() const { return m_endPos; }
  void setEndPos(qint64 position) { m_endPos = position; }

  // The out123 module ("pulse", "alsa", "wav", "test"; empty: out123's default) and its
  // device (for "wav" the file to write; empty: the module's default). The songs played
  // into one WAV file follow one another in it, until the decoder is unloaded.
  QString OutputModule() const { return m_outputModule; }
  void setOutputModule(const QString& module) { m_outputModule = module; }
  QString OutputDevice() const { return m_outputDevice; }
  void setOutputDevice(const QString& device) { m_outputDevice = device; }

  // Software volume, 0 (silent) to 1 (as decoded).
  double Volume() const;
  void setVolume(double volume);

 signals:
  void OnPosUpdate(qint64 pos, qint64 len);
  void OnPlayEnd(QObject* sender);
  // Playing stopped because the sound output failed (a full disk under `wav`, a device
  // that went away; code kOutputFailure) or the decoder did (kInputFailure). The player
  // is stopped; OnPlayEnd does not follow.
  void OnPlayError(const QString& message, int code);

 private:
  struct Engine;

  void requireDecoder() const;
  void stopPlaying();
  void finishPlaying(quint64 generation, int outcome, const QString& failure);
  void emitPosition();
  void applyPriority();
  bool writesWavFile() const {
    return m_outputModule.compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0 &&
           !m_outputDevice.isEmpty();
  }

  std::unique_ptr<Engine> m_engine;
  QString m_streamName;
  qint64 m_lengthMs = 0;
  int m_mode = kModeClosed;
  TPlayPriority m_priority = TPlayPriority::Normal;
  bool m_useTimer = true;
  bool m_autoPlay = false;
  qint64 m_startPos = 0;
  qint64 m_endPos = 0;
  QString m_outputModule;
  QString m_outputDevice;
  QTimer m_timer;
};
