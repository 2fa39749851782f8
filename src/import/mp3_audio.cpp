/*
 * Finds where the MPEG audio of an open file begins and ends and works out its playing time.
 * Trailing tags are peeled off first to fix the end, then a forward search passes ID3v2 tags and
 * junk until a frame is confirmed. The length comes from the encoder header if its counts are
 * plausible, otherwise from an mpg123 scan that reads through callbacks confined to the audio
 * window. File reads go through FileBytes, whose pointers last only until its next lookup. Its
 * buffers and the scanning handle belong to the thread and are reused from file to file.
 */
#include "import/mp3_audio.h"

#include <mpg123.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr qint64 kJunkLimit = 1 << 20;
constexpr qint64 kHead = 128 * 1024;
constexpr qint64 kTail = 64 * 1024;
constexpr qint64 kBlock = 64 * 1024;

// Repeats pread until n bytes have arrived, as one call may deliver fewer. End of file gives a
// short count; an error gives -1 only if nothing was read before it, otherwise the bytes so far.
qint64 preadAll(int fd, void* out, qint64 n, qint64 pos) {
  qint64 got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, static_cast<char*>(out) + got, size_t(n - got), pos + got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return got > 0 ? got : -1;
    if (r == 0) break;
    got += r;
  }
  return got;
}

// Each byte carries seven bits, so 00 00 02 01 is 2 * 128 + 1 = 257.
quint32 synchsafe(const unsigned char* b) {
  return quint32(b[0]) << 21 | quint32(b[1]) << 14 | quint32(b[2]) << 7 | quint32(b[3]);
}

bool isSynchsafe(const unsigned char* b) { return ((b[0] | b[1] | b[2] | b[3]) & 0x80) == 0; }

// Size of the ID3v2 tag that starts at `b` (10 bytes available), or 0 when none does.
qint64 id3v2Size(const unsigned char* b) {
  if (std::memcmp(b, "ID3", 3) != 0 || b[3] == 0xff || b[4] == 0xff || !isSynchsafe(b + 6)) return 0;
  // The stored size leaves out the 10-byte header and the footer flagged by 0x10: a stored 257
  // gives 267, or 277 with a footer.
  return 10 + qint64(synchsafe(b + 6)) + ((b[5] & 0x10) ? 10 : 0);
}

quint32 littleEndian32(const unsigned char* b) {
  return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// Each round removes one tag from the end, so tags stacked in different orders are all found;
// eight rounds bound the work. With an ID3v1 tag, a file of 5,000,000 bytes shrinks to 4,999,872,
// and the next round looks for another tag just before that point.
qint64 audioEndOf(FileBytes& reader, qint64 size) {
  qint64 end = size;
  for (int round = 0; round < 8; ++round) {
    const unsigned char* b;
    if (end >= 128 && (b = reader.at(end - 128, 3)) && std::memcmp(b, "TAG", 3) == 0) {
      end -= 128;
    } else if (end >= 32 && (b = reader.at(end - 32, 32)) && std::memcmp(b, "APETAGEX", 8) == 0) {
      // The stored size covers the items and the footer but not the optional 32-byte header, which
      // the top flag bit announces: 200 with a header removes 232 bytes. A size below the footer's
      // own 32 bytes, or above what is left, ends the peeling.
      const qint64 tag = qint64(littleEndian32(b + 12)) + ((littleEndian32(b + 20) & 0x80000000u) ? 32 : 0);
      if (tag < 32 || tag > end) break;
      end -= tag;
    } else if (end >= 15 && (b = reader.at(end - 15, 15)) && std::memcmp(b + 6, "LYRICS200", 9) == 0) {
      // The six decimal digits count the bytes before them, so "000100" removes 100 + 15 = 115
      // bytes.
      qint64 tag = 0;
      for (int i = 0; i < 6; ++i) {
        if (b[i] < '0' || b[i] > '9') return end;
        tag = tag * 10 + (b[i] - '0');
      }
      if (tag + 15 > end) break;
      end -= tag + 15;
    } else if (end >= 10 && (b = reader.at(end - 10, 10)) && std::memcmp(b, "3DI", 3) == 0 &&
               isSynchsafe(b + 6)) {
      // The footer's size excludes header and footer, 10 bytes each.
      const qint64 tag = qint64(synchsafe(b + 6)) + 20;
      if (tag > end) break;
      end -= tag;
    } else {
      break;
    }
  }
  return end;
}

// At the window's end this returns 0, which mpg123 takes as end of file. A failed read passes -1
// on and leaves pos where it was.
mpg123_ssize_t readInput(void* handle, void* buffer, size_t bytes) {
  auto* input = static_cast<AudioInput*>(handle);
  AudioWindow& window = input->window;
  const qint64 want = window.readable(qint64(bytes));
  if (want <= 0) return 0;
  const qint64 r = input->file->read(window.start + window.pos, buffer, want);
  if (r > 0) window.pos += r;
  return mpg123_ssize_t(r);
}

off_t seekInput(void* handle, off_t offset, int whence) {
  return off_t(static_cast<AudioInput*>(handle)->window.seek(offset, whence));
}

struct HandleDeleter {
  void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

// A scanning handle per thread: making one costs more than scanning a short file.
mpg123_handle* scanningHandle() {
  static std::once_flag initialised;
  // mpg123_init has to run before the first mpg123_new, whichever thread comes first.
  std::call_once(initialised, [] { mpg123_init(); });
  thread_local std::unique_ptr<mpg123_handle, HandleDeleter> handle;
  if (!handle) {
    int error = MPG123_OK;
    handle.reset(mpg123_new(nullptr, &error));
    if (!handle) return nullptr;
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0);
    // Junk between frames is skipped up to the limit of junk in front; past it the
    // audio has ended (a file padded with zeros to any size must not be searched whole).
    mpg123_param(handle.get(), MPG123_RESYNC_LIMIT, long(kJunkLimit), 0);
  }
  return handle.get();
}

}  // namespace

