/*
 * Checks the where clause that AddNodeFilter builds from a tree path, both as text and by the
 * songs it selects. A test fills a BrowseFixture, gives each song a title that says why it should
 * or should not be found, and compares the titles that come back. Values from the path travel as
 * bound parameters, while disk serials are written into the statement as numbers. The titles()
 * helper runs the whole chain from Statement to query; other checks look at the lines and
 * parameters directly.
 */
#include "browse/node_filter.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "browse/statement.h"
#include "browse_fixture.h"

namespace {

// The skladba of every song that the node's filter selects, in id order.
QStringList titles(SongTable& table, const NodePath& path, const FilterOptions& options = {}) {
  // The order is added after the filter, since SQL wants it behind the where clause. Ids follow
  // insertion, so expected lists are in the order of the add() calls.
  Statement statement(QStringLiteral("select skladba from songs d"));
  AddNodeFilter(path, options, statement);
  statement.addLine(QStringLiteral(" order by skladba_id"));
  QSqlQuery query(table.database());
  // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function that returns
  // void.
  EXPECT_TRUE(statement.exec(query)) << query.lastError().text().toStdString() << "\n"
                                     << statement.text().toStdString();
  QStringList found;
  while (query.next()) found << query.value(0).toString();
  return found;
}

}  // namespace

TEST(AddNodeFilter, DiskFolderFolderWithTwoDrivesBuildsTheLinesAndSelectsTheSongs) {
  BrowseFixture db;
  db.add("A", "in-old", "X", "CD07", 111, "E:\\Rock\\Old\\a.mp3");
  db.add("A", "in-old-deeper", "X", "CD07", 222, "F:\\Rock\\Old\\Live\\b.mp3");
  db.add("A", "in-rock", "X", "CD07", 111, "E:\\Rock\\c.mp3");
  db.add("A", "other-disk", "X", "CD08", 111, "E:\\Rock\\Old\\d.mp3");
  db.add("A", "disk-not-in-drive", "X", "CD07", 333, "E:\\Rock\\Old\\e.mp3");
  db.add("A", "other-case", "X", "CD07", 111, "E:\\rock\\old\\f.mp3");

  FilterOptions options;
  options.onlyExistingDisks = true;
  // Each line is a disk serial, an equals sign and the drive letter. Just the serials reach the
  // filter, so a song's stored letter need not match the drive.
  options.driveList = {QStringLiteral("111=E"), QStringLiteral("222=F")};
  const NodePath path = BrowseFixture::node({{'L', "CD07"}, {'D', "Rock"}, {'D', "Old"}});

  Statement statement(QStringLiteral("select skladba from songs d"));
  AddNodeFilter(path, options, statement);
  // Comparing from the second character skips the drive letter. For E:\Rock\Old\a.mp3 the 11
  // characters from the colon on are :\Rock\Old\, equal to the parameter, and the plain equals
  // sign keeps the comparison case-sensitive.
  const QString folder = QStringLiteral(" substr(subor, 2, length(:subor)) = :subor");
  EXPECT_EQ(statement.lines(),
            (QStringList{QStringLiteral("select skladba from songs d"), " where ", folder, " and ", folder,
                         " and ", " disklab = :lab", " and ", " serial in (", "111", ", ", "222", ")"}));
  // Three nodes but two parameters: both folder nodes add the same line and share one value, the
  // joined path of all folders.
  ASSERT_EQ(statement.params().size(), 2);
  EXPECT_EQ(statement.param(QStringLiteral("subor")).toString(), QStringLiteral(":\\Rock\\Old\\"));
  EXPECT_EQ(statement.param(QStringLiteral("lab")).toString(), QStringLiteral("CD07"));

  EXPECT_EQ(titles(*db.table, path, options), (QStringList{"in-old", "in-old-deeper"}));
}

