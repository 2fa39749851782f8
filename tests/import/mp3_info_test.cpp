/*
 * Checks what GetMP3Info and MeasureStreamLength make of generated MP3 files: tag texts, code
 * pages, track numbers, lengths, damaged input and parallel reading. The tests encode audio from a
 * recipe, put tag bytes or junk around it, write the result to a temporary folder and compare the
 * answer with the tag that went in and with a decode of the bare audio. GetMP3Info answers with a
 * kind (tagged, no tag, unreadable) and fills a struct whose length is in whole seconds, while
 * MeasureStreamLength returns milliseconds. Two tests also look at locateMp3Audio directly, to see
 * where the audio was found to lie.
 */
#include "import/mp3_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <random>

#include "import/mp3_audio.h"
#include "import/tag_code_page.h"
#include "support/mp3_decode.h"
#include "support/mp3_maker.h"
#include "support/qstring_printer.h"

namespace {

class Mp3InfoTest : public ::testing::Test {
 protected:
  // Opening for writing truncates, so a test can reuse one name in a loop and start from fresh
  // content. The QFile closes when it goes out of scope, which flushes the bytes before the caller
  // gets the path to read.
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = m_dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QString mp3(const QString& name, const Mp3Recipe& recipe = Mp3Recipe{2.0}) {
    const QString path = m_dir.filePath(name);
    EXPECT_TRUE(makeMp3(path, recipe));
    return path;
  }

  // Removed with its contents when the fixture is destroyed, so a path must not be used beyond its
  // test.
  QTemporaryDir m_dir;
};

struct TagCase {
  const char* name;
  TagKind kind;
  TagEncoding encoding;
  bool unicode;  // the texts hold characters outside Latin-1
};

TEST_F(Mp3InfoTest, ReadsEveryTagVersionAndEncoding) {
  const TagCase cases[] = {
      {"id3v1", TagKind::Id3v1, TagEncoding::Latin1, false},
      {"id3v22 latin1", TagKind::Id3v22, TagEncoding::Latin1, false},
      {"id3v22 utf16", TagKind::Id3v22, TagEncoding::Utf16, true},
      {"id3v23 latin1", TagKind::Id3v23, TagEncoding::Latin1, false},
      {"id3v23 utf16", TagKind::Id3v23, TagEncoding::Utf16, true},
      {"id3v24 latin1", TagKind::Id3v24, TagEncoding::Latin1, false},
      {"id3v24 utf16", TagKind::Id3v24, TagEncoding::Utf16, true},
      {"id3v24 utf16be", TagKind::Id3v24, TagEncoding::Utf16Be, true},
      {"id3v24 utf8", TagKind::Id3v24, TagEncoding::Utf8, true},
      {"ape", TagKind::Ape, TagEncoding::Utf8, true},
  };
  // Encoded once and written anew for the cases, so a tag from one case cannot linger into the
  // next.
  const QByteArray audio = encodeMp3(Mp3Recipe{2.0});
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.name);
    TagSpec tag;
    tag.kind = c.kind;
    tag.encoding = c.encoding;
    // The é of the plain title still fits Latin-1 but is not ASCII, so the single-byte cases also
    // exercise decoding. The other title needs one of the Unicode encodings.
    tag.title = c.unicode ? QStringLiteral("Žltý kôň ☃") : QStringLiteral("Café Olé");
    tag.artist = QStringLiteral("Artist");
    tag.album = c.unicode ? QStringLiteral("Альбом") : QStringLiteral("Album");
    // The number before the slash is the track, so 7 is expected from each kind of tag, ID3v1
    // included.
    tag.track = QStringLiteral("7/12");
    const QString path = write(QStringLiteral("tagged.mp3"), audio);
    ASSERT_TRUE(writeTags(path, tag));

    TMP3TagInfo info;
    ASSERT_EQ(GetMP3Info(path, info), kMp3Tagged);
    EXPECT_EQ(info.title, tag.title);
    EXPECT_EQ(info.artist, tag.artist);
    EXPECT_EQ(info.album, tag.album);
    EXPECT_EQ(info.track, 7);
    EXPECT_EQ(info.length, 2);
    EXPECT_EQ(info.size, QFileInfo(path).size());
  }
}

