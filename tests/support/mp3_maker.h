#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// MP3 fixtures made at run time: LAME encodes a sine (with optional noise, so that VBR
// frames vary), and the tag writers put ID3v1, ID3v2.2/2.3/2.4 or APEv2 tags around
// the audio byte by byte, so a test controls every byte the reader sees.

struct Mp3Recipe {
  double seconds = 1.0;
  int sampleRate = 44100;  // 32000-48000 MPEG-1, 16000-24000 MPEG-2, 8000-12000 MPEG-2.5
  int channels = 2;
  int bitrate = 128;         // kbit/s for CBR
  int vbrQuality = -1;       // 0 (best) to 9: VBR; -1: CBR at `bitrate`
  bool xingHeader = true;    // the Xing/Info frame in front of the audio
  double frequency = 440.0;  // sine in Hz; 0 for silence
  double noise = 0.0;        // white noise amplitude, 0 to 1
  unsigned seed = 1;         // for the noise
};

// The encoded audio; empty when LAME refuses the parameters.
QByteArray encodeMp3(const Mp3Recipe& recipe);
// Writes encodeMp3(recipe) to `path`; false when encoding or writing fails.
bool makeMp3(const QString& path, const Mp3Recipe& recipe);

enum class TagKind { Id3v1, Id3v22, Id3v23, Id3v24, Ape };

// How ID3v2 stores its texts. Latin1 bytes are made with `codePage`; Utf16 has a
// byte-order mark (little endian); Utf16Be and Utf8 exist in ID3v2.4 only.
enum class TagEncoding { Latin1, Utf16, Utf16Be, Utf8 };

struct TagSpec {
  TagKind kind = TagKind::Id3v24;
  QString title;
  QString artist;
  QString album;
  QString track;  // "7", "7/12"; ID3v1 takes a number from 1 to 255, empty for none
  TagEncoding encoding = TagEncoding::Utf16;
  QString codePage = QStringLiteral("ISO-8859-1");  // iconv name for single-byte texts
  int padding = 0;                                  // ID3v2: zero bytes after the frames (a large tag)
};

// The tag as bytes, to put in front of the audio (ID3v2) or behind it (ID3v1, APEv2).
QByteArray tagBytes(const TagSpec& tag);
// Puts the tag into the file: ID3v2 in front, ID3v1 and APEv2 at the end (APEv2 before
// an ID3v1 tag that is already there). False when the file cannot be rewritten.
bool writeTags(const QString& path, const TagSpec& tag);

// A Lyrics3 v2 block holding `lyrics` (LYRICSBEGIN, an IND and a LYR field, the size,
// LYRICS200), as taggers put it between the audio and an ID3v1 tag.
QByteArray lyrics3Block(const QString& lyrics);

// A silent first frame with a VBRI header (as Fraunhofer's encoder writes it) that
// states `frames` and `bytes`, for the CBR MPEG-1 layer III `audio` it goes in front
// of; empty when `audio` does not start with such a frame.
QByteArray vbriFrame(const QByteArray& audio, quint32 frames, quint32 bytes);

// Text in a single-byte code page named for iconv; characters it lacks become '?'.
QByteArray encodeCodePage(const QString& text, const QString& codePage);

// Song number i of a varied collection: audio[i % n] (n = audio.size()) tagged, by
// group i / n, as ID3v1, ID3v2.3, ID3v2.4, APEv2 or not at all, with title "Song i".
QByteArray mixedSongBytes(const std::vector<QByteArray>& audio, int i);