TEST(AddNodeFilter, FolderNamesMatchLiterallyAndWithTheirCase) {
  BrowseFixture db;
  db.add("A", "percent", "X", "CD", 1, "E:\\100%\\a.mp3");
  db.add("A", "percent-lookalike", "X", "CD", 1, "E:\\100abc\\a.mp3");
  db.add("A", "underscore", "X", "CD", 1, "E:\\a_b\\a.mp3");
  db.add("A", "underscore-lookalike", "X", "CD", 1, "E:\\axb\\a.mp3");
  db.add("A", "upper", "X", "CD", 1, "E:\\Rock\\a.mp3");
  db.add("A", "lower", "X", "CD", 1, "E:\\rock\\a.mp3");
  db.add("A", "longer-name", "X", "CD", 1, "E:\\Rockers\\a.mp3");
  db.add("A", "quote", "X", "CD", 1, "E:\\it's\\a.mp3");
  db.add("A", "deeper", "X", "CD", 1, "E:\\x\\Rock\\a.mp3");

  const struct {
    const char* folder;
    QStringList expected;
  } cases[] = {
      {"100%", {"percent"}}, {"a_b", {"underscore"}}, {"Rock", {"upper"}},
      {"rock", {"lower"}},   {"it's", {"quote"}},     {"%", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(titles(*db.table, BrowseFixture::node({{'L', "CD"}, {'D', c.folder}})), c.expected) << c.folder;
  }
}

TEST(AddNodeFilter, LevelNodesAndTheirValuesAreBound) {
  BrowseFixture db;
  db.add("Queen", "q1", "Best", "CD1", 1, "E:\\a.mp3");
  db.add("Queen", "q2", "Other", "CD1", 1, "E:\\b.mp3");
  // Apostrophe, backslash and double quotes in one name would break a statement that had the value
  // pasted into its text.
  db.add("O'Brien \\ \"x\"", "odd", "Best", "CD1", 1, "E:\\c.mp3");
  db.add("queen", "lower-queen", "Best", "CD1", 1, "E:\\d.mp3");

  EXPECT_EQ(titles(*db.table, BrowseFixture::node({{'I', "Queen"}, {'A', "Best"}})), QStringList{"q1"});
  EXPECT_EQ(titles(*db.table, BrowseFixture::node({{'I', "O'Brien \\ \"x\""}})), QStringList{"odd"});
  EXPECT_EQ(titles(*db.table, BrowseFixture::node()), (QStringList{"q1", "q2", "odd", "lower-queen"}));

  // The level shows songs without an artist as a node with an empty text; it selects them.
  db.add(QString(), "no-artist", "Best", "CD1", 1, "E:\\e.mp3");
  // A null QString and an empty one are different values in Qt. The empty node has to select both
  // rows, or songs shown under it would vanish when it is opened.
  db.add(QStringLiteral(""), "empty-artist", "Best", "CD1", 1, "E:\\f.mp3");
  EXPECT_EQ(titles(*db.table, BrowseFixture::node({{'I', ""}})), (QStringList{"no-artist", "empty-artist"}));

  // Two nodes of one kind on a path keep their own values.
  Statement statement(QStringLiteral("select 1 from songs"));
  AddNodeFilter(BrowseFixture::node({{'I', "Queen"}, {'I', "Abba"}}), {}, statement);
  // The path is walked from the innermost node outwards, so the last artist takes the plain name
  // and the outer one gets the suffix 2. Both conditions apply together, and no song has two
  // artists, hence the empty result below.
  EXPECT_EQ(statement.param(QStringLiteral("int")).toString(), QStringLiteral("Abba"));
  EXPECT_EQ(statement.param(QStringLiteral("int2")).toString(), QStringLiteral("Queen"));
  EXPECT_TRUE(titles(*db.table, BrowseFixture::node({{'I', "Queen"}, {'I', "Abba"}})).isEmpty());
}

TEST(AddNodeFilter, ExistingDisks) {
  BrowseFixture db;
  db.add("A", "present", "X", "CD1", 7, "E:\\a.mp3");
  db.add("A", "unreadable-drive", "X", "CD2", -1, "E:\\b.mp3");
  db.add("A", "absent", "X", "CD3", 9, "E:\\c.mp3");

  FilterOptions options;
  options.onlyExistingDisks = true;
  // An empty drive list leaves every disk in.
  EXPECT_EQ(titles(*db.table, BrowseFixture::node(), options).size(), 3);
  // Lines that are not a number never reach the statement.
  options.driveList = {QStringLiteral("7=E"), QStringLiteral("-1=D"), QStringLiteral("1) or (1=1=X")};
  // Serial -1 is a valid number and keeps its song in. Serial 9 has no line, so its song drops
  // out.
  EXPECT_EQ(titles(*db.table, BrowseFixture::node(), options), (QStringList{"present", "unreadable-drive"}));
  EXPECT_EQ(titles(*db.table, BrowseFixture::node({{'L', "CD1"}}), options), QStringList{"present"});

  // No node selected: nothing at all is added.
  Statement statement(QStringLiteral("select 1 from songs"));
  // The drive list is still set in these options, so this also shows that an empty path leaves out
  // the disk condition.
  AddNodeFilter({}, options, statement);
  EXPECT_EQ(statement.lines().size(), 1);
}
