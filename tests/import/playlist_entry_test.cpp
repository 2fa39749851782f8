/*
 * Tests how playlist files are split into lines and how an entry becomes a pair of paths, one in
 * the catalogue's drive-letter notation and one native. ReadPlaylistLines handles line endings,
 * encodings and limits, and ResolveEntryPaths places an entry relative to the playlist's folder or
 * on a known drive. The drives are made up from plain values, so most paths need not exist; the
 * cases that depend on existing files create them in a temporary folder.
 */
#include "import/playlist_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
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
  // Relative entries start from the list's folder, and a leading backslash means the root of the
  // list's drive E. In file URLs %20 is decoded, while # and ? stay part of the name. A path on no
  // known drive, a foreign host or another scheme cannot be resolved. A native name that contains
  // a backslash keeps its native path but has no catalogue path, since the backslash would read as
  // a separator there.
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
      {"file://localhost/m/d/x/a.mp3", Kind::Found, "D:\\x\\a.mp3", "/m/d/x/a.mp3"},
      {"file:/m/d/x/a.mp3", Kind::Found, "D:\\x\\a.mp3", "/m/d/x/a.mp3"},
      {"file:///m/d/x/#1 hit?.mp3", Kind::Found, "D:\\x\\#1 hit?.mp3", "/m/d/x/#1 hit?.mp3"},
      {"file://otherhost/m/d/x/a.mp3", Kind::Unresolvable, "", ""},
      {"Q:\\a.mp3", Kind::Unresolvable, "", ""},
      {"/elsewhere/a.mp3", Kind::Unresolvable, "", ""},
      {"http://host/a.mp3", Kind::Unresolvable, "", ""},
      {"#EXTINF:12,Artist - a.mp3", Kind::Unresolvable, "", ""},
      {"/m/e/we\\ird.mp3", Kind::NotInNotation, "", "/m/e/we\\ird.mp3"},
  };
  const Volumes volumes = twoDrives();
  // The list's folder is given in both notations, and the two must name the same place.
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
  // The UTF-8 name, the empty line and the last line without an ending must each come out as a
  // line of their own, without the carriage returns.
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
  // The same list is passed again and must hold the two new lines alone, not follow on from the
  // earlier four.
  ASSERT_TRUE(ReadPlaylistLines(legacy, lines));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("č.mp3"), QStringLiteral("b.mp3")}));
  EXPECT_FALSE(ReadPlaylistLines(dir.filePath(QStringLiteral("missing.m3u")), lines));
  // A directory is refused just like a missing file.
  EXPECT_FALSE(ReadPlaylistLines(dir.path(), lines));
}

TEST(PlaylistEntryTest, OnlyRegularFilesAreReadAndToTheirEnd) {
  QTemporaryDir dir;
  QStringList lines;
  // A FIFO: opening it to read would wait for a writer.
  const QString fifo = dir.filePath(QStringLiteral("pipe.m3u"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  EXPECT_FALSE(ReadPlaylistLines(fifo, lines));

  // A line as long as the bound still counts; a longer one makes the file no playlist,
  // found without reading on: a 3 GB sparse file is refused after its first line.
  const QString longest = dir.filePath(QStringLiteral("longest.m3u"));
  QFile file(longest);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The # and the x characters make exactly kMaxPlaylistLineBytes; the line ending does not count
  // towards the bound.
  file.write("#" + QByteArray(kMaxPlaylistLineBytes - 1, 'x') + "\r\nlast.mp3");
  file.close();
  ASSERT_TRUE(ReadPlaylistLines(longest, lines));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines.at(1), QStringLiteral("last.mp3"));

  const QString sparse = dir.filePath(QStringLiteral("sparse.m3u"));
  file.setFileName(sparse);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // Resizing fills the file with zeros, so it has no line break and reads as one endless line.
  ASSERT_TRUE(QFile::resize(sparse, qint64(3) << 30));
  QString error;
  EXPECT_FALSE(ReadPlaylistLines(sparse, lines, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("longer than"))) << error.toStdString();
  // A refused file must also clear the lines left from the previous read.
  EXPECT_TRUE(lines.isEmpty());
}

TEST(PlaylistEntryTest, AnEscapedRelativeEntryIsTakenDecodedOnlyWhenThatNamesAFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Disk 2")));
  // The percent sign and digits are literally in the folder's name. Decoding the entry would look
  // for "100%", which does not exist.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("100%25")));
  for (const char* name : {"Disk 2/a.mp3", "100%25/b.mp3"}) {
    QFile song(dir.filePath(QString::fromUtf8(name)));
    // Opening for writing creates the file; it may stay empty because the choice depends on the
    // name existing, not on the content.
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
  }
  Drive e{QLatin1Char('E'), dir.path(), QStringLiteral("CD07"), 2, DriveType::CdRom, true};
  const Volumes volumes({e});
  const PlaylistPlace place{dir.path(), QStringLiteral("E:\\")};
  struct Case {
    const char* entry;
    const char* cataloguePath;
  };
  const Case cases[] = {
      {"Disk%202/a.mp3", "E:\\Disk 2\\a.mp3"},          // only the decoded name exists
      {"Disk%202\\a.mp3", "E:\\Disk 2\\a.mp3"},         // in the catalogue's notation too
      {"100%25/b.mp3", "E:\\100%25\\b.mp3"},            // the name as written exists
      {"Disk%202/none.mp3", "E:\\Disk%202\\none.mp3"},  // neither: as written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // A name that exists as written wins, the decoded form comes second, and with neither on disk
    // the entry stays unchanged.
    EXPECT_EQ(ResolveEntryPaths(volumes, place, QString::fromUtf8(c.entry)).cataloguePath,
              QString::fromUtf8(c.cataloguePath));
  }
}

TEST(PlaylistEntryTest, AnM3u8FileIsUtf8AndOnlyItsFirstLineLosesAByteOrderMark) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("list.m3u8"));
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("\xef\xbb\xbf\xc4\x8d.mp3\n\xff.mp3\n");  // valid UTF-8, then a stray byte
  out.close();
  QStringList lines;
  ASSERT_TRUE(ReadPlaylistLines(file, lines));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines.at(0), QStringLiteral("č.mp3"));
  // The stray byte becomes the replacement character. The .m3u file above, by contrast, has its
  // invalid UTF-8 read as Windows-1250, so the extension decides.
  EXPECT_EQ(lines.at(1), QString(QChar::ReplacementCharacter) + QStringLiteral(".mp3"));
}

}  // namespace
