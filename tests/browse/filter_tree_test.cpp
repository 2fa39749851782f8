/*
 * Checks how the browse tree gets its child nodes, captions and totals. The database tests each
 * fill a fresh BrowseFixture, describe a node as a path of kind letters and texts from the
 * outermost inwards, and run the tree functions on it. Folder trees are flattened to text by
 * shape(), so nesting and order compare in one string. The choice of the next level depends on the
 * path and kinds passed in and needs no table. Two tests drop the songs table to see the failure
 * result, so that step has to stay last in them.
 */
#include "browse/filter_tree.h"

#include <gtest/gtest.h>

#include "browse_fixture.h"

namespace {

// "Rock(Old) rock(New)": a folder tree as text, children in the order built.
QString shape(const FolderNode& node) {
  // Recurses one bracket pair per level. A node without children joins an empty list and gives an
  // empty string, which is also what the cases with no folders expect.
  QStringList parts;
  for (const FolderNode& child : node.children) {
    parts << child.text +
                 (child.children.empty() ? QString() : QLatin1Char('(') + shape(child) + QLatin1Char(')'));
  }
  return parts.join(QLatin1Char(' '));
}

}  // namespace

// E:\ROCK\OLD adds nothing, because that whole folder path is already there in another case.
// F:\rock\New is a new path, and its rock stands beside Rock because names placed in the tree are
// told apart by case. The drive letter never becomes a node.
TEST(FolderTree, FoldersFromStoredPaths) {
  const struct {
    QStringList paths;
    // Number of leading folders to leave out. With 1, E:\Rock\Old\Live\a.mp3 starts at Old, and
    // E:\Rock\a.mp3 has no folder left to show.
    int depth;
    const char* expected;
  } cases[] = {
      {{"E:\\Rock\\Old\\a.mp3", "F:\\rock\\New\\b.mp3", "E:\\ROCK\\OLD\\c.mp3", "E:\\d.mp3"},
       0,
       "Rock(Old) rock(New)"},
      {{"E:\\Rock\\Old\\Live\\a.mp3"}, 1, "Old(Live)"},
      {{"E:\\Rock\\a.mp3"}, 1, ""},
      {{"E:\\Rock\\Old\\a.mp3", "E:\\Rock\\b.mp3", "E:\\Rock\\New\\c.mp3"}, 0, "Rock(Old New)"},
      {{"nobackslash.mp3", "", "E:\\dir\\"}, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shape(BuildFolderTree(c.paths, c.depth)), QString::fromUtf8(c.expected)) << c.expected;
  }
}

TEST(FillFolders, BelowADiskNodeAndBelowAFolderNode) {
  BrowseFixture db;
  db.add("A", "1", "X", "CD07", 1, "E:\\Rock\\Old\\a.mp3");
  db.add("A", "2", "X", "CD07", 1, "E:\\Rock\\Old\\Live\\b.mp3");
  db.add("A", "3", "X", "CD07", 1, "E:\\Pop\\c.mp3");
  db.add("A", "4", "X", "CD08", 1, "E:\\Jazz\\d.mp3");
  FolderNode tree;
  // The CD08 song keeps Jazz out of the tree, so the node's own filter is applied before the
  // folders are built.
  ASSERT_TRUE(FillFolders(*db.table, BrowseFixture::node({{'L', "CD07"}}), {}, tree));
  EXPECT_EQ(shape(tree), QStringLiteral("Rock(Old(Live)) Pop"));
  // The same tree object is passed again and must end up holding just the new result. Rock is on
  // the path already, so its children become the top level.
  ASSERT_TRUE(FillFolders(*db.table, BrowseFixture::node({{'L', "CD07"}, {'D', "Rock"}}), {}, tree));
  EXPECT_EQ(shape(tree), QStringLiteral("Old(Live)"));
}