TEST_F(Mp3InfoTest, FileWithoutTagGivesOnlyLengthAndSize) {
  // The 3.2 seconds of audio are reported as 3.
  const QString path = mp3(QStringLiteral("plain.mp3"), Mp3Recipe{3.2});
  TMP3TagInfo info;
  ASSERT_EQ(GetMP3Info(path, info), kMp3NoTag);
  EXPECT_EQ(info.length, 3);
  EXPECT_EQ(info.size, QFileInfo(path).size());
  EXPECT_TRUE(info.title.isEmpty());
}

TEST_F(Mp3InfoTest, TrackNumbersAboveAByteStayWhole) {
  const QByteArray audio = encodeMp3(Mp3Recipe{1.0});
  // 255 is the largest number the single track byte of ID3v1 can hold; the text fields of the
  // other kinds can go beyond it. Empty or non-numeric text gives 0, "300/310" gives 300, and a
  // number too large for an int stops at INT_MAX instead of wrapping.
  const struct {
    TagKind kind;
    const char* track;
    int expected;
  } cases[] = {{TagKind::Id3v1, "255", 255},  {TagKind::Id3v24, "255", 255},
               {TagKind::Id3v24, "300", 300}, {TagKind::Id3v23, "300/310", 300},
               {TagKind::Ape, "12", 12},      {TagKind::Id3v24, "", 0},
               {TagKind::Id3v24, "x", 0},     {TagKind::Id3v24, "99999999999", INT_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.track);
    const QString path = write(QStringLiteral("track.mp3"), audio);
    TagSpec tag;
    tag.kind = c.kind;
    tag.title = QStringLiteral("t");
    tag.track = QString::fromLatin1(c.track);
    ASSERT_TRUE(writeTags(path, tag));
    TMP3TagInfo info;
    ASSERT_EQ(GetMP3Info(path, info), kMp3Tagged);
    EXPECT_EQ(info.track, c.expected);
  }
}

TEST_F(Mp3InfoTest, SingleByteTextsFollowTheCodePageSetting) {
  const QByteArray audio = encodeMp3(Mp3Recipe{1.0});
  const struct {
    const char* text;
    const char* writtenIn;
  } tags[] = {{"Žluťoučký kůň", "WINDOWS-1250"},
              {"Kôň bez jazdca", "WINDOWS-1250"},
              {"Crème brûlée à Genève", "ISO-8859-1"},
              {"Señorita Müller", "ISO-8859-1"}};
  // Both kinds store the title as single bytes without naming their real code page, so the reader
  // has to be told it or work it out.
  for (const TagKind kind : {TagKind::Id3v1, TagKind::Id3v23}) {
    for (const auto& t : tags) {
      SCOPED_TRACE(t.text);
      const QString text = QString::fromUtf8(t.text);
      const QString path = write(QStringLiteral("single_byte.mp3"), audio);
      TagSpec tag;
      tag.kind = kind;
      tag.encoding = TagEncoding::Latin1;
      tag.codePage = QString::fromLatin1(t.writtenIn);
      tag.title = text;
      ASSERT_TRUE(writeTags(path, tag));

      TMP3TagInfo info;
      ASSERT_EQ(GetMP3Info(path, info, QStringLiteral("ISO-8859-1")), kMp3Tagged);
      // Reading with the wrong code page must give the bytes one for one as Latin-1, not an error
      // or a guess. The ů of "kůň" is the byte F9 in Windows-1250 and comes back as ù.
      EXPECT_EQ(info.title, QString::fromLatin1(encodeCodePage(text, tag.codePage)));
      ASSERT_EQ(GetMP3Info(path, info, tag.codePage), kMp3Tagged);
      EXPECT_EQ(info.title, text);
      // This reading names no code page and must come before the scope object below, which would
      // otherwise decide it. That object ends with the loop body, so the next text starts without
      // it.
      ASSERT_EQ(GetMP3Info(path, info), kMp3Tagged);
      EXPECT_EQ(info.title, text) << "auto";
      // A scope around the reading gives its code page to a reading that names none.
      const TagTextScope latin1(QStringLiteral("ISO-8859-1"));
      ASSERT_EQ(GetMP3Info(path, info), kMp3Tagged);
      EXPECT_EQ(info.title, QString::fromLatin1(encodeCodePage(text, tag.codePage)));
    }
  }
  // An unknown name is refused, while "auto" counts as a valid setting beside the real code pages.
  EXPECT_FALSE(IsTagCodePage(QStringLiteral("NO-SUCH-CODEPAGE")));
  EXPECT_TRUE(IsTagCodePage(QStringLiteral("auto")));
  EXPECT_TRUE(IsTagCodePage(QStringLiteral("WINDOWS-1250")));
}

