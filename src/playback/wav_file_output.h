#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A WAV file that takes the sound of several songs one after the other: 16-bit PCM in
// the format of the first song, with the sizes in its header brought up to date after
// every song, so that the file is whole between songs.
class WavFileOutput {
 public:
  explicit WavFileOutput(const QString& nativePath);
  ~WavFileOutput();
  WavFileOutput(const WavFileOutput&) = delete;
  WavFileOutput& operator=(const WavFileOutput&) = delete;

  QString path() const { return m_file.fileName(); }
  // The format is fixed by the first start; false on a write failure.
  bool start(long rate, int channels);
  bool hasFormat() const { return m_rate > 0; }
  long rate() const { return m_rate; }
  int channels() const { return m_channels; }
  // Appends samples; false when not all of them were written.
  bool write(const char* data, qint64 size);
  // Writes the current sizes into the header and flushes; false on a failure.
  bool finishSong();
  QString errorString() const { return m_file.errorString(); }

 private:
  QByteArray headerBytes() const;

  QFile m_file;
  long m_rate = 0;
  int m_channels = 0;
  qint64 m_dataBytes = 0;
};