bool openAudioInput(mpg123_handle* handle, AudioInput& input) {
  // The reader functions must be in place before the open, which starts using them. With no
  // cleanup function, mpg123 leaves input and its file to the caller.
  return mpg123_replace_reader_handle(handle, readInput, seekInput, nullptr) == MPG123_OK &&
         mpg123_open_handle(handle, &input) == MPG123_OK;
}

qint64 AudioWindow::seek(qint64 offset, int whence) {
  qint64 target = offset;
  if (whence == SEEK_CUR)
    target += pos;
  else if (whence == SEEK_END)
    target += length;
  // A target equal to length is valid, as with lseek: SEEK_END with offset 0 reports the window's
  // size.
  if (target < 0 || target > length) return -1;
  pos = target;
  return target;
}

struct FileBytes::Buffers {
  std::vector<unsigned char> head, tail, block;
  bool inUse = false;
};

FileBytes::FileBytes(int fd, qint64 size) : m_fd(fd), m_size(size) {
  thread_local Buffers shared;
  // While another FileBytes is alive on this thread, a new one gets its own buffers; sharing would
  // overwrite bytes that the first still describes with its offsets.
  if (shared.inUse) {
    m_buffers = new Buffers;
    m_ownBuffers = true;
  } else {
    m_buffers = &shared;
  }
  m_buffers->inUse = true;
  m_buffers->head.resize(size_t(kHead));
  m_headFilled = std::max<qint64>(0, preadAll(fd, m_buffers->head.data(), std::min(kHead, size), 0));
}

FileBytes::~FileBytes() {
  if (m_ownBuffers)
    delete m_buffers;
  else
    m_buffers->inUse = false;
}

// start is set even when the read yields nothing. at() therefore sees m_tailStart >= 0 after one
// attempt and does not read the tail again.
bool FileBytes::fill(std::vector<unsigned char>& buffer, qint64& start, qint64& filled, qint64 pos,
                     qint64 length) {
  buffer.resize(size_t(length));
  start = pos;
  filled = std::max<qint64>(0, preadAll(m_fd, buffer.data(), std::min(length, m_size - pos), pos));
  return filled > 0;
}

// Looks in the head, the tail and the current block before it reads. In a file of 1,048,576 bytes,
// the first request past 983,040 that the head does not cover loads the whole tail. A range that
// starts before the tail and runs into it is served from a block instead.
const unsigned char* FileBytes::at(qint64 pos, qint64 n) {
  if (pos < 0 || n > kBlock / 2 || pos + n > m_size) return nullptr;
  if (pos + n <= m_headFilled) return m_buffers->head.data() + pos;
  if (m_tailStart >= 0 && pos >= m_tailStart && pos + n <= m_tailStart + m_tailFilled)
    return m_buffers->tail.data() + (pos - m_tailStart);
  if (m_blockStart >= 0 && pos >= m_blockStart && pos + n <= m_blockStart + m_blockFilled)
    return m_buffers->block.data() + (pos - m_blockStart);
  if (pos >= m_size - kTail && m_tailStart < 0) {
    fill(m_buffers->tail, m_tailStart, m_tailFilled, std::max<qint64>(0, m_size - kTail), kTail);
    if (pos >= m_tailStart && pos + n <= m_tailStart + m_tailFilled)
      return m_buffers->tail.data() + (pos - m_tailStart);
  }
  // The block begins exactly at pos, so a forward walk costs about one read per 64 KiB. Pointers
  // into the old block become invalid here.
  fill(m_buffers->block, m_blockStart, m_blockFilled, pos, kBlock);
  return n <= m_blockFilled ? m_buffers->block.data() : nullptr;
}

