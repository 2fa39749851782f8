/*
 * Checks how songs read from the database become playlist entries: the path each one gets, whether
 * it is left out, and the order of the list. The fixture adds three songs, and rules() supplies
 * the drive letters and a set of paths that answers whether a file exists. Reads by node take
 * their order from the caller's SQL clause, reads by mark from the list of ids.
 */
#include "playback/playlist_songs.h"

#include <gtest/gtest.h>

#include <QSet>

#include "browse/browse_fixture.h"
#include "core/long_command.h"
#include "support/qstring_printer.h"

namespace {

PlaylistSongRules rules(bool onlyExisting, QChar cd, QSet<QString> files) {
  PlaylistSongRules r;
  r.onlyExistFiles = onlyExisting;
  // "77=G" sends songs added with 77 to drive G:, and cd is the letter used when no file is found
  // there. The lambda holds its own copy of files, so the rules stay valid after this function
  // returns.
  r.drives = {cd, {QStringLiteral("77=G")}, [files](const QString& path) { return files.contains(path); }};
  return r;
}

QStringList paths(const PlaylistSongs& songs) {
  QStringList list;
  for (const TPlaylistEntry& entry : songs.entries) list << entry.Path;
  return list;
}

class PlaylistSongsTest : public ::testing::Test {
 protected:
  PlaylistSongsTest() {
    a = db.add("Queen", "Bohemian", "Opera", "CD07", 77, "D:\\q\\a.mp3", 355);
    b = db.add("Queen", "Missing", "Opera", "CD07", 77, "D:\\q\\b.mp3", 100);
    c = db.add("Abba", "Waterloo", "Gold", "CD08", 88, "D:\\w\\c.mp3", 170);
  }
  BrowseFixture db;
  int a = 0;
  int b = 0;
  int c = 0;
};

TEST_F(PlaylistSongsTest, AMissingFileIsSkippedOrTakesTheCdDriveLetter) {
  const QSet<QString> present{"G:\\q\\a.mp3", "E:\\w\\c.mp3"};
  const PlaylistSongs only =
      ReadNodeSongs(*db.table, BrowseFixture::node(), {}, QStringLiteral(" order by skladba_id"),
                    rules(true, QLatin1Char('E'), present));
  EXPECT_EQ(paths(only), (QStringList{"G:\\q\\a.mp3", "E:\\w\\c.mp3"}));
  EXPECT_EQ(only.skipped, 1);
  ASSERT_EQ(only.entries.size(), 2);
  EXPECT_EQ(only.entries.at(0).Title, QStringLiteral("Queen - Bohemian"));
  EXPECT_EQ(only.entries.at(0).Seconds, QStringLiteral("355"));

  const PlaylistSongs all =
      ReadNodeSongs(*db.table, BrowseFixture::node(), {}, QStringLiteral(" order by skladba_id"),
                    rules(false, QLatin1Char('E'), present));
  // No file of b is present, so it takes E: and not the G: of its number 77, while a keeps G:
  // because its file is there.
  EXPECT_EQ(paths(all), (QStringList{"G:\\q\\a.mp3", "E:\\q\\b.mp3", "E:\\w\\c.mp3"}));
  EXPECT_EQ(all.skipped, 0);
}

TEST_F(PlaylistSongsTest, ANodeGivesItsSongsInTheGridsOrder) {
  const PlaylistSongs queen =
      ReadNodeSongs(*db.table, BrowseFixture::node({{'I', "Queen"}}), {},
                    QStringLiteral(" order by skladba DESC"), rules(false, QLatin1Char('E'), {}));
  ASSERT_EQ(queen.entries.size(), 2);
  EXPECT_EQ(queen.entries.at(0).Title, QStringLiteral("Queen - Missing"));

  int reported = 0;
  LongCommand command({[&reported](int done) { reported = done; }, {}});
  for (int i = 0; i < 25; ++i) db.add("Many", QString::number(i), "X", "CD", 77, "D:\\m.mp3");
  const PlaylistSongs many = ReadNodeSongs(*db.table, BrowseFixture::node(), {}, QString(),
                                           rules(false, QLatin1Char('E'), {}), &command);
  // The fixture's 3 songs and these 25 make 28, so reports come at 10 and 20 and the last one
  // stays.
  EXPECT_EQ(many.entries.size(), 28);
  EXPECT_EQ(reported, 20);  // after every tenth entry
}

TEST_F(PlaylistSongsTest, MarkedSongsComeInTheOrderMarked) {
  // The id 999 belongs to no song and is dropped without leaving an empty entry.
  const PlaylistSongs marked = ReadMarkedSongs(*db.table, {c, 999, a}, rules(false, QLatin1Char('E'), {}));
  EXPECT_EQ(paths(marked), (QStringList{"E:\\w\\c.mp3", "E:\\q\\a.mp3"}));
}

TEST_F(PlaylistSongsTest, LengthsAreFoundByPathWhateverTheDriveLetter) {
  const QHash<QString, QString> lengths =
      ReadSongLengths(*db.table, {QStringLiteral("X:\\q\\a.mp3"), QStringLiteral("D:\\none.mp3")});
  // The result is keyed by the path as asked, X: included; a path without a song gets no key at
  // all.
  EXPECT_EQ(lengths, (QHash<QString, QString>{{QStringLiteral("X:\\q\\a.mp3"), QStringLiteral("355")}}));
}

}  // namespace
