/*
 * Checks the bytes SavePlaylist() writes and the entries LoadPlaylist() makes of them and of
 * hand-written lists. Entries hold drive-letter paths, while the files on disk hold relative or
 * native ones, so the same Volumes goes into saving and loading to translate between the two. The
 * fixture maps E and F to folders, and each test puts its list somewhere below the folder of E.
 * Beside the round trip, the tests pin down what happens to names a line-based format has trouble
 * with, to unmapped drives and to files that cannot be written or read.
 */
#include "playback/m3u_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/drive_mappings.h"
#include "support/mp3_maker.h"
#include "support/qstring_printer.h"
#include "support/song_files.h"

namespace {

class M3uFileTest : public ::testing::Test {
 protected:
  // Both disks are added before volumes() is asked, so the mapping covers E and F. X and Z appear
  // in entries below but are not added here, which makes them the drives that are not present.
  M3uFileTest() {
    m_e = m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
    m_f = m_drives.addDisk(QLatin1Char('F'), QStringLiteral("DATA"), QStringLiteral("5E6F7A8B"));
    m_volumes = m_drives.volumes();
  }

  QByteArray readAll(const QString& path) {
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function must return bytes. A file that does not open gives an empty array and a recorded
    // failure.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  // Lengths known to the catalogue in these tests.
  static QHash<QString, QString> catalogueLengths(const QStringList& paths) {
    // Only paths ending in a.mp3 get a length. The others stay out of the result, and the read
    // cases expect "0" for them unless the list gives a length itself.
    QHash<QString, QString> known;
    for (const QString& path : paths)
      if (path.endsWith(QLatin1String("a.mp3"))) known.insert(path, QStringLiteral("215"));
    return known;
  }

  DriveMappings m_drives;
  // Native folders standing for the roots of E: and F:, with no slash at the end, so the tests
  // append "/...".
  QString m_e;
  QString m_f;
  Volumes m_volumes;
};

TEST_F(M3uFileTest, WritesNamesBelowItsFolderRelativeAndOthersInFull) {
  // One entry for each way a path can be written, seen from the list's folder E:\Rock. a.mp3 lies
  // beside the list and Old\b.mp3 below it, so both become relative. F:\c.mp3 and E:\d.mp3 lie
  // outside and get full native paths. X: has no mapping, so its path stays as it is. #1.mp3 would
  // read back as a comment line, hence the "./" in front.
  const QList<TPlaylistEntry> entries{
      {QStringLiteral("A - One"), QStringLiteral("E:\\Rock\\a.mp3"), QStringLiteral("60")},
      {QStringLiteral("B - Two"), QStringLiteral("E:\\Rock\\Old\\b.mp3"), QStringLiteral("61")},
      {QStringLiteral("C - Three"), QStringLiteral("F:\\c.mp3"), QStringLiteral("62")},
      {QStringLiteral("D - Four"), QStringLiteral("E:\\d.mp3"), QStringLiteral("63")},
      {QStringLiteral("Gone"), QStringLiteral("X:\\cd\\gone.mp3"), QStringLiteral("64")},
      {QStringLiteral("Hash"), QStringLiteral("E:\\Rock\\#1.mp3"), QStringLiteral("65")},
  };
  const QString file = m_e + QStringLiteral("/Rock/list.m3u");
  // Only the list's folder is created, not the songs: both directions work on the text of the
  // paths.
  QDir().mkpath(m_e + QStringLiteral("/Rock"));
  QString error;
  ASSERT_TRUE(SavePlaylist(entries, file, m_volumes, &error)) << error.toStdString();
  const QByteArray expected =
      "#EXTM3U\r\n#EXTINF:60,A - One\r\na.mp3\r\n#EXTINF:61,B - Two\r\nOld/b.mp3\r\n"
      "#EXTINF:62,C - Three\r\n" +
      m_f.toUtf8() + "/c.mp3\r\n#EXTINF:63,D - Four\r\n" + m_e.toUtf8() +
      "/d.mp3\r\n#EXTINF:64,Gone\r\nX:\\cd\\gone.mp3\r\n#EXTINF:65,Hash\r\n./#1.mp3\r\n";
  EXPECT_EQ(readAll(file), expected);

  // No length lookup is passed. Each entry carries its title and seconds in its #EXTINF line, so
  // the result must equal the input exactly.
  const PlaylistFileRead read = LoadPlaylist(file, m_volumes);
  EXPECT_EQ(read.outcome, PlaylistFileRead::Outcome::Read);
  EXPECT_EQ(read.entries, entries);
}

TEST_F(M3uFileTest, ATitleWithATabAndALineBreakStaysOneEntryOnItsLine) {
  const QString longTitle = QString(300, QLatin1Char('x'));
  const QList<TPlaylistEntry> entries{
      {QStringLiteral("Tab\there\r\nand\nthere\x0b"), QStringLiteral("E:\\a.mp3"), QStringLiteral("5")},
      {longTitle, QStringLiteral("E:\\b.mp3"), QStringLiteral("6")},
  };
  const QString file = m_e + QStringLiteral("/list.m3u8");
  ASSERT_TRUE(SavePlaylist(entries, file, m_volumes, nullptr));
  const PlaylistFileRead read = LoadPlaylist(file, m_volumes);
  ASSERT_EQ(read.entries.size(), 2);
  // Each control character becomes one space: the tab one, CR LF two, the lone LF one, and the
  // vertical tab the last one, which loading keeps. A line break left in the title would make the
  // rest of it look like a path line.
  EXPECT_EQ(read.entries.at(0).Title, QStringLiteral("Tab here  and there "));
  EXPECT_EQ(read.entries.at(0).Path, QStringLiteral("E:\\a.mp3"));
  EXPECT_EQ(read.entries.at(1).Title, longTitle);  // kept whole
}

TEST_F(M3uFileTest, APathWithALineBreakIsLeftOutAndNamedNotWrittenBroken) {
  // A line feed on a mapped drive and a carriage return on an unmapped one; either would split the
  // path over two lines.
  const QList<TPlaylistEntry> entries{
      {QStringLiteral("Feed"), QStringLiteral("E:\\a\nb.mp3"), QStringLiteral("1")},
      {QStringLiteral("Fine"), QStringLiteral("E:\\ok.mp3"), QStringLiteral("2")},
      {QStringLiteral("Return"), QStringLiteral("X:\\cd\\c\rd.mp3"), QStringLiteral("3")},
  };
  const QString file = m_e + QStringLiteral("/list.m3u");
  // Leaving entries out does not make the save fail, so a caller learns of them from
  // PathsPlaylistCannotHold(). It names them as they would have been written: native for E:,
  // unchanged for X:.
  ASSERT_TRUE(SavePlaylist(entries, file, m_volumes, nullptr));
  EXPECT_EQ(readAll(file), QByteArray("#EXTM3U\r\n#EXTINF:2,Fine\r\nok.mp3\r\n"));
  EXPECT_EQ(PathsPlaylistCannotHold(entries, m_volumes),
            (QStringList{m_e + QStringLiteral("/a\nb.mp3"), QStringLiteral("X:\\cd\\c\rd.mp3")}));
}

TEST_F(M3uFileTest, AFailedWriteSaysWhyAndLeavesNothingHalfWritten) {
  const QString file = m_e + QStringLiteral("/taken.m3u");
  QDir().mkpath(file);  // a folder in the file's place
  QString error;
  EXPECT_FALSE(SavePlaylist({{QStringLiteral("A"), QStringLiteral("E:\\a.mp3"), QStringLiteral("1")}}, file,
                            m_volumes, &error));
  EXPECT_FALSE(error.isEmpty());
  // QDir::Hidden makes a leftover temporary file with a leading dot show up too. The folder
  // taken.m3u is not listed, since QDir::Files covers files only.
  EXPECT_EQ(QDir(m_e).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// One list file and what must come out of it. The folder matters because relative lines are
// resolved against the place of the list.
struct ReadCase {
  const char* name;
  QByteArray bytes;
  const char* folder;  // below E's root
  QList<TPlaylistEntry> expected;
};

TEST_F(M3uFileTest, ReadsWhatOtherPlayersWrite) {
  const QByteArray e = m_e.toUtf8();
  const QString a = QStringLiteral("E:\\Rock\\a.mp3");
  // Where a case has no usable #EXTINF data, the title comes from the file name without its ending
  // and the seconds from catalogueLengths(). So -1 turns into 215 for a.mp3, 215.7 is cut to 215,
  // and "#EXTINF:42" keeps its length but takes the title "c". The Windows-1250 bytes are not
  // valid UTF-8, which is what tells the two encodings apart. From E:\Lists, "..\Rock\a.mp3" and
  // "\Rock\a.mp3" both lead to E:\Rock\a.mp3, the second by way of the drive's root.
  const ReadCase cases[] = {
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF#EXTM3U\n#EXTINF:200,\xC5\xBDlt\xC3\xBD k\xC3\xB4\xC5\x88\nRock/a.mp3\n",
       "",
       {{QStringLiteral("Žltý kôň"), a, QStringLiteral("200")}}},
      {"Windows-1250, CR LF",
       "#EXTM3U\r\n#EXTINF:200,\x8Elt\xFD k\xF4\xF2\r\nE:\\Rock\\a.mp3\r\n",
       "",
       {{QStringLiteral("Žltý kôň"), a, QStringLiteral("200")}}},
      {"POSIX paths without #EXTINF",
       "#EXTM3U\n" + e + "/Rock/a.mp3\n" + e + "/Rock/b.mp3\n",
       "",
       {{QStringLiteral("a"), a, QStringLiteral("215")},
        {QStringLiteral("b"), QStringLiteral("E:\\Rock\\b.mp3"), QStringLiteral("0")}}},
      {"parent references with / and \\",
       "#EXTM3U\n../Rock/a.mp3\n..\\Rock\\a.mp3\n\\Rock\\a.mp3\n",
       "Lists",
       {{QStringLiteral("a"), a, QStringLiteral("215")},
        {QStringLiteral("a"), a, QStringLiteral("215")},
        {QStringLiteral("a"), a, QStringLiteral("215")}}},
      {"file URI",
       "#EXTM3U\nfile://" + e + "/Rock/my%20song.mp3\n",
       "",
       {{QStringLiteral("my song"), QStringLiteral("E:\\Rock\\my song.mp3"), QStringLiteral("0")}}},
      {"blank and other # lines between length and path",
       "#EXTM3U\n\n#EXTINF:10,T\n\n#EXTVLCOPT:start-time=3\nRock/a.mp3\n  \n",
       "",
       {{QStringLiteral("T"), a, QStringLiteral("10")}}},
      {"odd lengths",
       "#EXTM3U\n#EXTINF:-1,Stream\nRock/a.mp3\n#EXTINF:215.7,Real\nb.mp3\n#EXTINF:42\nc.mp3\n",
       "",
       {{QStringLiteral("Stream"), a, QStringLiteral("215")},
        {QStringLiteral("Real"), QStringLiteral("E:\\b.mp3"), QStringLiteral("215")},
        {QStringLiteral("c"), QStringLiteral("E:\\c.mp3"), QStringLiteral("42")}}},
      {"a drive that is not here",
       "#EXTM3U\n#EXTINF:5,Old\nZ:\\cd\\old.mp3\n",
       "",
       {{QStringLiteral("Old"), QStringLiteral("Z:\\cd\\old.mp3"), QStringLiteral("5")}}},
      {"the header alone", "#EXTM3U\r\n", "", {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = m_e + QLatin1Char('/') + QLatin1String(c.folder);
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/case.m3u");
    ASSERT_TRUE(writeBytes(file, c.bytes));
    const PlaylistFileRead read = LoadPlaylist(file, m_volumes, &M3uFileTest::catalogueLengths);
    EXPECT_EQ(read.outcome, PlaylistFileRead::Outcome::Read);
    // Must be fatal, as the loop below indexes both lists by the same i.
    ASSERT_EQ(read.entries.size(), c.expected.size());
    for (qsizetype i = 0; i < read.entries.size(); ++i) {
      EXPECT_EQ(read.entries.at(i).Title, c.expected.at(i).Title);
      EXPECT_EQ(read.entries.at(i).Path, c.expected.at(i).Path);
      EXPECT_EQ(read.entries.at(i).Seconds, c.expected.at(i).Seconds);
    }
  }
}

TEST_F(M3uFileTest, OtherPlayersListsWithoutTheHeaderAreReadWhole) {
  // As mpd, beets and cmus write them: paths only, no "#EXTM3U"; a late "#EXTM3U" is a comment.
  const QString file = m_e + QStringLiteral("/plain.m3u");
  ASSERT_TRUE(writeBytes(file, "a.mp3\n#EXTM3U\n\nsub/b.mp3\n"));
  const PlaylistFileRead read = LoadPlaylist(file, m_volumes);
  EXPECT_EQ(read.outcome, PlaylistFileRead::Outcome::Read);
  ASSERT_EQ(read.entries.size(), 2);
  EXPECT_EQ(read.entries.at(0).Path, QStringLiteral("E:\\a.mp3"));
  EXPECT_EQ(read.entries.at(1).Path, QStringLiteral("E:\\sub\\b.mp3"));

  // A missing file is Unreadable with a reason, unlike a list with only its header, which is Read
  // with no entries.
  const PlaylistFileRead missing = LoadPlaylist(m_e + QStringLiteral("/none.m3u"), m_volumes);
  EXPECT_EQ(missing.outcome, PlaylistFileRead::Outcome::Unreadable);
  EXPECT_FALSE(missing.error.isEmpty());
}

}  // namespace
