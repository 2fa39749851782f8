/*
 * Builds MP3 data in memory for tests and, through makeMp3 and writeTags, puts it into files.
 * encodeMp3 computes PCM samples chunk by chunk and feeds them to LAME. The tag builders assemble
 * their bytes from the small integer helpers and encodeCodePage, and tagBytes picks the builder by
 * kind. writeTags works on a file that already exists, so the audio has to be written first.
 */
#include "support/mp3_maker.h"

#include <iconv.h>
#include <lame/lame.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Spreads the value over four bytes of seven bits, highest first, so that no byte has its top bit
// set. 300 becomes 00 00 02 2c: 300 & 0x7f is 0x2c, and 300 >> 7 leaves 2. Bits above the lowest
// 28 are lost.
QByteArray synchsafe(quint32 value) {
  QByteArray bytes(4, '\0');
  for (int i = 3; i >= 0; --i) {
    bytes[i] = char(value & 0x7f);
    value >>= 7;
  }
  return bytes;
}

QByteArray bigEndian(quint32 value, int width) {
  QByteArray bytes(width, '\0');
  for (int i = width - 1; i >= 0; --i) {
    bytes[i] = char(value & 0xff);
    value >>= 8;
  }
  return bytes;
}

QByteArray littleEndian32(quint32 value) {
  QByteArray bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = char((value >> (8 * i)) & 0xff);
  return bytes;
}

// The body is one byte naming the encoding, 0 to 3, followed by the text without a terminator.
// Under Utf16, "A" becomes 01 ff fe 41 00; under Utf16Be it is 02 00 41.
QByteArray id3v2Text(const QString& text, const TagSpec& tag) {
  switch (tag.encoding) {
    case TagEncoding::Latin1:
      return QByteArray(1, '\0') + encodeCodePage(text, tag.codePage);
    case TagEncoding::Utf16: {
      QByteArray bytes("\x01\xff\xfe", 3);
      for (const QChar c : text) bytes += char(c.unicode() & 0xff), bytes += char(c.unicode() >> 8);
      return bytes;
    }
    case TagEncoding::Utf16Be: {
      QByteArray bytes(1, '\x02');
      for (const QChar c : text) bytes += char(c.unicode() >> 8), bytes += char(c.unicode() & 0xff);
      return bytes;
    }
    case TagEncoding::Utf8:
      return QByteArray(1, '\x03') + text.toUtf8();
  }
  return {};
}

QByteArray id3v2Tag(const TagSpec& tag) {
  const int version = tag.kind == TagKind::Id3v22 ? 2 : tag.kind == TagKind::Id3v23 ? 3 : 4;
  struct Field {
    const char* id22;
    const char* id;
    const QString& text;
  };
  const Field fields[] = {{"TT2", "TIT2", tag.title},
                          {"TP1", "TPE1", tag.artist},
                          {"TAL", "TALB", tag.album},
                          {"TRK", "TRCK", tag.track}};
  QByteArray frames;
  for (const Field& field : fields) {
    if (field.text.isEmpty()) continue;
    const QByteArray body = id3v2Text(field.text, tag);
    if (version == 2) {
      frames += QByteArray(field.id22) + bigEndian(quint32(body.size()), 3);
    } else {
      frames += QByteArray(field.id);
      // Only 2.4 stores frame sizes seven bits to the byte. Both forms agree up to 127; a body of
      // 128 bytes gives 00 00 01 00 in 2.4 and 00 00 00 80 in 2.3.
      frames += version == 4 ? synchsafe(quint32(body.size())) : bigEndian(quint32(body.size()), 4);
      frames += QByteArray(2, '\0');
    }
    frames += body;
  }
  frames += QByteArray(tag.padding, '\0');
  QByteArray header("ID3");
  header += char(version);
  header += QByteArray(2, '\0');
  // The stored size counts frames and padding but not the ten header bytes, and is synchsafe in
  // all three versions.
  header += synchsafe(quint32(frames.size()));
  return header + frames;
}

QByteArray fixedField(const QString& text, const QString& codePage, int width) {
  QByteArray bytes = encodeCodePage(text, codePage).left(width);
  bytes.append(QByteArray(width - bytes.size(), '\0'));
  return bytes;
}

QByteArray id3v1Tag(const TagSpec& tag) {
  QByteArray bytes("TAG");
  bytes += fixedField(tag.title, tag.codePage, 30);
  bytes += fixedField(tag.artist, tag.codePage, 30);
  bytes += fixedField(tag.album, tag.codePage, 30);
  bytes += QByteArray(4, '\0');  // year
  const int track = tag.track.section(QLatin1Char('/'), 0, 0).toInt();
  if (track >= 1 && track <= 255) {
    // A zero byte and then a non-zero one at the end of the 30-byte comment is how ID3v1.1 marks a
    // track number. Both branches add 30 bytes, which keeps the tag at 3 + 90 + 4 + 30 + 1 = 128.
    bytes += QByteArray(28, '\0');
    bytes += '\0';
    bytes += char(track);
  } else {
    bytes += QByteArray(30, '\0');
  }
  bytes += char(0xff);  // genre: none
  return bytes;
}

