#pragma once

#include <QtGlobal>
#include <optional>

#include "import/mpeg_frames.h"

// Where the MPEG audio of an open file lies and how long it plays. The file is read
// through its descriptor with pread, so the callers keep one open file for tags and
// audio and several threads may each read their own files.

struct Mp3Audio {
  qint64 firstFrame = -1;  // offset of the first frame; -1 when the file holds no MPEG audio
  qint64 audioEnd = 0;     // where the tags at the end (ID3v1, APEv2, Lyrics3, ID3v2 footer) begin
  MpegFrameHeader first;
  std::optional<EncoderHeader> encoder;  // Xing/Info or VBRI of the first frame

  bool found() const { return firstFrame >= 0; }
};

// Skips ID3v2 tags and junk in front (junk up to 1 MiB) and takes the first frame that
// the next frame confirms, or a lone frame that fills the audio exactly.
Mp3Audio locateMp3Audio(int fd, qint64 fileSize);

// Playing time in milliseconds: from the encoder header when its frame and byte counts
// agree with the audio's size, otherwise by counting the frames (libmpg123).
qint64 mp3LengthMs(int fd, const Mp3Audio& audio);
// Always counts the frames.
qint64 countMp3LengthMs(int fd, const Mp3Audio& audio);
