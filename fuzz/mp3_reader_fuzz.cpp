// Feeds arbitrary bytes to the MP3 reader as a file: tags, frame search, length.
#include <unistd.h>

#include <QFile>
#include <cstdint>
#include <cstdlib>

#include "import/mp3_info.h"
#include "import/song_reader.h"

namespace {

// One file per process, overwritten by each input. mkstemp creates it and writes its unique name
// into the X's; the descriptor isn't needed.
const QString& scratchFile() {
  static const QString path = [] {
    char name[] = "/tmp/fuzz_mp3_reader_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) ::close(fd);
    return QFile::decodeName(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString& path = scratchFile();
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  TMP3TagInfo info;
  const int answer = GetMP3Info(path, info);
  // Only a readable answer has its fields checked: the size must be the input's own.
  if (answer != kMp3Unreadable && (info.size != qint64(size) || info.length < 0 || info.track < 0))
    std::abort();
  // Both readers must agree: a song comes back exactly when GetMP3Info could read the file.
  const std::optional<TSongInfo> song = ReadSongInfo(SongSource{path, QStringLiteral("D:\\fuzz.mp3"), 1, {}});
  if (song.has_value() != (answer != kMp3Unreadable)) std::abort();
  return 0;
}
