/*
 * Runs the MP3 reader over a folder of sample files and compares its answers, lengths and tags
 * with references. The first test takes its files and expected tags from a table in that folder
 * and measures each length by counting frames. The second has its own short list of awkward files
 * with upper limits for the length.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTextStream>

#include "import/mp3_info.h"
#include "import/song_reader.h"
#include "support/qstring_printer.h"

namespace {

const QString kCorpus = QStringLiteral(SONARCH_CORPUS);

// An empty text or a track of 0 means that nothing is expected, and the field is then not
// compared.
struct Expected {
  bool readable = false;
  QString title, artist, album;
  int track = 0;
};

QMap<QString, Expected> expectedByMutagen() {
  // Stays empty when the table cannot be opened; the test asserts that it is not, so it cannot
  // pass without checking a file.
  QMap<QString, Expected> rows;
  QFile file(kCorpus + QStringLiteral("/expected-mutagen.tsv"));
  if (!file.open(QIODevice::ReadOnly)) return rows;
  QTextStream in(&file);
  // The first line holds the column titles.
  in.readLine();
  while (!in.atEnd()) {
    const QStringList f = in.readLine().split(QLatin1Char('\t'));
    // Shorter lines, such as a blank one, are passed over, since the fields up to f[5] are read
    // below.
    if (f.size() < 6) continue;
    rows[f[0]] = Expected{f[1] == QLatin1String("1"), f[2], f[3], f[4], f[5].toInt()};
  }
  return rows;
}

class CorpusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp() also keeps the test body from running, so a machine without the samples
    // reports no failures.
    if (!QDir(kCorpus).exists()) GTEST_SKIP() << "no corpus at " << qPrintable(kCorpus);
  }
};

TEST_F(CorpusTest, EveryFileIsReadSensibly) {
  const QMap<QString, Expected> expected = expectedByMutagen();
  ASSERT_FALSE(expected.isEmpty());
  for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
    SCOPED_TRACE(qPrintable(it.key()));
    const QString path = kCorpus + QLatin1Char('/') + it.key();
    TMP3TagInfo info;
    const int answer = GetMP3Info(path, info);
    // Counting the frames is the reference; headers of cut files claim far more.
    const qint64 counted = MeasureStreamLength(path);
    // The count is in milliseconds and the tag length in seconds. With 2600 ms counted, lengths
    // from 1.6 to 3.6 pass, which leaves room for rounding to whole seconds.
    EXPECT_NEAR(info.length, counted / 1000.0, 1.0);
    const std::optional<TSongInfo> song =
        ReadSongInfo(SongSource{path, QStringLiteral("D:\\") + it.key(), 1, QStringLiteral("CORPUS")});
    // A file without a tag must still give a song; only an unreadable one gives none.
    EXPECT_EQ(song.has_value(), answer != kMp3Unreadable);
    // TagLib stops at the empty TENC frame in front of this tag's texts.
    if (answer != kMp3Tagged || it.key() == QLatin1String("mutagen/bad-POPM-frame.mp3")) continue;
    const Expected& e = it.value();
    if (!e.title.isEmpty()) {
      EXPECT_EQ(info.title, e.title);
    }
    if (!e.artist.isEmpty()) {
      EXPECT_EQ(info.artist, e.artist);
    }
    if (!e.album.isEmpty()) {
      EXPECT_EQ(info.album, e.album);
    }
    if (e.track) {
      EXPECT_EQ(info.track, e.track);
    }
  }
}

TEST_F(CorpusTest, OddFiles) {
  // maxLength is an upper limit in seconds, not the exact length, and an empty title is not
  // compared.
  const struct {
    const char* file;
    int answer;
    int maxLength;
    const char* title;
  } cases[] = {
      {"taglib/lame_cbr.mp3", kMp3Tagged, 1, ""},  // headers claim 1887 s
      {"taglib/lame_vbr.mp3", kMp3Tagged, 1, ""},
      {"taglib/garbage.mp3", kMp3Tagged, 1, "Title A"},
      {"taglib/mpeg2.mp3", kMp3NoTag, 6, ""},  // the Xing header claims 5387 s
      {"mutagen/vbri.mp3", kMp3Tagged, 1, "I Can Walk On Water I Can Fly"},
      {"taglib/ape.mp3", kMp3Tagged, 3, "Title"},
      {"mutagen/emptyfile.mp3", kMp3Unreadable, 0, ""},
      {"taglib/excessive_alloc.mp3", kMp3Unreadable, 0, ""},
      {"taglib/unsynch24.id3", kMp3Unreadable, 0, ""},
      {"mutagen/issue_21.id3", kMp3Tagged, 1, "Punk To Funk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TMP3TagInfo info;
    EXPECT_EQ(GetMP3Info(kCorpus + QLatin1Char('/') + QLatin1String(c.file), info), c.answer);
    // Catches a length taken from a false header: 1887 s would be far above the limit of 1.
    EXPECT_LE(info.length, c.maxLength);
    if (*c.title) {
      EXPECT_EQ(info.title, QString::fromUtf8(c.title));
    }
  }
}

}  // namespace