QByteArray apeHeaderOrFooter(quint32 size, quint32 count, bool header) {
  QByteArray bytes("APETAGEX");
  bytes += littleEndian32(2000);
  bytes += littleEndian32(size);
  bytes += littleEndian32(count);
  bytes += littleEndian32(0x80000000u | (header ? 0x20000000u : 0u));
  bytes += QByteArray(8, '\0');
  return bytes;
}

QByteArray apeTag(const TagSpec& tag) {
  struct Field {
    const char* key;
    const QString& text;
  };
  const Field fields[] = {
      {"Title", tag.title}, {"Artist", tag.artist}, {"Album", tag.album}, {"Track", tag.track}};
  QByteArray items;
  quint32 count = 0;
  for (const Field& field : fields) {
    if (field.text.isEmpty()) continue;
    const QByteArray value = field.text.toUtf8();
    items += littleEndian32(quint32(value.size())) + littleEndian32(0) + QByteArray(field.key) + '\0' + value;
    ++count;
  }
  // The size covers the items and the 32-byte footer but not the header. A title "Song 1" alone
  // makes an item of 4 + 4 + 5 + 1 + 6 = 20 bytes, so the size is 52 and the whole tag 84 bytes.
  const quint32 size = quint32(items.size()) + 32;
  return apeHeaderOrFooter(size, count, true) + items + apeHeaderOrFooter(size, count, false);
}

}  // namespace

// Converts one code point at a time, so that a character the page lacks costs a single '?' and the
// rest of the text survives. An unknown page name gives one '?' for each UTF-16 unit.
QByteArray encodeCodePage(const QString& text, const QString& codePage) {
  iconv_t cd = iconv_open(codePage.toLatin1().constData(), "UTF-8");
  if (cd == iconv_t(-1)) return QByteArray(text.size(), '?');
  QByteArray result;
  const QList<uint> codePoints = text.toUcs4();
  for (const uint codePoint : codePoints) {
    QByteArray in = QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1).toUtf8();
    char out[8];
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char* outPtr = out;
    size_t outLeft = sizeof out;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)) {
      result += '?';
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else {
      result.append(out, int(sizeof out - outLeft));
    }
  }
  iconv_close(cd);
  return result;
}

QByteArray encodeMp3(const Mp3Recipe& recipe) {
  lame_t lame = lame_init();
  if (!lame) return {};
  lame_set_num_channels(lame, recipe.channels);
  lame_set_in_samplerate(lame, recipe.sampleRate);
  lame_set_out_samplerate(lame, recipe.sampleRate);
  lame_set_mode(lame, recipe.channels == 1 ? MONO : JOINT_STEREO);
  lame_set_quality(lame, 7);
  lame_set_write_id3tag_automatic(lame, 0);
  lame_set_bWriteVbrTag(lame, recipe.xingHeader ? 1 : 0);
  if (recipe.vbrQuality >= 0) {
    lame_set_VBR(lame, vbr_default);
    lame_set_VBR_q(lame, recipe.vbrQuality);
  } else {
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, recipe.bitrate);
  }
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return {};
  }

  const int total = int(std::lround(recipe.seconds * recipe.sampleRate));
  constexpr int kChunk = 4096;
  std::vector<short> pcm(size_t(kChunk * recipe.channels));
  // LAME's stated worst case for one call, 1.25 bytes a sample plus 7200: 12320 bytes for 4096
  // samples.
  std::vector<unsigned char> out(size_t(kChunk * 5 / 4 + 7200));
  std::mt19937 random(recipe.seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  QByteArray mp3;
  bool failed = false;
  for (int done = 0; done < total && !failed;) {
    const int count = std::min(kChunk, total - done);
    for (int i = 0; i < count; ++i) {
      // Time runs from the start of the audio, not of the chunk, so the sine has no jump at chunk
      // borders.
      const double t = double(done + i) / recipe.sampleRate;
      double value = recipe.frequency > 0 ? 0.5 * std::sin(2 * kPi * recipe.frequency * t) : 0.0;
      if (recipe.noise > 0) value += recipe.noise * uniform(random);
      // Clamping first keeps sine plus noise within a short; full scale becomes 32000, and the
      // plain sine peaks at 16000.
      const short sample = short(std::clamp(value, -1.0, 1.0) * 32000);
      for (int c = 0; c < recipe.channels; ++c) pcm[size_t(i * recipe.channels + c)] = sample;
    }
    const int written =
        recipe.channels == 1
            ? lame_encode_buffer(lame, pcm.data(), pcm.data(), count, out.data(), int(out.size()))
            : lame_encode_buffer_interleaved(lame, pcm.data(), count, out.data(), int(out.size()));
    if (written < 0)
      failed = true;
    else
      mp3.append(reinterpret_cast<const char*>(out.data()), written);
    done += count;
  }
  // Audio still buffered in LAME comes out only here; without this call the end would be missing.
  const int flushed = failed ? -1 : lame_encode_flush(lame, out.data(), int(out.size()));
  if (flushed < 0) {
    lame_close(lame);
    return {};
  }
  mp3.append(reinterpret_cast<const char*>(out.data()), flushed);
  if (recipe.xingHeader) {
    unsigned char frame[4096];
    // With the tag switched on, the stream begins with a placeholder frame. Its final contents are
    // known only after the flush and overwrite it in place, so the audio behind does not move.
    // This has to happen before lame_close.
    const size_t size = lame_get_lametag_frame(lame, frame, sizeof frame);
    if (size > 0 && size <= sizeof frame && int(size) <= mp3.size())
      mp3.replace(0, int(size), QByteArray(reinterpret_cast<const char*>(frame), int(size)));
  }
  lame_close(lame);
  return mp3;
}