TEST_F(Mp3InfoTest, BlanksOfAnId3v1FieldAreKept) {
  const QString path = mp3(QStringLiteral("blanks.mp3"), Mp3Recipe{1.0});
  TagSpec tag;
  tag.kind = TagKind::Id3v1;
  tag.title = QStringLiteral("Name   ");
  // Thirty blanks fill the whole ID3v1 artist field. They must come back as blanks, neither
  // trimmed nor taken for an empty field.
  tag.artist = QString(30, QLatin1Char(' '));
  ASSERT_TRUE(writeTags(path, tag));
  TMP3TagInfo info;
  ASSERT_EQ(GetMP3Info(path, info), kMp3Tagged);
  EXPECT_EQ(info.title, tag.title);
  EXPECT_EQ(info.artist, tag.artist);
}

// Lengths must be the playing time, whatever the headers in front of the audio say.
TEST_F(Mp3InfoTest, LengthIsThePlayingTime) {
  struct Case {
    const char* name;
    Mp3Recipe recipe;
    QByteArray before;  // bytes in front of the audio
    int cutTo = 0;      // keep only this many bytes of audio (a header that lies)
  };
  Mp3Recipe vbrNoXing{6.0};
  vbrNoXing.vbrQuality = 2;
  vbrNoXing.xingHeader = false;
  vbrNoXing.noise = 0.3;
  // The values go by position: seconds, sample rate, channels, bitrate and, in the next recipe,
  // VBR quality.
  Mp3Recipe mpeg25{5.0, 11025, 1, 32};
  Mp3Recipe mpeg2Vbr{5.0, 22050, 2, 64, 4};
  Mp3Recipe longVbr{30.0};
  longVbr.vbrQuality = 4;
  TagSpec bigTag;
  bigTag.title = QStringLiteral("big");
  // The padding puts the first frame some 300000 bytes into the file, so the reader has to skip
  // the tag by its size.
  bigTag.padding = 300000;
  std::mt19937 random(7);
  QByteArray junk(3000, '\0');
  for (char& c : junk) c = char(random() & 0x7f);  // no frame sync can start in it
  const Case cases[] = {
      {"vbr without xing", vbrNoXing, {}},
      {"mpeg-2.5 mono", mpeg25, {}},
      {"mpeg-2 vbr", mpeg2Vbr, {}},
      {"large id3v2 tag", Mp3Recipe{4.0}, tagBytes(bigTag)},
      {"junk before the first frame", Mp3Recipe{4.0}, junk},
      {"xing header of a longer file", longVbr, {}, 60000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray audio = encodeMp3(c.recipe);
    ASSERT_FALSE(audio.isEmpty());
    // Cutting after encoding leaves the header at the front with the frame count of the full 30
    // seconds. The decode below runs on the cut audio, so the expected length is that of the bytes
    // that remain.
    if (c.cutTo) audio.truncate(c.cutTo);
    const double decoded = decodeMp3(audio).seconds();
    const QString path = write(QStringLiteral("length.mp3"), c.before + audio);
    TMP3TagInfo info;
    ASSERT_NE(GetMP3Info(path, info), kMp3Unreadable);
    EXPECT_NEAR(info.length, decoded, 1.0);
    // The result is in milliseconds, hence the division; both ways of getting the length must
    // agree with the decoder.
    EXPECT_NEAR(MeasureStreamLength(path) / 1000.0, decoded, 1.0);
  }
}

TEST_F(Mp3InfoTest, ALyrics3BlockBeforeId3v1IsNoAudio) {
  const QByteArray audio = encodeMp3(Mp3Recipe{2.0});
  ASSERT_FALSE(audio.isEmpty());
  TagSpec tag;
  tag.kind = TagKind::Id3v1;
  tag.title = QStringLiteral("Bicycle");
  tag.artist = QStringLiteral("Queen");
  tag.track = QStringLiteral("4");
  // Lyrics that look like frame headers would be counted as audio if the block were.
  const QString lyrics = QString::fromLatin1(QByteArray("\xff\xfb\x90\x64").repeated(100));
  const QString path =
      write(QStringLiteral("lyrics3_before_id3v1.mp3"), audio + lyrics3Block(lyrics) + tagBytes(tag));

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file is declared first and so destroyed last, which keeps the descriptor open for as long
  // as bytes exists.
  FileBytes bytes(int(file.handle()), file.size());
  // The audio starts at offset 0, so its end must equal its size. A larger value would mean that
  // part of the lyrics block or the tag was taken for audio.
  EXPECT_EQ(locateMp3Audio(bytes).audioEnd, audio.size());

  TMP3TagInfo info;
  ASSERT_EQ(GetMP3Info(path, info), kMp3Tagged);
  EXPECT_EQ(info.title, QStringLiteral("Bicycle"));
  EXPECT_EQ(info.artist, QStringLiteral("Queen"));
  EXPECT_EQ(info.track, 4);
  EXPECT_EQ(info.length, 2);
  // A frame of 1152 samples at 44100 Hz lasts about 26 ms, so 60 ms leaves room for two frames of
  // difference but not for a longer stretch of false ones.
  EXPECT_NEAR(MeasureStreamLength(path), decodeMp3(audio).seconds() * 1000, 60);
}

TEST_F(Mp3InfoTest, AVbriHeaderGivesTheLength) {
  Mp3Recipe recipe{4.0};
  recipe.xingHeader = false;
  const QByteArray audio = encodeMp3(recipe);
  ASSERT_FALSE(audio.isEmpty());
  // The header claims twice the frames the audio holds (of half the size each, still
  // plausible): the length follows it, while counting the frames finds the truth.
  const quint32 size = quint32(audio.size() + 417);
  // A total of 64000 bytes would give 320 frames, and 320 * 1152 / 44100 = 8.36 is reported as 8
  // seconds, although the audio lasts 4.
  const quint32 frames = size / 200;
  const QByteArray header = vbriFrame(audio, frames, size);
  // The size above had to include the header frame before that frame was made. If the frame had
  // another length, the claimed byte count would no longer match the file.
  ASSERT_EQ(header.size(), 417);
  const QString path = write(QStringLiteral("vbri_header.mp3"), header + audio);

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  FileBytes bytes(int(file.handle()), file.size());
  const Mp3Audio located = locateMp3Audio(bytes);
  // The frame that carries the header counts as the first frame, so the audio begins at 0 and not
  // at 417.
  EXPECT_EQ(located.firstFrame, 0);
  ASSERT_TRUE(located.encoder.has_value());
  EXPECT_EQ(located.encoder->frames, frames);
  EXPECT_EQ(located.encoder->bytes, size);

  TMP3TagInfo info;
  ASSERT_EQ(GetMP3Info(path, info), kMp3NoTag);
  // The conversion to int cuts the fraction off, as the reported length does. The cast to qint64
  // keeps the product from wrapping in 32 bits.
  EXPECT_EQ(info.length, int(qint64(frames) * 1152 / 44100));
  EXPECT_NEAR(MeasureStreamLength(path) / 1000.0, 4.0, 0.1);
}

TEST_F(Mp3InfoTest, BadInputIsRefusedQuietly) {
  std::mt19937 random(42);
  QByteArray noise(100000, '\0');
  // Full bytes are used here, unlike the 7-bit junk of the length test, so FF bytes and chance
  // sync patterns do occur and must not pass for audio.
  for (char& c : noise) c = char(random());
  const QByteArray audio = encodeMp3(Mp3Recipe{3.0});
  // The four size bytes carry seven bits each, so the tag claims 268435455 bytes in a file of
  // about 5000. The length 10 is passed explicitly because the literal contains zero bytes, at
  // which a plain C string would end.
  const QByteArray hugeTag = QByteArray("ID3\x03\x00\x00\x7f\x7f\x7f\x7f", 10) + audio.left(5000);
  QDir(m_dir.path()).mkdir(QStringLiteral("folder.mp3"));
  QFile::link(m_dir.filePath(QStringLiteral("missing.mp3")), m_dir.filePath(QStringLiteral("dangling.mp3")));
  const QString fifo = m_dir.filePath(QStringLiteral("fifo.mp3"));
  // A plain open of a FIFO for reading waits for a writer, and none comes here, so a reader that
  // tried it would hang the test.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString cases[] = {
      write(QStringLiteral("empty.mp3"), {}),         write(QStringLiteral("noise.mp3"), noise),
      write(QStringLiteral("huge-tag.mp3"), hugeTag), m_dir.filePath(QStringLiteral("folder.mp3")),
      m_dir.filePath(QStringLiteral("dangling.mp3")), fifo,
      m_dir.filePath(QStringLiteral("absent.mp3"))};
  for (const QString& path : cases) {
    SCOPED_TRACE(qPrintable(path));
    TMP3TagInfo info;
    // A refusal shows as the unreadable answer from one function and as length 0 from the other.
    EXPECT_EQ(GetMP3Info(path, info), kMp3Unreadable);
    EXPECT_EQ(MeasureStreamLength(path), 0);
  }

  // A file that breaks off midway is still readable: it gets the length of the part that is there,
  // measured against a decode of the same bytes.
  const QString truncated = write(QStringLiteral("truncated.mp3"), audio.left(audio.size() / 2 + 77));
  TMP3TagInfo info;
  EXPECT_EQ(GetMP3Info(truncated, info), kMp3NoTag);
  EXPECT_NEAR(info.length, decodeMp3(audio.left(audio.size() / 2 + 77)).seconds(), 1.0);
}

