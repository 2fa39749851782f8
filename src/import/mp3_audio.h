#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

#include "import/mpeg_frames.h"

// Where the MPEG audio of an open file lies and how long it plays. The file is read
// through its descriptor with pread, so the callers keep one open file for tags and
// audio and several threads may each read their own files.

// The bytes of an open file: its head and tail read once, other places a block at a
// time, so that tags, frame search and frame counting share a few reads. Buffers are
// kept per thread and reused from file to file.
class FileBytes {
 public:
  FileBytes(int fd, qint64 size);
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  int fd() const { return m_fd; }
  qint64 size() const { return m_size; }
  // [pos, pos + n) in memory until the next call, n at most 32 KiB; null past the end.
  const unsigned char* at(qint64 pos, qint64 n);
  // Copies up to n bytes from pos; answers how many (0 at the end, -1 on failure).
  qint64 read(qint64 pos, void* out, qint64 n);

  struct Buffers;

 private:
  bool fill(std::vector<unsigned char>& buffer, qint64& start, qint64& filled, qint64 pos, qint64 length);

  int m_fd;
  qint64 m_size;
  Buffers* m_buffers;
  bool m_ownBuffers = false;
  qint64 m_headFilled = 0;
  qint64 m_tailStart = -1;
  qint64 m_tailFilled = 0;
  qint64 m_blockStart = -1;
  qint64 m_blockFilled = 0;
};

// The audio of a file as a window [start, start + length) that mpg123 reads through
// replaced reader functions, so that junk and tags never reach the decoder.
struct AudioWindow {
  qint64 start = 0;
  qint64 length = 0;
  qint64 pos = 0;

  // How many of `bytes` a read at pos may take; 0 at the window's end.
  qint64 readable(qint64 bytes) const { return qMax<qint64>(0, qMin<qint64>(bytes, length - pos)); }
  // lseek within the window (whence SEEK_SET, SEEK_CUR or SEEK_END); -1, with pos
  // unchanged, for a place outside it.
  qint64 seek(qint64 offset, int whence);
};

struct mpg123_handle_struct;

// The decoder's input: the audio window of an open file, read through `file`.
struct AudioInput {
  FileBytes* file = nullptr;
  AudioWindow window;
};

// Gives mpg123 reader functions that see only input's window, and opens it there; false
// when mpg123 refuses. `input` must stay in place until the handle is closed.
bool openAudioInput(mpg123_handle_struct* handle, AudioInput& input);

struct Mp3Audio {
  qint64 firstFrame = -1;  // offset of the first frame; -1 when the file holds no MPEG audio
  qint64 audioEnd = 0;     // where the tags at the end (ID3v1, APEv2, Lyrics3, ID3v2 footer) begin
  MpegFrameHeader first;
  std::optional<EncoderHeader> encoder;  // Xing/Info or VBRI of the first frame

  bool found() const { return firstFrame >= 0; }
};

// Skips ID3v2 tags and junk in front (junk up to 1 MiB) and takes the first frame that
// the next frame confirms, or a lone frame that fills the audio exactly.
Mp3Audio locateMp3Audio(FileBytes& file);

// Playing time in milliseconds: from the encoder header when its frame and byte counts
// agree with the audio's size, otherwise by counting the frames (libmpg123).
qint64 mp3LengthMs(FileBytes& file, const Mp3Audio& audio);
// Always counts the frames.
qint64 countMp3LengthMs(FileBytes& file, const Mp3Audio& audio);