bool makeMp3(const QString& path, const Mp3Recipe& recipe) {
  const QByteArray mp3 = encodeMp3(recipe);
  if (mp3.isEmpty()) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(mp3) == mp3.size();
}

QByteArray tagBytes(const TagSpec& tag) {
  switch (tag.kind) {
    case TagKind::Id3v1:
      return id3v1Tag(tag);
    case TagKind::Ape:
      return apeTag(tag);
    default:
      return id3v2Tag(tag);
  }
}

bool writeTags(const QString& path, const TagSpec& tag) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QByteArray contents = file.readAll();
  file.close();
  const QByteArray bytes = tagBytes(tag);
  switch (tag.kind) {
    case TagKind::Id3v1:
      contents += bytes;
      break;
    case TagKind::Ape:
      // An ID3v1 tag is found by its place in the last 128 bytes, so the APE tag has to go before
      // it.
      if (contents.size() >= 128 && contents.mid(contents.size() - 128, 3) == "TAG")
        contents.insert(contents.size() - 128, bytes);
      else
        contents += bytes;
      break;
    default:
      contents.prepend(bytes);
  }
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(contents) == contents.size();
}

QByteArray lyrics3Block(const QString& lyrics) {
  const QByteArray text = lyrics.toLatin1();
  QByteArray block = "LYRICSBEGIN";
  block += "IND00003" + QByteArray("110");
  block += "LYR" + QByteArray::number(text.size()).rightJustified(5, '0') + text;
  // The six digits count from LYRICSBEGIN to the end of the last field, without themselves or the
  // end mark. For lyrics "abc" that is 11 + 11 + 11 = 33, written 000033.
  block += QByteArray::number(block.size()).rightJustified(6, '0');
  return block + "LYRICS200";
}

QByteArray vbriFrame(const QByteArray& audio, quint32 frames, quint32 bytes) {
  // MPEG-1 layer III, 128 kbit/s, 44100 Hz: 417 bytes without padding.
  if (audio.size() < 4 || quint8(audio[0]) != 0xff || (quint8(audio[1]) & 0xfe) != 0xfa ||
      (quint8(audio[2]) & 0xfc) != 0x90)
    return {};
  QByteArray frame(417, '\0');
  frame.replace(0, 4, audio.left(4));
  frame[2] = char(quint8(frame[2]) & ~0x02);  // no padding
  QByteArray vbri = "VBRI" + bigEndian(1, 2) + bigEndian(0, 2) + bigEndian(75, 2) + bigEndian(bytes, 4) +
                    bigEndian(frames, 4);
  // 36 is the four header bytes plus 32, the fixed place of a VBRI header whatever the channel
  // mode.
  frame.replace(36, vbri.size(), vbri);
  return frame;
}

// The audio changes with each i and the tag kind after every n songs, so the pattern repeats after
// 5 * n. With n = 3, song 7 is audio[1] in group 2, ID3v2.4, and songs 12 to 14 have no tag. audio
// must not be empty, since its size is the divisor.
QByteArray mixedSongBytes(const std::vector<QByteArray>& audio, int i) {
  const int variants = int(audio.size());
  QByteArray bytes = audio[size_t(i % variants)];
  const int group = (i / variants) % 5;
  if (group == 4) return bytes;
  const TagKind kinds[] = {TagKind::Id3v1, TagKind::Id3v23, TagKind::Id3v24, TagKind::Ape};
  TagSpec tag;
  tag.kind = kinds[group];
  tag.title = QStringLiteral("Song %1").arg(i);
  tag.artist = QStringLiteral("Artist %1").arg(i % 37);
  tag.album = QStringLiteral("Album %1").arg(i % 91);
  tag.track = QString::number(i % 20 + 1);
  const QByteArray tagData = tagBytes(tag);
  return tag.kind == TagKind::Id3v1 || tag.kind == TagKind::Ape ? bytes + tagData : tagData + bytes;
}