TEST_F(Mp3InfoTest, ThreadsReadTheSameAsOneThread) {
  QStringList paths;
  for (int i = 0; i < 24; ++i) {
    // The files differ in length (1 to 5 seconds), Xing header, CBR or VBR and tag kind, so
    // results mixed up between threads would show. The é in the titles makes the code page
    // detection run in the workers too.
    Mp3Recipe recipe{1.0 + i % 5};
    recipe.xingHeader = i % 2;
    recipe.vbrQuality = i % 3 == 0 ? 5 : -1;
    const QString path = mp3(QStringLiteral("t%1.mp3").arg(i), recipe);
    TagSpec tag;
    tag.kind = i % 2 ? TagKind::Id3v1 : TagKind::Id3v23;
    tag.encoding = TagEncoding::Latin1;
    tag.title = QStringLiteral("Title %1 é").arg(i);
    writeTags(path, tag);
    paths << path;
  }
  // It captures nothing and keeps its result struct local, so parallel calls share no state from
  // the test itself.
  auto describe = [](const QString& path) {
    TMP3TagInfo info;
    const int answer = GetMP3Info(path, info);
    return QStringLiteral("%1 %2 %3 %4").arg(answer).arg(info.length).arg(info.size).arg(info.title);
  };
  QStringList sequential;
  for (const QString& path : paths) sequential << describe(path);
  QThreadPool pool;
  pool.setMaxThreadCount(4);
  // blockingMapped returns its results in the order of the input, so the lists can be compared
  // directly whichever thread finishes first. Repeating the run gives a race more chances to show.
  for (int round = 0; round < 3; ++round)
    EXPECT_EQ(QtConcurrent::blockingMapped<QStringList>(&pool, paths, describe), sequential);
}

}  // namespace

