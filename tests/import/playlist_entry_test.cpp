#include "import/playlist_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>

#include "import/volumes.h"
#include "support/qstring_printer.h"

namespace {

Volumes twoDrives() {
  Drive d{QLatin1Char('D'), QStringLiteral("/m/d"), QStringLiteral("DATA"), 1, DriveType::Fixed, true};
  Drive e{QLatin1Char('E'), QStringLiteral("/m/e"), QStringLiteral("CD07"), 2, DriveType::CdRom, true};
  return Volumes({d, e});
}

TEST(PlaylistEntryTest, EveryWayOfWritingAnEntry) {
  using Kind = PlaylistEntryPath::Kind;
  struct Case {
    const char* entry;
    Kind kind;
    const char* cataloguePath;
    const char* nativePath;
  };
  const Case cases[] = {
      {"a.mp3", Kind::Found, "E:\\lists\\a.mp3", "/m/e/lists/a.mp3"},
      {"sub\\a.mp3", Kind::Found, "E:\\lists\\sub\\a.mp3", "/m/e/lists/sub/a.mp3"},
      {"sub/a.mp3", Kind::Found, "E:\\lists\\sub\\a.mp3", "/m/e/lists/sub/a.mp3"},
      {"..\\mp3\\a.mp3", Kind::Found, "E:\\mp3\\a.mp3", "/m/e/mp3/a.mp3"},
      {"../mp3/a.mp3", Kind::Found, "E:\\mp3\\a.mp3", "/m/e/mp3/a.mp3"},
      {"\\mp3\\a.mp3", Kind::Found, "E:\\mp3\\a.mp3", "/m/e/mp3/a.mp3"},
      {"D:\\x\\a.mp3", Kind::Found, "D:\\x\\a.mp3", "/m/d/x/a.mp3"},
      {"D:/x/a.mp3", Kind::Found, "D:\\x\\a.mp3", "/m/d/x/a.mp3"},
      {"/m/d/x/a.mp3", Kind::Found, "D:\\x\\a.mp3", "/m/d/x/a.mp3"},
      {"/m/d/x/../y/a.mp3", Kind::Found, "D:\\y\\a.mp3", "/m/d/y/a.mp3"},
      {"file:///m/d/x/a%20b.mp3", Kind::Found, "D:\\x\\a b.mp3", "/m/d/x/a b.mp3"},
      {"Q:\\a.mp3", Kind::Unresolvable, "", ""},
      {"/elsewhere/a.mp3", Kind::Unresolvable, "", ""},
      {"http://host/a.mp3", Kind::Unresolvable, "", ""},
      {"#EXTINF:12,Artist - a.mp3", Kind::Unresolvable, "", ""},
      {"/m/e/we\\ird.mp3", Kind::NotInNotation, "", "/m/e/we\\ird.mp3"},
  };
  const Volumes volumes = twoDrives();
  const PlaylistPlace place{QStringLiteral("/m/e/lists"), QStringLiteral("E:\\lists\\")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const PlaylistEntryPath path = ResolveEntryPaths(volumes, place, QString::fromUtf8(c.entry));
    EXPECT_EQ(path.kind, c.kind);
    EXPECT_EQ(path.cataloguePath, QString::fromUtf8(c.cataloguePath));
    EXPECT_EQ(path.nativePath, QString::fromUtf8(c.nativePath));
  }
}

TEST(PlaylistEntryTest, LinesOfEitherEndingAndEncoding) {
  QTemporaryDir dir;
  const QString crlf = dir.filePath(QStringLiteral("crlf.m3u"));
  const QString legacy = dir.filePath(QStringLiteral("legacy.m3u"));
  QFile file(crlf);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#EXTM3U\r\n\xc4\x8d.mp3\r\n\r\nb.mp3");
  file.close();
  file.setFileName(legacy);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\xe8.mp3\nb.mp3\n");  // "č" in Windows-1250
  file.close();

  QStringList lines;
  ASSERT_TRUE(ReadPlaylistLines(crlf, lines));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("#EXTM3U"), QStringLiteral("č.mp3"), QString(),
                                QStringLiteral("b.mp3")}));
  ASSERT_TRUE(ReadPlaylistLines(legacy, lines));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("č.mp3"), QStringLiteral("b.mp3"), QString()}));
  EXPECT_FALSE(ReadPlaylistLines(dir.filePath(QStringLiteral("missing.m3u")), lines));
  EXPECT_FALSE(ReadPlaylistLines(dir.path(), lines));
}

TEST(PlaylistEntryTest, OnlyRegularFilesAreReadAndToTheirEnd) {
  QTemporaryDir dir;
  QStringList lines;
  // A FIFO: opening it to read would wait for a writer.
  const QString fifo = dir.filePath(QStringLiteral("pipe.m3u"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  EXPECT_FALSE(ReadPlaylistLines(fifo, lines));

  // Past 64 MiB of comment, the last entry still counts.
  const QString big = dir.filePath(QStringLiteral("big.m3u"));
  QFile file(big);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#" + QByteArray(65 << 20, 'x') + "\r\nlast.mp3\r\n");
  file.close();
  ASSERT_TRUE(ReadPlaylistLines(big, lines));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines.at(1), QStringLiteral("last.mp3"));
}

}  // namespace
