/*
 * Checks the search for duplicate songs from the matching of texts to the list on the screen.
 * Small tables of songs go through FindDuplicateSongs in both modes, and the groups are compared
 * by song id. Another test compares the text keys alone. The last one stores the groups that were
 * found, reads them back through SongListModel, and follows them through a deleted song, a second
 * storing and the final drop.
 */
#include "browse/duplicate_songs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>

#include "browse/browse_fixture.h"
#include "browse/node_filter.h"
#include "browse/song_list_model.h"
#include "support/qstring_printer.h"

namespace {

// The cases fill these fields by position, so a change of order here silently shifts their
// numbers.
struct Song {
  const char* artist;
  const char* title;
  qint32 seconds;
  qint32 kb;
  const char* disk;
};

struct DuplicateCase {
  const char* name;
  QList<Song> songs;
  DuplicateMode mode;
  // Each group as the 1-based numbers of its songs, in group order.
  QList<QList<int>> groups;
};

// Sorts the ids within a group, so that tests do not depend on the order of its songs; the order
// of the groups is kept and is compared.
QList<QList<int>> groupsOf(const DuplicateSearch& search) {
  QList<QList<int>> groups;
  for (const DuplicateGroup& group : search.groups) {
    QList<int> ids;
    for (const DuplicateSong& song : group) ids << song.id;
    std::sort(ids.begin(), ids.end());
    groups << ids;
  }
  return groups;
}

TEST(DuplicateSongs, GroupsTheSameSongByWeakestTextsAndNearLengthsOrTheSameFileBySize) {
  // In the fifth case songs 3 and 4 share length 200 and size 0 and still form no group. In the
  // last, Cigi comes before Čechomor because Č sorts after every C; with accents ignored, as in
  // the matching, Čechomor would be first.
  const DuplicateCase cases[] = {
      {"case and accents ignored",
       {{"Dáša", "Pieseň", 200, 3100, "CD1"},
        {"dasa", "PIESEN", 200, 3200, "CD2"},
        {"Dasa", "Iná", 200, 3100, "CD2"}},
       DuplicateMode::Tags,
       {{1, 2}}},
      {"lengths 1 s apart are one song, 3 s apart are two",
       {{"Queen", "Mustapha", 180, 3000, "CD1"},
        {"Queen", "Mustapha", 181, 3010, "CD2"},
        {"Queen", "Mustapha", 184, 3050, "CD3"}},
       DuplicateMode::Tags,
       {{1, 2}}},
      {"same file on two disks",
       {{"Queen", "Bicycle", 181, 2900, "CD1"}, {"?", "track01.mp3", 181, 2900, "CD2"}},
       DuplicateMode::Size,
       {{1, 2}}},
      {"different songs with the same title",
       {{"Queen", "Home", 200, 3000, "CD1"}, {"Depeche Mode", "Home", 200, 3000, "CD2"}},
       DuplicateMode::Tags,
       {}},
      {"same size but another length is another file",
       {{"A", "x", 200, 3000, "CD1"},
        {"B", "y", 201, 3000, "CD2"},
        {"C", "z", 200, 0, "CD1"},
        {"D", "w", 200, 0, "CD2"}},
       DuplicateMode::Size,
       {}},
      {"groups in the order of artist and title",
       {{"Zuzana", "A", 100, 1, "CD1"},
        {"Čechomor", "B", 100, 1, "CD1"},
        {"Zuzana", "A", 100, 1, "CD2"},
        {"Čechomor", "B", 100, 1, "CD2"},
        {"Cigi", "C", 100, 1, "CD1"},
        {"cigi", "c", 100, 1, "CD2"}},
       DuplicateMode::Tags,
       {{5, 6}, {2, 4}, {1, 3}}},
  };
  for (const DuplicateCase& c : cases) {
    SCOPED_TRACE(c.name);
    BrowseFixture db;
    for (const Song& song : c.songs) {
      // The fixture numbers songs from 1 in a fresh database, so n is the id that the song is
      // about to get and the number the expected groups use. Paths and serials differ for each
      // song and cannot be what joins two of them.
      const int n = db.inserted + 1;
      db.add(QString::fromUtf8(song.artist), QString::fromUtf8(song.title), QStringLiteral("?"),
             QString::fromUtf8(song.disk), 1000 + n, QStringLiteral("E:\\song%1.mp3").arg(n), song.seconds,
             song.kb);
    }
    const DuplicateSearch search =
        FindDuplicateSongs(*db.table, BrowseFixture::node(), FilterOptions(), c.mode);
    ASSERT_TRUE(search.ok()) << search.error.toStdString();
    EXPECT_EQ(groupsOf(search), c.groups);
  }

  // A pair among many songs: its songs are looked up one by one rather than read in one
  // pass over the table.
  BrowseFixture db;
  // All forty have the default length of 180 s and size of 3000 kb, so only artist and title tell
  // them apart.
  for (int i = 1; i <= 40; ++i)
    db.add(QStringLiteral("Artist %1").arg(i), QStringLiteral("Song %1").arg(i), QStringLiteral("?"),
           QStringLiteral("CD1"), 1, QStringLiteral("E:\\%1.mp3").arg(i));
  // The copy gets id 41 and differs from song 7 in case, disk and serial.
  const int copy = db.add(QStringLiteral("artist 7"), QStringLiteral("SONG 7"), QStringLiteral("?"),
                          QStringLiteral("CD2"), 2, QStringLiteral("E:\\7.mp3"));
  const DuplicateSearch search =
      FindDuplicateSongs(*db.table, BrowseFixture::node(), FilterOptions(), DuplicateMode::Tags);
  ASSERT_TRUE(search.ok()) << search.error.toStdString();
  EXPECT_EQ(groupsOf(search), (QList<QList<int>>{{7, copy}}));
  ASSERT_EQ(search.groups.size(), 1);
  // Both songs of the group have this path, so the check holds whichever stands second; it shows
  // that a song looked up singly has its details filled in.
  EXPECT_EQ(search.groups[0][1].subor, QStringLiteral("E:\\7.mp3"));
}

TEST(DuplicateSongs, AWeakestKeyIgnoresCaseAccentsAndCompatibilityForms) {
  EXPECT_EQ(weakestStrengthKey(QStringLiteral("Dáša")), weakestStrengthKey(QStringLiteral("dasa")));
  EXPECT_EQ(weakestStrengthKey(QStringLiteral("ĽUBOŠ ŤAŽKÝ")),
            weakestStrengthKey(QStringLiteral("lubos tazky")));
  // The first text begins with the single character ﬁ, a ligature, which must count as the two
  // letters f and i. Punctuation still counts, so the slash in AC/DC keeps it apart from ACDC.
  EXPECT_EQ(weakestStrengthKey(QStringLiteral("ﬁre")), weakestStrengthKey(QStringLiteral("FIRE")));
  EXPECT_NE(weakestStrengthKey(QStringLiteral("AC/DC")), weakestStrengthKey(QStringLiteral("ACDC")));
}

// The list shows the kept groups group by group, narrowed by the node; a group whose
// other songs are gone leaves the list.
TEST(DuplicateSongs, TheSongListShowsTheKeptGroupsTogetherUnderTheNode) {
  BrowseFixture db;
  db.add("Queen", "Home", "?", "CD1", 1, "E:\\a.mp3", 200);        // 1
  db.add("Abba", "Waterloo", "?", "CD1", 1, "E:\\b.mp3", 170);     // 2
  db.add("ABBA", "Waterloo", "?", "CD2", 2, "E:\\b.mp3", 171);     // 3
  db.add("Queen", "Home", "?", "CD2", 2, "E:\\a.mp3", 200);        // 4
  db.add("Single", "Only once", "?", "CD2", 2, "E:\\c.mp3", 100);  // 5
  const DuplicateSearch search =
      FindDuplicateSongs(*db.table, BrowseFixture::node(), FilterOptions(), DuplicateMode::Tags);
  ASSERT_TRUE(StoreDuplicateGroups(*db.table, search.groups));
  FilterOptions options;
  options.onlyDuplicates = true;

  // Opens a new list for each question, so every answer reflects the table and the stored groups
  // as they are at that moment.
  auto listed = [&](const NodePath& node, const QString& order) {
    SongListModel list;
    EXPECT_TRUE(list.open(*db.table, node, options, duplicateGroupsOrder(order)));
    while (list.canFetchMore()) list.fetchMore();
    QList<int> ids;
    for (int row = 0; row < list.rowCount(); ++row) ids << list.songId(row);
    return ids;
  };
  // Abba's group {2, 3} stands before Queen's {1, 4}. An order by disk, descending, then turns the
  // songs round within each group but leaves the groups in place.
  EXPECT_EQ(listed(BrowseFixture::node(), QString()), (QList<int>{2, 3, 1, 4}));
  EXPECT_EQ(listed(BrowseFixture::node(), QStringLiteral(" order by disklab DESC")),
            (QList<int>{3, 2, 4, 1}));
  // Songs 3, 4 and 5 are on CD2. The first two stay although their partners are on CD1, and 5 is
  // left out because it is in no group.
  EXPECT_EQ(listed(BrowseFixture::node({{'L', "CD2"}}), QString()), (QList<int>{3, 4}));

  // Without song 3, song 2 is alone in its group and goes too, although it is still in the table.
  ASSERT_TRUE(db.table->DeleteSongs(3));
  EXPECT_EQ(listed(BrowseFixture::node(), QString()), (QList<int>{1, 4}));

  // Kept again, the groups take a new file in place of the last; dropped, none is left.
  const QString first = db.table->scratchPath();
  ASSERT_TRUE(QFile::exists(first));
  // These groups were found before the deletion and still name song 3, so storing them again must
  // not bring song 2 back.
  ASSERT_TRUE(StoreDuplicateGroups(*db.table, search.groups));
  const QString second = db.table->scratchPath();
  EXPECT_FALSE(QFile::exists(first));
  EXPECT_EQ(listed(BrowseFixture::node(), QString()), (QList<int>{1, 4}));
  DropDuplicateGroups(*db.table);
  EXPECT_FALSE(QFile::exists(second));
  EXPECT_TRUE(db.table->scratchPath().isEmpty());
}

}  // namespace
