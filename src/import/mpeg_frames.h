#pragma once

#include <QtGlobal>
#include <optional>

// MPEG audio frame headers (layers I to III, MPEG-1, 2 and 2.5) and the Xing/Info and
// VBRI headers that encoders put into the first frame.

struct MpegFrameHeader {
  int version = 0;     // 10 MPEG-1, 20 MPEG-2, 25 MPEG-2.5
  int layer = 0;       // 1 to 3
  int bitrate = 0;     // kbit/s
  int sampleRate = 0;  // Hz
  int samplesPerFrame = 0;
  int frameLength = 0;  // bytes, header included
  bool mono = false;

  // Same stream: what stays fixed from frame to frame.
  bool sameStream(const MpegFrameHeader& other) const {
    return version == other.version && layer == other.layer && sampleRate == other.sampleRate;
  }
};

// The header in the four bytes at `bytes`; none for free-format and invalid headers.
std::optional<MpegFrameHeader> parseFrameHeader(const unsigned char* bytes);

// The frame count and the audio size that a Xing/Info or VBRI header states.
struct EncoderHeader {
  quint32 frames = 0;  // 0 when not stated
  quint32 bytes = 0;   // 0 when not stated
};

// The encoder header in the first frame `frame` (of `available` bytes), if any.
std::optional<EncoderHeader> parseEncoderHeader(const MpegFrameHeader& header, const unsigned char* frame,
                                                qint64 available);

// The smallest and largest frame of the stream that `header` belongs to.
int minimumFrameLength(const MpegFrameHeader& header);
int maximumFrameLength(const MpegFrameHeader& header);