qint64 FileBytes::read(qint64 pos, void* out, qint64 n) {
  if (pos < 0) return -1;
  n = std::min(n, m_size - pos);
  if (n <= 0) return 0;
  // Large requests go straight into the caller's memory and leave the cached block in place.
  if (n > kBlock / 2) return preadAll(m_fd, out, n, pos);
  const unsigned char* bytes = at(pos, n);
  if (!bytes) return preadAll(m_fd, out, n, pos);
  std::memcpy(out, bytes, size_t(n));
  return n;
}

Mp3Audio locateMp3Audio(FileBytes& reader) {
  Mp3Audio audio;
  const qint64 fileSize = reader.size();
  audio.audioEnd = audioEndOf(reader, fileSize);
  qint64 pos = 0;
  qint64 searchEnd = kJunkLimit;
  while (pos + 4 <= audio.audioEnd && pos < searchEnd) {
    const unsigned char* b = reader.at(pos, 10);
    if (!b) b = reader.at(pos, 4);
    if (!b) break;
    if (audio.audioEnd - pos >= 10) {
      if (const qint64 tag = id3v2Size(b)) {
        pos += tag;
        // The junk allowance starts afresh behind each tag: after a 3 MiB tag at offset 0 the
        // search runs on to 4 MiB, so a large tag does not use it up.
        searchEnd = pos + kJunkLimit;
        continue;
      }
    }
    const std::optional<MpegFrameHeader> header = parseFrameHeader(b);
    if (header) {
      const qint64 next = pos + header->frameLength;
      // Sync bits also turn up by chance in junk, so one header proves little. A frame of 417
      // bytes at 1000 counts only if the audio ends at 1417 or a matching header stands there.
      bool confirmed = next == audio.audioEnd;
      if (!confirmed && next + 4 <= audio.audioEnd) {
        const unsigned char* n = reader.at(next, 4);
        const std::optional<MpegFrameHeader> following = n ? parseFrameHeader(n) : std::nullopt;
        confirmed = following && following->sameStream(*header);
      }
      if (confirmed) {
        audio.firstFrame = pos;
        audio.first = *header;
        const qint64 available = std::min<qint64>(header->frameLength, audio.audioEnd - pos);
        // The fields parseEncoderHeader reads end within the first 54 bytes, so a capped view of
        // the frame is enough and stays below at()'s limit.
        if (const unsigned char* frame = reader.at(pos, int(std::min<qint64>(available, 4096))))
          audio.encoder = parseEncoderHeader(*header, frame, std::min<qint64>(available, 4096));
        return audio;
      }
    }
    ++pos;
  }
  return audio;
}

qint64 mp3LengthMs(FileBytes& file, const Mp3Audio& audio) {
  if (!audio.found()) return 0;
  if (audio.encoder && audio.encoder->frames > 0 && audio.encoder->bytes > 0) {
    const double size = double(audio.audioEnd - audio.firstFrame);
    const double stated = audio.encoder->bytes;
    const double average = stated / audio.encoder->frames;
    // A header left over from a cut or joined file states a wrong size. For 5,000,000 bytes of
    // audio, 4,898,976 to 5,101,024 is accepted; the fixed 1024 gives short files some room.
    const bool sizeAgrees = stated >= size * 0.98 - 1024 && stated <= size * 1.02 + 1024;
    const bool averagePlausible =
        average >= minimumFrameLength(audio.first) * 0.9 && average <= maximumFrameLength(audio.first) * 1.1;
    if (sizeAgrees && averagePlausible)
      return qint64(audio.encoder->frames) * audio.first.samplesPerFrame * 1000 / audio.first.sampleRate;
  }
  return countMp3LengthMs(file, audio);
}

qint64 countMp3LengthMs(FileBytes& file, const Mp3Audio& audio) {
  if (!audio.found()) return 0;
  mpg123_handle* handle = scanningHandle();
  if (!handle) return 0;
  AudioInput input{&file, {audio.firstFrame, audio.audioEnd - audio.firstFrame}};
  if (!openAudioInput(handle, input)) return 0;
  qint64 ms = 0;
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_scan(handle) == MPG123_OK &&
      mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0) {
    // After the scan this length is counted rather than estimated. It is in samples per channel,
    // so the channel count does not enter the division.
    const off_t samples = mpg123_length(handle);
    if (samples > 0) ms = qint64(samples) * 1000 / rate;
  }
  // The handle outlives this call but input does not, so the handle must be closed before
  // returning.
  mpg123_close(handle);
  return ms;
}
