/*
 * Checks how ReadSongInfo turns an MP3 on disk into a TSongInfo: which texts get a fallback, where
 * long ones are cut, and how length and size are found when the tag reader gives none. The fixture
 * makes real MP3 files in a temporary folder and pairs them with a catalogue path on D:. The last
 * test passes its own tag reader and length measurer as functions and counts the measurer's calls
 * in a global.
 */
#include "import/song_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/mp3_maker.h"
#include "support/qstring_printer.h"

namespace {

class SongReaderTest : public ::testing::Test {
 protected:
  // An MP3 file with `tag` (none when null) and the source that imports it from disk D.
  SongSource source(const QString& name, const TagSpec* tag = nullptr, double seconds = 2.0) {
    const QString path = m_dir.filePath(name);
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this method must
    // return one.
    EXPECT_TRUE(makeMp3(path, Mp3Recipe{seconds}));
    if (tag) {
      EXPECT_TRUE(writeTags(path, *tag));
    }
    return SongSource{path, QStringLiteral("D:\\music\\") + name, 0x1234, QStringLiteral("CD07")};
  }

  QTemporaryDir m_dir;
};

TEST_F(SongReaderTest, FileWithoutTagIsNamedByItsFile) {
  const std::optional<TSongInfo> song = ReadSongInfo(source(QStringLiteral("x.mp3")));
  ASSERT_TRUE(song);
  EXPECT_EQ(song->skladba, QStringLiteral("x.mp3"));
  EXPECT_EQ(song->interpret, QStringLiteral("?"));
  EXPECT_EQ(song->album, QStringLiteral("?"));
  EXPECT_EQ(song->track, 0);
  EXPECT_EQ(song->sekundy, 2);
  // The size is in units of 1024 bytes, with the remainder dropped.
  EXPECT_EQ(song->velkost, QFileInfo(m_dir.filePath(QStringLiteral("x.mp3"))).size() / 1024);
  EXPECT_EQ(song->serial, 0x1234);
  EXPECT_EQ(song->disklab, QStringLiteral("CD07"));
  EXPECT_EQ(song->subor, QStringLiteral("D:\\music\\x.mp3"));
}

TEST_F(SongReaderTest, EmptyAndBlankTagTexts) {
  TagSpec tag;
  tag.kind = TagKind::Id3v1;
  // 24 characters, which fit ID3v1's 30-byte field; the 20 trailing blanks must be gone from the
  // result.
  tag.artist = QStringLiteral("Name") + QString(20, QLatin1Char(' '));
  tag.track = QStringLiteral("255");
  std::optional<TSongInfo> song = ReadSongInfo(source(QStringLiteral("song.mp3"), &tag));
  ASSERT_TRUE(song);
  EXPECT_EQ(song->skladba, QStringLiteral("song.mp3"));
  EXPECT_EQ(song->interpret, QStringLiteral("Name"));
  EXPECT_EQ(song->album, QStringLiteral("?"));
  EXPECT_EQ(song->track, 255);

  tag.title = QStringLiteral("Title");
  // A field full of blanks counts as present: it is trimmed to an empty text and does not become
  // "?" as the missing album above does.
  tag.artist = QString(30, QLatin1Char(' '));
  song = ReadSongInfo(source(QStringLiteral("blank.mp3"), &tag));
  ASSERT_TRUE(song);
  EXPECT_EQ(song->skladba, QStringLiteral("Title"));
  EXPECT_EQ(song->interpret, QString());
}

TEST_F(SongReaderTest, LongTextsAndNames) {
  TagSpec tag;
  tag.kind = TagKind::Id3v24;
  tag.encoding = TagEncoding::Utf8;
  // 43 characters; with 31 blanks cut, 12 remain.
  tag.title = QStringLiteral("abc") + QString(40, QLatin1Char(' '));
  // This letter takes two bytes in UTF-8, so 600 bytes cut to 255 letters show that the limit
  // counts characters.
  tag.artist = QString(300, QChar(0x017D));
  tag.track = QStringLiteral("300");
  SongSource file = source(QStringLiteral("long.mp3"), &tag);
  file.disklab = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
  // With "old\.." resolved, 3 + 280 + 9 = 292 characters remain and stay whole: the limit of 255
  // does not apply to paths.
  const QString deep =
      QStringLiteral("D:\\") + QString(280, QLatin1Char('f')) + QStringLiteral("\\old\\..\\long.mp3");
  file.cataloguePath = deep;
  const std::optional<TSongInfo> song = ReadSongInfo(file);
  ASSERT_TRUE(song);
  EXPECT_EQ(song->skladba, QStringLiteral("abc") + QString(9, QLatin1Char(' ')));  // at most 31 blanks go
  EXPECT_EQ(song->interpret, QString(255, QChar(0x017D)));
  EXPECT_EQ(song->track, 300);
  EXPECT_EQ(song->disklab, QStringLiteral("ABCDEFGHIJKLMNO"));
  EXPECT_EQ(song->subor,
            QStringLiteral("D:\\") + QString(280, QLatin1Char('f')) + QStringLiteral("\\long.mp3"));
}

int g_measured = 0;
// Resetting the whole struct leaves length and size at zero, which makes ReadSongInfo look for
// them elsewhere.
int zeroLengthTag(const QString&, TMP3TagInfo& info) {
  info = TMP3TagInfo();
  info.title = QStringLiteral("t");
  return kMp3Tagged;
}
int unreadable(const QString&, TMP3TagInfo&) { return kMp3Unreadable; }
// 7999 milliseconds must give 7 seconds, so the value is cut and not rounded.
qint64 measureSeven(const QString&) {
  ++g_measured;
  return 7999;
}

TEST_F(SongReaderTest, MissingLengthAndSizeComeFromTheFile) {
  // A 4,000,000-byte file whose reader gives length 0 and size 0.
  TagSpec padding;
  padding.title = QStringLiteral("t");
  const QByteArray audio = encodeMp3(Mp3Recipe{3.0});
  // The right side is computed while the tag still has its default padding, so the padding fills
  // exactly what tag and audio leave of 4,000,000 bytes.
  padding.padding = 4000000 - audio.size() - tagBytes(padding).size();
  const QString path = m_dir.filePath(QStringLiteral("big.mp3"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(tagBytes(padding) + audio);
  file.close();
  ASSERT_EQ(QFileInfo(path).size(), 4000000);
  const SongSource big{path, QStringLiteral("D:\\big.mp3"), 1, QStringLiteral("D")};

  std::optional<TSongInfo> song = ReadSongInfo(big, zeroLengthTag);
  ASSERT_TRUE(song);
  EXPECT_EQ(song->sekundy, 3);
  // 4,000,000 / 1024 = 3906.25, cut to 3906.
  EXPECT_EQ(song->velkost, 3906);

  g_measured = 0;
  song = ReadSongInfo(big, zeroLengthTag, measureSeven);
  ASSERT_TRUE(song);
  EXPECT_EQ(song->sekundy, 7);
  EXPECT_EQ(g_measured, 1);
  song = ReadSongInfo(big, GetMP3Info, measureSeven);
  EXPECT_EQ(g_measured, 1);  // a length from the reader is not measured again

  EXPECT_FALSE(ReadSongInfo(big, unreadable));
  // A folder in place of a file gives no song either.
  EXPECT_FALSE(ReadSongInfo(SongSource{m_dir.path(), QStringLiteral("D:\\"), 1, {}}));
}

}  // namespace
