/*
 * Turns MP3 data or a WAV file into 16-bit samples, and counts zero crossings in them so that a
 * test can judge the pitch. When the data cannot be opened, the readers return the DecodedAudio
 * without samples.
 */
#include "support/mp3_decode.h"

#include <mpg123.h>

#include <QFile>
#include <cstring>

DecodedAudio decodeMp3(const QByteArray& mp3) {
  DecodedAudio audio;
  mpg123_init();
  int error = MPG123_OK;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (!handle) return audio;
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Clears the accepted formats, so that the loop below allows signed 16-bit only, at each rate
  // and in mono or stereo. The copying further down counts on two bytes per sample.
  mpg123_format_none(handle);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(handle) == MPG123_OK) {
    std::vector<unsigned char> out(1 << 16);
    size_t done = 0;
    // The whole input is handed over here; the later calls pass none and only fetch what is still
    // to be decoded.
    int result = mpg123_decode(handle, reinterpret_cast<const unsigned char*>(mp3.constData()),
                               size_t(mp3.size()), out.data(), out.size(), &done);
    for (;;) {
      if (result == MPG123_NEW_FORMAT) {
        int encoding = 0;
        mpg123_getformat(handle, &audio.rate, &audio.channels, &encoding);
      }
      // done counts bytes, so a full buffer of 65536 gives 32768 samples.
      if (done >= 2) {
        const size_t old = audio.samples.size();
        audio.samples.resize(old + done / 2);
        std::memcpy(audio.samples.data() + old, out.data(), done / 2 * 2);
      }
      // Stands after the copying, so samples delivered with the last result are kept. A request
      // for more input ends the loop too, as there is none left.
      if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
      result = mpg123_decode(handle, nullptr, 0, out.data(), out.size(), &done);
    }
  }
  mpg123_delete(handle);
  return audio;
}

namespace {
// Going through quint8 keeps a byte above 0x7F from being sign-extended. The bytes 44 AC 00 00
// give 0xAC44, which is 44100.
quint32 le32(const char* b) {
  return quint32(quint8(b[0])) | quint32(quint8(b[1])) << 8 | quint32(quint8(b[2])) << 16 |
         quint32(quint8(b[3])) << 24;
}
}  // namespace

DecodedAudio readWav(const QString& path) {
  DecodedAudio audio;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return audio;
  const QByteArray bytes = file.readAll();
  if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return audio;
  int pos = 12;
  while (pos + 8 <= bytes.size()) {
    const QByteArray id = bytes.mid(pos, 4);
    const qint64 size = le32(bytes.constData() + pos + 4);
    const char* body = bytes.constData() + pos + 8;
    if (id == "fmt " && size >= 16) {
      audio.channels = quint8(body[2]) | quint8(body[3]) << 8;
      audio.rate = long(le32(body + 4));
    } else if (id == "data") {
      // The chunk may claim more than the file holds, so the size is cut to the bytes present; an
      // odd last byte is dropped.
      const qint64 available = std::min<qint64>(size, bytes.size() - pos - 8);
      audio.samples.resize(size_t(available / 2));
      std::memcpy(audio.samples.data(), body, size_t(available / 2 * 2));
      break;
    }
    pos += 8 + int(size) + int(size & 1);
  }
  return audio;
}

// Looks at the first channel only, by stepping over whole frames. Zero counts as not negative, so
// -1, 0, 3 is one crossing, and a pure tone gives about one per period.
int upwardZeroCrossings(const DecodedAudio& audio) {
  int crossings = 0;
  // At least 1, since a step of 0 would never end the loop.
  const int step = std::max(1, audio.channels);
  for (size_t i = size_t(step); i < audio.samples.size(); i += size_t(step))
    if (audio.samples[i - size_t(step)] < 0 && audio.samples[i] >= 0) ++crossings;
  return crossings;
}
