/*
 * Decodes four-byte MPEG audio frame headers and the encoder's summary inside a first frame, by
 * table lookup and integer arithmetic without shared state. A parsed header comes first: its
 * version, layer and channel mode tell where the summary lies and how many bytes of the frame may
 * be used. The same length formula serves single frames and the bounds between which an average
 * frame length is plausible.
 */
#include "import/mpeg_frames.h"

#include <cstring>

namespace {

// kbit/s by [MPEG-1 or not][layer - 1][index]; index 0 (free format) and 15 are invalid.
constexpr int kBitrates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};

constexpr int kSampleRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

quint32 bigEndian32(const unsigned char* bytes) {
  return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

int frameLength(int layer, bool mpeg1, int bitrate, int sampleRate, int padding) {
  if (layer == 1) return (12 * bitrate * 1000 / sampleRate + padding) * 4;
  const int factor = (layer == 3 && !mpeg1) ? 72 : 144;
  return factor * bitrate * 1000 / sampleRate + padding;
}

int samplesPerFrame(int layer, bool mpeg1) {
  if (layer == 1) return 384;
  return (layer == 3 && !mpeg1) ? 576 : 1152;
}

}  // namespace

// Reads b[0] to b[3] unchecked, so the caller must supply four bytes.
std::optional<MpegFrameHeader> parseFrameHeader(const unsigned char* b) {
  if (b[0] != 0xff || (b[1] & 0xe0) != 0xe0) return std::nullopt;
  const int versionBits = (b[1] >> 3) & 3;
  const int layerBits = (b[1] >> 1) & 3;
  const int bitrateIndex = b[2] >> 4;
  const int rateIndex = (b[2] >> 2) & 3;
  // Rejecting the reserved values here keeps the table indices below in range and the bitrate
  // above zero.
  if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 ||
      (b[3] & 3) == 2)
    return std::nullopt;
  MpegFrameHeader header;
  // The version is held as ten times its number: 10, 20 or 25 for MPEG 2.5.
  header.version = versionBits == 3 ? 10 : versionBits == 2 ? 20 : 25;
  header.layer = 4 - layerBits;
  const bool mpeg1 = header.version == 10;
  header.bitrate = kBitrates[mpeg1 ? 0 : 1][header.layer - 1][bitrateIndex];
  header.sampleRate = kSampleRates[mpeg1 ? 0 : header.version == 20 ? 1 : 2][rateIndex];
  header.samplesPerFrame = samplesPerFrame(header.layer, mpeg1);
  header.frameLength = frameLength(header.layer, mpeg1, header.bitrate, header.sampleRate, (b[2] >> 1) & 1);
  header.mono = (b[3] >> 6) == 3;
  return header;
}

std::optional<EncoderHeader> parseEncoderHeader(const MpegFrameHeader& header, const unsigned char* frame,
                                                qint64 available) {
  const qint64 usable = std::min<qint64>(available, header.frameLength);
  const bool mpeg1 = header.version == 10;
  // The summary follows the frame header and the side information, whose size depends on version
  // and channels: offset 36 for MPEG-1 stereo, 21 for MPEG-1 mono or MPEG-2 stereo, 13 for MPEG-2
  // mono.
  const qint64 xing = 4 + (mpeg1 ? (header.mono ? 17 : 32) : (header.mono ? 9 : 17));
  if (header.layer == 3 && xing + 8 <= usable &&
      (std::memcmp(frame + xing, "Xing", 4) == 0 || std::memcmp(frame + xing, "Info", 4) == 0)) {
    EncoderHeader result;
    const quint32 flags = bigEndian32(frame + xing + 4);
    qint64 at = xing + 8;
    if (flags & 1) {
      if (at + 4 > usable) return result;
      result.frames = bigEndian32(frame + at);
      // The byte count follows the frame count only if that is stored; without flag 1 it takes its
      // place directly after the flags.
      at += 4;
    }
    if ((flags & 2) && at + 4 <= usable) result.bytes = bigEndian32(frame + at);
    return result;
  }
  // Unlike Xing, VBRI stands at a fixed offset, whatever the version and channel mode.
  constexpr qint64 vbri = 4 + 32;
  if (vbri + 18 <= usable && std::memcmp(frame + vbri, "VBRI", 4) == 0) {
    EncoderHeader result;
    result.bytes = bigEndian32(frame + vbri + 10);
    result.frames = bigEndian32(frame + vbri + 14);
    return result;
  }
  return std::nullopt;
}

int minimumFrameLength(const MpegFrameHeader& header) {
  const bool mpeg1 = header.version == 10;
  // Index 1 is the lowest valid bitrate and 14 the highest. For MPEG-1 Layer III at 44,100 Hz the
  // two bounds are 104 and, with padding, 1045 bytes.
  return frameLength(header.layer, mpeg1, kBitrates[mpeg1 ? 0 : 1][header.layer - 1][1], header.sampleRate,
                     0);
}

int maximumFrameLength(const MpegFrameHeader& header) {
  const bool mpeg1 = header.version == 10;
  return frameLength(header.layer, mpeg1, kBitrates[mpeg1 ? 0 : 1][header.layer - 1][14], header.sampleRate,
                     1);
}