// A file padded with zeros to gigabytes (sparse here, so the test costs no disk) is
// searched no further than junk in front of the audio would be: the length is the
// audio's, and reading it takes as long as for the audio alone. Without the limit the
// decoder would look for a frame in every byte, minutes per gigabyte.
TEST(Mp3Padding, AudioFollowedByGigabytesOfZerosIsReadInBoundedTime) {
  QTemporaryDir dir;
  // The plain variant has no Xing header to take a length from, so both ways to the length are
  // held to the limit.
  for (const bool xing : {true, false}) {
    Mp3Recipe recipe{3.0};
    recipe.xingHeader = xing;
    const QString path = dir.filePath(xing ? QStringLiteral("xing.mp3") : QStringLiteral("plain.mp3"));
    ASSERT_TRUE(makeMp3(path, recipe));
    // 16 << 30 is 17179869184, too large for 32 bits, hence the qint64 before the shift.
    constexpr qint64 kZeros = qint64(16) << 30;
    QFile file(path);
    ASSERT_TRUE(file.resize(file.size() + kZeros));
    TMP3TagInfo info;
    EXPECT_EQ(GetMP3Info(path, info), kMp3NoTag) << xing;
    EXPECT_EQ(info.length, 3) << xing;
    // Integer division accepts 3000 to 3999 ms.
    EXPECT_EQ(MeasureStreamLength(path) / 1000, 3) << xing;
  }
}