TEST(FillLevel, DistinctValuesInOrderNarrowedByTheSearch) {
  BrowseFixture db;
  db.add("Queen", "Bohemian", "Opera", "CD2", 1, "E:\\a.mp3");
  db.add("Abba", "Waterloo", "Waterloo", "CD1", 1, "E:\\b.mp3");
  db.add("Queen", "Bicycle", "Jazz", "CD1", 1, "E:\\c.mp3");
  db.add(QString(), "Nameless", "Jazz", "CD1", 1, "E:\\d.mp3");

  QStringList values;
  ASSERT_TRUE(FillLevel(*db.table, BrowseFixture::node(), {}, NodeKind::Artist, values));
  // Queen has two songs but appears once, and the song without an artist gives an empty text that
  // sorts first.
  EXPECT_EQ(values, (QStringList{"", "Abba", "Queen"}));
  ASSERT_TRUE(FillLevel(*db.table, BrowseFixture::node({{'I', "Queen"}}), {}, NodeKind::Disk, values));
  EXPECT_EQ(values, (QStringList{"CD1", "CD2"}));

  FilterOptions search;
  search.searchActive = true;
  // Matches the start of a title in either case. On CD1 that leaves Bicycle, hence Jazz; Bohemian
  // also matches but is on CD2.
  search.search.title = QStringLiteral("b");
  ASSERT_TRUE(FillLevel(*db.table, BrowseFixture::node({{'L', "CD1"}}), search, NodeKind::Album, values));
  EXPECT_EQ(values, QStringList{"Jazz"});

  // A broken table reports the engine's error.
  QString error;
  db.table->database().exec(QStringLiteral("drop table songs"));
  EXPECT_FALSE(FillLevel(*db.table, BrowseFixture::node(), {}, NodeKind::Album, values, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(ShowNodeTotals, SumsOfTheNodeWithSearchAndPendingName) {
  BrowseFixture db;
  db.add("Queen", "Bohemian", "Opera", "CD1", 1, "E:\\a.mp3", 3600, 1024);
  db.add("Queen", "Bicycle", "Jazz", "CD1", 1, "E:\\b.mp3", 125, 512);
  db.add("Abba", "Waterloo", "Waterloo", "CD1", 1, "E:\\c.mp3", 1, 1);

  // 3600 + 125 = 3725 seconds, which is 01:02:05. The sizes add up to 1536 and show as 1.50 MB, so
  // the stored unit is a 1024th of a megabyte.
  NodeTotals totals = ShowNodeTotals(*db.table, BrowseFixture::node({{'I', "Queen"}}), {});
  EXPECT_EQ(totals.time, QStringLiteral("01:02:05"));
  EXPECT_EQ(totals.size, QStringLiteral("1.50 MB"));

  // A node without songs still shows zeros; empty texts are kept for a failed query, as the last
  // step checks.
  totals = ShowNodeTotals(*db.table, BrowseFixture::node({{'I', "Nobody"}}), {});
  EXPECT_EQ(totals.time, QStringLiteral("00:00:00"));
  EXPECT_EQ(totals.size, QStringLiteral("0.00 MB"));

  FilterOptions search;
  search.searchActive = true;
  search.search.title = QStringLiteral("bi");
  // Only Bicycle starts with "bi", so 125 seconds remain.
  totals = ShowNodeTotals(*db.table, BrowseFixture::node({{'I', "Queen"}}), search);
  EXPECT_EQ(totals.time, QStringLiteral("00:02:05"));

  // The artist node Abba is being renamed to Queen: its totals already count Queen's
  // songs; a folder above it and the search add nothing.
  totals = ShowNodeTotals(*db.table, BrowseFixture::node({{'L', "CD1"}, {'D', "x"}, {'I', "Abba"}}), search,
                          QStringLiteral("Queen"));
  EXPECT_EQ(totals.time, QStringLiteral("01:02:05"));

  db.table->database().exec(QStringLiteral("drop table songs"));
  totals = ShowNodeTotals(*db.table, BrowseFixture::node(), {});
  EXPECT_TRUE(totals.time.isEmpty() && totals.size.isEmpty());
}

TEST(ShowNodeTotals, SizeUsesTheLocaleDecimalSeparator) {
  QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
  EXPECT_EQ(megabytesText(1536 * 1024), QStringLiteral("1536,00 MB"));
  // The default locale belongs to the whole process. Leaving the Slovak one in place would put a
  // comma in the sizes that other tests expect with a point.
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(megabytesText(1536 * 1024), QStringLiteral("1536.00 MB"));
}

// Kinds are tried in the order disk, artist, album, and those already on the path are skipped
// wherever they stand. An artist node therefore gets disks next, even with Album as its first
// child, while a first child of kind Folder gives None.
TEST(NextLevelKind, ChoosesTheFirstKindThePathLacks) {
  using K = NodeKind;
  const struct {
    NodePath path;
    K firstChild;
    K expected;
  } cases[] = {
      {BrowseFixture::node(), K::None, K::Disk},
      {BrowseFixture::node({{'L', "CD"}}), K::None, K::Artist},
      {BrowseFixture::node({{'L', "CD"}}), K::Folder, K::None},
      {BrowseFixture::node({{'I', "Q"}}), K::Album, K::Disk},
      {BrowseFixture::node({{'L', "CD"}, {'I', "Q"}}), K::None, K::Album},
      {BrowseFixture::node({{'I', "Q"}, {'L', "CD"}, {'A', "B"}}), K::None, K::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NextLevelKind(c.path, c.firstChild), c.expected) << treeCaption(c.path).toStdString();
}

TEST(ExpandNodeKind, AutomaticAndRequestedChoices) {
  using K = NodeKind;
  const NodePath disk = BrowseFixture::node({{'L', "CD"}});
  const NodePath folder = BrowseFixture::node({{'L', "CD"}, {'D', "Rock"}});
  const NodePath full = BrowseFixture::node({{'I', "Q"}, {'L', "CD"}, {'A', "B"}});
  // With nothing requested, a disk node opens into folders first, but a folder node goes on to
  // artists unless Folder is passed as the last argument.
  EXPECT_EQ(ExpandNodeKind(disk, K::None, disk, K::None), K::Folder);
  EXPECT_EQ(ExpandNodeKind(BrowseFixture::node(), K::None, BrowseFixture::node(), K::None), K::Disk);
  EXPECT_EQ(ExpandNodeKind(folder, K::None, folder, K::Folder), K::Folder);
  EXPECT_EQ(ExpandNodeKind(folder, K::None, folder, K::None), K::Artist);
  EXPECT_EQ(ExpandNodeKind(full, K::None, full, K::None), K::None);
  // An explicit kind in the second argument wins even though the path already holds an artist.
  EXPECT_EQ(ExpandNodeKind(full, K::Artist, full, K::None), K::Artist);
  // An empty path means that no node is selected. It differs from BrowseFixture::node(), which
  // holds the database node and expands into disks.
  EXPECT_EQ(ExpandNodeKind({}, K::None, {}, K::None), K::None);

  const TreeMenuStates menu = TreePMPopupStates(full, 3, 0);
  EXPECT_FALSE(menu.artists || menu.albums || menu.disks || menu.folders);
  EXPECT_TRUE(menu.newAlbum && menu.playSongs && !menu.clearPlaylist);
  EXPECT_EQ(treeCaption(BrowseFixture::node()), QStringLiteral("Sonarch -> rock"));
  EXPECT_EQ(treeCaption(BrowseFixture::node({{'I', "Queen"}, {'A', "Best"}})),
            QStringLiteral("Sonarch -> rock / Queen / Best"));
}
