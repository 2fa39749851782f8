/*
 * Fills a tag record for one MP3 file. The file is opened once; the audio is located and timed,
 * then TagLib parses the tags through a stream over the same FileBytes, so both use the same
 * cached reads. Single-byte texts pass through handlers installed process-wide before the first
 * parse, and a second parse follows if the text scope asks for Windows-1250. Title, artist, album
 * and track are then chosen one by one from the tags found, and the return code says how much of
 * the record counts. Measuring the stream alone skips the tags and counts frames.
 */
#include "import/mp3_info.h"

#include <apeitem.h>
#include <apetag.h>
#include <fcntl.h>
#include <id3v1tag.h>
#include <id3v2framefactory.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <sys/stat.h>
#include <textidentificationframe.h>
#include <tiostream.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <climits>
#include <memory>
#include <mutex>

#include "import/mp3_audio.h"
#include "import/tag_code_page.h"

namespace {

// The text crosses between TagLib and Qt as UTF-8 in both directions, so no character is lost to a
// narrower encoding.
QString fromTagLib(const TagLib::String& text) { return QString::fromStdString(text.to8Bit(true)); }

TagLib::String toTagLib(const QString& text) {
  return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

// "Abc" padded with zero bytes gives "Abc"; a field filled to its last byte has no zero and is
// taken whole.
QByteArray untilZero(const TagLib::ByteVector& data) {
  const QByteArray bytes(data.data(), int(data.size()));
  const int zero = bytes.indexOf('\0');
  return zero < 0 ? bytes : bytes.left(zero);
}

// ID3v1 fields: the bytes up to the first zero byte in the tag code page, blanks kept
// (TagLib's own handler would strip them, and a field of blanks must stay a field).
class Id3v1CodePageHandler : public TagLib::ID3v1::StringHandler {
 public:
  TagLib::String parse(const TagLib::ByteVector& data) const override {
    return toTagLib(decodeTagText(untilZero(data)));
  }
};

class Id3v2CodePageHandler : public TagLib::ID3v2::Latin1StringHandler {
 public:
  TagLib::String parse(const TagLib::ByteVector& data) const override {
    return toTagLib(decodeTagText(untilZero(data)));
  }
};

// TagLib keeps these handlers process-wide: install them once, before the first file.
void installStringHandlers() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    // TagLib stores bare pointers to the handlers, so the objects are static and outlive this
    // call.
    static Id3v1CodePageHandler id3v1;
    static Id3v2CodePageHandler id3v2;
    TagLib::ID3v1::Tag::setStringHandler(&id3v1);
    TagLib::ID3v2::Tag::setLatin1StringHandler(&id3v2);
  });
}

// An already open file as a read-only TagLib stream, sharing the reads of the audio search.
class DescriptorStream : public TagLib::IOStream {
 public:
  DescriptorStream(FileBytes& file, QByteArray name) : m_file(file), m_name(std::move(name)) {}

  TagLib::FileName name() const override { return m_name.constData(); }
  TagLib::ByteVector readBlock(unsigned long length) override {
    // The length is cut to what the file still holds before memory is reserved, so a tag that
    // claims a huge size cannot ask for more than the file. A failed read looks like the end of
    // the file: an empty block.
    const qint64 want = std::min<qint64>(qint64(length), std::max<qint64>(0, m_file.size() - m_pos));
    if (want <= 0) return TagLib::ByteVector();
    TagLib::ByteVector data(static_cast<unsigned int>(want), '\0');
    const qint64 got = std::max<qint64>(0, m_file.read(m_pos, data.data(), want));
    data.resize(static_cast<unsigned int>(got));
    m_pos += got;
    return data;
  }
  void writeBlock(const TagLib::ByteVector&) override {}
  void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
  void removeBlock(unsigned long, unsigned long) override {}
  bool readOnly() const override { return true; }
  bool isOpen() const override { return true; }
  // A negative target becomes 0, while one past the end is kept and makes readBlock return
  // nothing. seek(-128, End) in a file of 1000 bytes goes to 872.
  void seek(long offset, Position p) override {
    qint64 target = offset;
    if (p == Current)
      target += m_pos;
    else if (p == End)
      target += m_file.size();
    m_pos = std::max<qint64>(0, target);
  }
  long tell() const override { return long(m_pos); }
  long length() override { return long(m_file.size()); }
  void truncate(long) override {}

 private:
  // Not owned: the FileBytes must outlive the stream.
  FileBytes& m_file;
  qint64 m_pos = 0;
  QByteArray m_name;
};

class OpenFile {
 public:
  explicit OpenFile(const QString& path) {
    // O_NONBLOCK: a FIFO named x.mp3 must not hang the reader.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    // A directory, FIFO or device may open but is no regular file. Its size becomes -1, which
    // makes ok() false, and the destructor still closes the descriptor.
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode))
      m_size = st.st_size;
    else
      m_size = -1;
  }
  ~OpenFile() {
    if (m_fd >= 0) ::close(m_fd);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool ok() const { return m_fd >= 0 && m_size >= 0; }
  int fd() const { return m_fd; }
  qint64 size() const { return m_size; }

 private:
  int m_fd = -1;
  qint64 m_size = -1;
};

QString id3v2Text(TagLib::ID3v2::Tag* tag, const char* id) {
  if (!tag) return {};
  // Several values, in one frame or in repeated frames, are joined with "/".
  TagLib::StringList values;
  // An id the tag lacks yields an empty list, hence an empty text, which sends the caller on to
  // the next tag.
  for (TagLib::ID3v2::Frame* frame : tag->frameListMap()[id]) {
    if (auto* text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frame))
      values.append(text->fieldList());
    else
      values.append(frame->toString());
  }
  return fromTagLib(values.toString("/"));
}

