/*
 * Builds a catalogue record from one source. The folded catalogue path gives the stored path and
 * the fallback title, while the native path is what gets read and measured. The tag reader's
 * answer decides between tag texts and placeholders; a zero length or size then gets a second look
 * at the file.
 */
#include "import/song_reader.h"

#include <QFileInfo>

#include "import/playlist_paths.h"
#include "import/tag_code_page.h"

namespace {

constexpr int kTextLength = 255;
constexpr int kDiskNameLength = 15;
// A text ending in 40 blanks keeps 9 of them.
constexpr int kMaxTrailingBlanks = 31;

// The first `length` characters, without leaving half of a surrogate pair at the end.
QString firstCharacters(const QString& text, int length) {
  if (text.size() <= length) return text;
  QString cut = text.left(length);
  if (cut.at(length - 1).isHighSurrogate()) cut.chop(1);
  return cut;
}

QString withoutTrailingBlanks(QString text) {
  int removed = 0;
  while (removed < kMaxTrailingBlanks && text.endsWith(QLatin1Char(' '))) {
    text.chop(1);
    ++removed;
  }
  return text;
}

QString fileNameOf(const QString& cataloguePath) {
  return cataloguePath.mid(cataloguePath.lastIndexOf(QLatin1Char('\\')) + 1);
}

}  // namespace

std::optional<TSongInfo> ReadSongInfo(const SongSource& source, Mp3InfoReader readInfo,
                                      StreamLengthMeter measure) {
  TSongInfo song;
  song.subor = CollapseParentRefs(source.cataloguePath);
  song.serial = source.serial;
  song.disklab = firstCharacters(source.disklab, kDiskNameLength);
  song.track = 0;

  TMP3TagInfo info;
  // The lambda ends the code page scope as soon as the tag is read, before anything else runs on
  // this thread.
  const int answer = [&] {
    const TagTextScope codePage(source.tagCodePage);
    return readInfo(source.nativePath, info);
  }();
  if (answer == kMp3Unreadable) return std::nullopt;
  song.sekundy = info.length;
  song.velkost = qint32(info.size / 1024);

  const QString fileName = fileNameOf(song.subor);
  if (answer == kMp3Tagged) {
    song.skladba = firstCharacters(info.title, kTextLength);
    song.interpret = firstCharacters(info.artist, kTextLength);
    song.album = firstCharacters(info.album, kTextLength);
    song.track = info.track;
    // Blanks go after the cut to 255 characters, since the cut itself can leave some at the end.
    song.skladba = song.skladba.isEmpty() ? fileName : withoutTrailingBlanks(song.skladba);
    song.interpret = song.interpret.isEmpty() ? QStringLiteral("?") : withoutTrailingBlanks(song.interpret);
    song.album = song.album.isEmpty() ? QStringLiteral("?") : withoutTrailingBlanks(song.album);
  } else {
    song.skladba = fileName;
    song.interpret = QStringLiteral("?");
    song.album = QStringLiteral("?");
  }

  if (song.sekundy == 0) song.sekundy = qint32(measure(source.nativePath) / 1000);
  // A size of 1000 bytes also gets here, as 1000 / 1024 is 0.
  if (song.velkost == 0) {
    const QFileInfo file(source.nativePath);
    if (file.isFile()) song.velkost = qint32(file.size() / 1024);
  }
  return song;
}
