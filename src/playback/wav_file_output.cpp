#include "playback/wav_file_output.h"

#include <QtEndian>
#include <limits>

namespace {

constexpr int kHeaderBytes = 44;
constexpr int kBitsPerSample = 16;
// The RIFF sizes are 32-bit: a longer file keeps the largest size they can say.
constexpr qint64 kLargestData = std::numeric_limits<quint32>::max() - (kHeaderBytes - 8);

void put32(char* at, quint32 value) { qToLittleEndian(value, at); }
void put16(char* at, quint16 value) { qToLittleEndian(value, at); }

}  // namespace

WavFileOutput::WavFileOutput(const QString& nativePath) : m_file(nativePath) {}

WavFileOutput::~WavFileOutput() {
  if (m_file.isOpen()) finishSong();
}

bool WavFileOutput::start(long rate, int channels) {
  if (hasFormat()) return true;
  if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  m_rate = rate;
  m_channels = channels;
  m_dataBytes = 0;
  // Not flushed here: a device that takes nothing (a full disk) fails on the writes of
  // the playing thread, which reports it as it reports any output failure.
  const QByteArray header = headerBytes();
  return m_file.write(header) == header.size();
}

bool WavFileOutput::write(const char* data, qint64 size) {
  if (!m_file.isOpen()) return false;
  if (m_file.write(data, size) != size) return false;
  m_dataBytes += size;
  return true;
}

bool WavFileOutput::finishSong() {
  if (!m_file.isOpen()) return false;
  // A pipe or device keeps the header it got first: it cannot go back to it.
  if (m_file.isSequential()) return m_file.flush();
  const qint64 end = m_file.pos();
  const QByteArray header = headerBytes();
  return m_file.seek(0) && m_file.write(header) == header.size() && m_file.seek(end) && m_file.flush();
}

QByteArray WavFileOutput::headerBytes() const {
  const quint32 data = quint32(std::min(m_dataBytes, kLargestData));
  const int blockAlign = m_channels * kBitsPerSample / 8;
  QByteArray bytes(kHeaderBytes, '\0');
  char* header = bytes.data();
  memcpy(header, "RIFF", 4);
  put32(header + 4, data + kHeaderBytes - 8);
  memcpy(header + 8, "WAVEfmt ", 8);
  put32(header + 16, 16);
  put16(header + 20, 1);  // PCM
  put16(header + 22, quint16(m_channels));
  put32(header + 24, quint32(m_rate));
  put32(header + 28, quint32(m_rate * blockAlign));
  put16(header + 32, quint16(blockAlign));
  put16(header + 34, kBitsPerSample);
  memcpy(header + 36, "data", 4);
  put32(header + 40, data);
  return bytes;
}