QString apeText(TagLib::APE::Tag* tag, const char* key) {
  if (!tag) return {};
  // TagLib keeps APE keys in upper case, so key must be given that way. Items of other types, such
  // as binary ones, count as absent.
  const TagLib::APE::ItemListMap& items = tag->itemListMap();
  const auto found = items.find(key);
  if (found == items.end() || found->second.type() != TagLib::APE::Item::Text) return {};
  return fromTagLib(found->second.values().toString("/"));
}

// The leading number of a track text ("7/12" gives 7); 0 when there is none.
qint32 trackNumber(const QString& text) {
  qint64 number = 0;
  bool digits = false;
  for (const QChar c : text.trimmed()) {
    // isDigit also accepts the digits of other scripts; the second test stops at them, because
    // subtracting '0' would give a wrong value.
    if (!c.isDigit() || c.unicode() > '9') break;
    digits = true;
    // Capping at every step keeps the 64-bit product small however many digits follow.
    number = std::min<qint64>(number * 10 + (c.unicode() - '0'), INT_MAX);
  }
  return digits ? qint32(number) : 0;
}

}  // namespace

int GetMP3Info(const QString& nativePath, TMP3TagInfo& info) {
  // The record is cleared first, so a failure never leaves values of an earlier file in it.
  info = TMP3TagInfo();
  installStringHandlers();
  const OpenFile file(nativePath);
  if (!file.ok()) return kMp3Unreadable;
  FileBytes bytes(file.fd(), file.size());
  const Mp3Audio audio = locateMp3Audio(bytes);
  if (!audio.found()) return kMp3Unreadable;
  info.size = file.size();
  // Whole seconds, rounded down: 261,224 ms gives 261.
  info.length = qint32(std::min<qint64>(mp3LengthMs(bytes, audio) / 1000, INT_MAX));

  DescriptorStream stream(bytes, QFile::encodeName(nativePath));
  TagTextScope codePage;
  // The last argument turns off TagLib's own audio analysis, as the length is already known. tags
  // is declared after stream and bytes and so is destroyed before them, which it needs because it
  // reads through both.
  auto tags = std::make_unique<TagLib::MPEG::File>(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
  // Texts are decoded while TagLib parses, so a change of code page takes effect only by parsing
  // again from the start of the stream.
  if (codePage.wantsWindows1250()) {
    codePage.useWindows1250();
    stream.seek(0, TagLib::IOStream::Beginning);
    tags = std::make_unique<TagLib::MPEG::File>(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
  }
  TagLib::MPEG::File& mpeg = *tags;
  if (!mpeg.isValid()) return kMp3NoTag;
  // TagLib can hand out an empty tag object for a tag the file lacks, so these tests decide, not
  // the pointers.
  const bool hasId3v2 = mpeg.hasID3v2Tag();
  const bool hasApe = mpeg.hasAPETag();
  const bool hasId3v1 = mpeg.hasID3v1Tag();
  if (!hasId3v2 && !hasApe && !hasId3v1) return kMp3NoTag;

  TagLib::ID3v2::Tag* id3v2 = hasId3v2 ? mpeg.ID3v2Tag() : nullptr;
  TagLib::APE::Tag* ape = hasApe ? mpeg.APETag() : nullptr;
  TagLib::ID3v1::Tag* id3v1 = hasId3v1 ? mpeg.ID3v1Tag() : nullptr;
  struct Field {
    QString& target;
    const char* id3v2Id;
    const char* apeKey;
    // A pointer to the ID3v1 getter lets one loop treat the three fields alike.
    TagLib::String (TagLib::ID3v1::Tag::*id3v1Field)() const;
  };
  const Field fields[] = {{info.title, "TIT2", "TITLE", &TagLib::ID3v1::Tag::title},
                          {info.artist, "TPE1", "ARTIST", &TagLib::ID3v1::Tag::artist},
                          {info.album, "TALB", "ALBUM", &TagLib::ID3v1::Tag::album}};
  for (const Field& field : fields) {
    field.target = id3v2Text(id3v2, field.id3v2Id);
    // The fallback works per field: a file whose ID3v2 tag has a title but no artist can take the
    // artist from APE or ID3v1.
    if (field.target.isEmpty()) field.target = apeText(ape, field.apeKey);
    if (field.target.isEmpty() && id3v1) field.target = fromTagLib((id3v1->*field.id3v1Field)());
  }
  info.track = trackNumber(id3v2Text(id3v2, "TRCK"));
  // 0 stands for "none", so a track text such as "A1" or "0" also moves on to the next tag.
  if (info.track == 0) info.track = trackNumber(apeText(ape, "TRACK"));
  if (info.track == 0 && id3v1) info.track = qint32(id3v1->track());
  return kMp3Tagged;
}

int GetMP3Info(const QString& nativePath, TMP3TagInfo& info, const QString& tagCodePage) {
  // The scope is a named object so that it lasts until the inner call has returned.
  const TagTextScope codePage(tagCodePage);
  return GetMP3Info(nativePath, info);
}

qint64 MeasureStreamLength(const QString& nativePath) {
  const OpenFile file(nativePath);
  if (!file.ok()) return 0;
  FileBytes bytes(file.fd(), file.size());
  // No check for found() is needed here: the count returns 0 when no frame was located.
  return countMp3LengthMs(bytes, locateMp3Audio(bytes));
}
