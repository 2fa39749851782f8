/*
 * Checks how the tree grows levels below a node and how the selected node decides what the grid,
 * the window title and the status bar show. Each test adds a database, selects a node and then
 * acts by mouse, key or menu command. A selected node stands for its whole path, so each step down
 * narrows the songs further. The last two tests cover the sort order of the nodes.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "browse_window_fixture.h"
#include "settings/message_texts.h"

namespace {

// Two disks, four artists and nested folders overlap here, so that each kind of level gives a
// different list. CD07 holds three songs and CD08 two; Queen is on both disks, with a different
// album on each.
const std::vector<SongRow> kRock = {
    {"Queen", "Bohemian Rhapsody", "Best", "CD07", "E:\\Rock\\Old\\a.mp3", 355, 5000},
    {"Queen", "We Will Rock You", "Best", "CD07", "E:\\Rock\\Old\\b.mp3", 122, 2000},
    {"Queen", "Innuendo", "Innuendo", "CD08", "F:\\Queen\\c.mp3", 390, 6000},
    {"Abba", "Waterloo", "Gold", "CD07", "E:\\Pop\\d.mp3", 165, 2500},
    {"Beatles", "Help", "Help!", "CD08", "F:\\e.mp3", 140, 2200},
};

TEST_F(BrowseWindowTest, GrowingLevelsAndSelectingNodesShowsTheirSongs) {
  QTreeWidgetItem* rock = addDatabase(QStringLiteral("rock"), kRock);
  select(rock);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Sonarch -> rock"));
  EXPECT_EQ(form.catalogue().CurrentTable(), QStringLiteral("rock.db"));
  EXPECT_EQ(form.browse().gridColumns()->rowCount(), 5);
  // Panel 0 counts the songs of the whole database and panel 2 those of the selected node; on the
  // database node they agree.
  EXPECT_EQ(panel(0), QStringLiteral("5"));
  EXPECT_EQ(panel(2), QStringLiteral("5"));
  // 355 + 122 + 390 + 165 + 140 = 1172 seconds, which is 19 minutes and 32 seconds.
  EXPECT_EQ(panel(3), QStringLiteral("00:19:32"));
  // The sizes add up to 17700 KB; divided by 1024 that is 17.285, shown with two decimals.
  EXPECT_EQ(panel(4), QStringLiteral("17.29 MB"));
  // No drive holds the disk of the first song.
  EXPECT_EQ(control<QLabel>(form, "LabDiskPath")->text(), QStringLiteral("CD07 -> ?:\\Rock\\Old\\a.mp3"));
  EXPECT_EQ(form.browse().currentSongTitle(), QStringLiteral("Queen - Bohemian Rhapsody"));

  // A database grows its disks, a disk on level 1 its folders.
  doubleClick(rock);
  // Three songs lie on CD07, yet the disk appears once: a level lists distinct values.
  EXPECT_EQ(texts(rock), QStringList({"CD07", "CD08"}));
  EXPECT_TRUE(rock->isExpanded());
  // The message panel has to be empty again once the level has grown.
  EXPECT_EQ(panel(6), QString());
  QTreeWidgetItem* cd07 = child(rock, "CD07");
  EXPECT_EQ(NodeKindOf(cd07), NodeKind::Disk);
  doubleClick(cd07);
  EXPECT_EQ(texts(cd07), QStringList({"Pop", "Rock"}));
  // "Old" is there without another double-click, because folders grow to their full depth in one
  // step.
  EXPECT_EQ(texts(child(cd07, "Rock")), QStringList({"Old"}));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Sonarch -> rock / CD07"));

  // Ctrl+1 grows artists in place of the folders; an artist then grows its albums.
  control<QTreeWidget>(form, "Tree")->setFocus();
  // The shortcut acts on the current node, still CD07 after the double-click above.
  QTest::keyClick(control<QTreeWidget>(form, "Tree"), Qt::Key_1, Qt::ControlModifier);
  // Beatles is missing because its only song is on CD08: a level lists just what lies under the
  // node's path.
  EXPECT_EQ(texts(cd07), QStringList({"Abba", "Queen"}));
  QTreeWidgetItem* queen = child(cd07, "Queen");
  doubleClick(queen);
  // Queen's other album, "Innuendo", is on CD08, and the disk further up the path keeps it out.
  EXPECT_EQ(texts(queen), QStringList({"Best"}));
  EXPECT_EQ(NodeKindOf(queen->child(0)), NodeKind::Album);

  QTreeWidgetItem* best = child(queen, "Best");
  select(best);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Sonarch -> rock / CD07 / Queen / Best"));
  EXPECT_EQ(gridColumn("skladba"), QStringList({"Bohemian Rhapsody", "We Will Rock You"}));
  EXPECT_EQ(panel(2), QStringLiteral("2"));
  // The database total stays at 5 while panel 2 falls to the 2 songs of the album.
  EXPECT_EQ(panel(0), QStringLiteral("5"));
  // 355 + 122 = 477 seconds, or 7:57; the 7000 KB of the next check divided by 1024 give 6.84.
  EXPECT_EQ(panel(3), QStringLiteral("00:07:57"));
  EXPECT_EQ(panel(4), QStringLiteral("6.84 MB"));

  // A path that holds all three kinds offers no level and a double-click changes nothing.
  emit control<QMenu>(form, "TreePM")->aboutToShow();
  for (QAction* item : {control<QAction>(form, "tmiInterpreti"), control<QAction>(form, "tmiAlbumy"),
                        control<QAction>(form, "tmiMP3disky"), control<QAction>(form, "tmiAdresare")})
    EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
  // Refreshing the branch and playing do not depend on a free level, so they stay available here.
  EXPECT_TRUE(control<QAction>(form, "tmiObnovVetvu")->isEnabled());
  EXPECT_TRUE(control<QAction>(form, "tmiHrajSkl")->isEnabled());
  doubleClick(best);
  EXPECT_EQ(best->childCount(), 0);
  EXPECT_EQ(control<QTreeWidget>(form, "Tree")->currentItem(), best);
  EXPECT_EQ(form.browse().gridColumns()->rowCount(), 2);
  EXPECT_EQ(panel(6), QString());

  select(cd07);
  emit control<QMenu>(form, "TreePM")->aboutToShow();
  EXPECT_TRUE(control<QAction>(form, "tmiInterpreti")->isEnabled());
  EXPECT_TRUE(control<QAction>(form, "tmiAlbumy")->isEnabled());
  // The path already holds a disk, so a disk level is not offered below it; the other kinds still
  // are.
  EXPECT_FALSE(control<QAction>(form, "tmiMP3disky")->isEnabled());
  EXPECT_TRUE(control<QAction>(form, "tmiAdresare")->isEnabled());
}

TEST_F(BrowseWindowTest, NodesShowTheirKindsPictureOpenOrClosed) {
  QTreeWidgetItem* rock = addDatabase(QStringLiteral("rock"), kRock);
  ASSERT_EQ(form.browse().treeImages().size(), 12);
  // QIcon has no comparison operator, so both icons are drawn at the same size and compared as
  // images.
  auto shows = [this](QTreeWidgetItem* node, int image) {
    return node->icon(0).pixmap(16, 16).toImage() ==
           form.browse().treeImages()[image].pixmap(16, 16).toImage();
  };
  EXPECT_TRUE(shows(rock, 0));
  select(rock);
  treeCommand(control<QAction>(form, "tmiInterpreti"));
  // Growing a level also opens the node, so its picture changes from 0 to 6; the artist below is
  // still closed and shows 3.
  EXPECT_TRUE(shows(rock, 6));
  EXPECT_TRUE(shows(child(rock, "Queen"), 3));
  rock->setExpanded(false);
  // Closing the node by hand brings the first picture back, so the picture follows the expanded
  // state and not whether there are children.
  EXPECT_TRUE(shows(rock, 0));
}

TEST_F(BrowseWindowTest, ANodeWithoutSongsAndAnEmptyTree) {
  QTreeWidgetItem* rock = addDatabase(QStringLiteral("rock"), kRock);
  select(rock);
  EXPECT_TRUE(control<QAction>(form, "miVyprDb")->isEnabled());
  EXPECT_TRUE(control<QAction>(form, "miVyhlSkl")->isEnabled());

  // The node is put in by hand, because a grown level lists only artists that have songs.
  select(form.browse().AddTreeNode(rock, QStringLiteral("Nobody"), NodeKind::Artist));
  EXPECT_EQ(form.browse().gridColumns()->rowCount(), 0);
  EXPECT_EQ(panel(2), QStringLiteral("0"));
  EXPECT_EQ(panel(3), QStringLiteral("00:00:00"));
  EXPECT_EQ(panel(4), QStringLiteral("0.00 MB"));
  // With no row in the grid the current song id is 0, and the path label is empty.
  EXPECT_EQ(form.browse().currentSongId(), 0);
  EXPECT_EQ(control<QLabel>(form, "LabDiskPath")->text(), QString());
  // Loading songs makes sense without any in the list, so this item stays on while those that need
  // a song go off.
  EXPECT_TRUE(control<QAction>(form, "miNacSkl")->isEnabled());
  for (QAction* item : {control<QAction>(form, "miEditSkl"), control<QAction>(form, "miVyhlSkl"),
                        control<QAction>(form, "miVyprDb"), control<QAction>(form, "gmiVymaz")})
    EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
  EXPECT_FALSE(control<QToolButton>(form, "bbSearchBtn")->isEnabled());

  // clear() deletes the items, so rock must not be used after this line.
  control<QTreeWidget>(form, "Tree")->clear();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Sonarch"));
  EXPECT_EQ(form.browse().currentSongTitle(), QString());
}

TEST_F(BrowseWindowTest, RefreshingABranch) {
  QTreeWidgetItem* rock = addDatabase(QStringLiteral("rock"), kRock);
  select(rock);
  treeCommand(control<QAction>(form, "tmiInterpreti"));
  EXPECT_EQ(texts(rock), QStringList({"Abba", "Beatles", "Queen"}));

  // Below a database the selected artist's own kind is taken: the level comes back as
  // disks, and the selection moves up to the database.
  select(child(rock, "Abba"));
  treeCommand(control<QAction>(form, "tmiObnovVetvu"));
  EXPECT_EQ(texts(rock), QStringList({"CD07", "CD08"}));
  EXPECT_EQ(control<QTreeWidget>(form, "Tree")->currentItem(), rock);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Sonarch -> rock"));
  EXPECT_EQ(form.browse().gridColumns()->rowCount(), 5);

  // On a database node only the database list is read again; its levels stay.
  ASSERT_TRUE(SongTable::CreateSongTable(folder.dataFolder() + QStringLiteral("/jazz.db")));
  treeCommand(control<QAction>(form, "tmiObnovVetvu"));
  ASSERT_EQ(control<QTreeWidget>(form, "Tree")->topLevelItemCount(), 2);
  EXPECT_EQ(control<QTreeWidget>(form, "Tree")->topLevelItem(0)->text(0), QStringLiteral("jazz"));
  // The same pointer is expected, not just the same name: the node must survive the refresh, or
  // its levels and the selection would be lost.
  EXPECT_EQ(control<QTreeWidget>(form, "Tree")->topLevelItem(1), rock);
  EXPECT_EQ(texts(rock), QStringList({"CD07", "CD08"}));
  EXPECT_EQ(control<QTreeWidget>(form, "Tree")->currentItem(), rock);
}

TEST_F(BrowseWindowTest, EnterGrowsAndTheRightButtonSelects) {
  QTreeWidgetItem* rock = addDatabase(QStringLiteral("rock"), kRock);
  select(rock);
  control<QTreeWidget>(form, "Tree")->setFocus();
  QTest::keyClick(control<QTreeWidget>(form, "Tree"), Qt::Key_Return);
  EXPECT_EQ(texts(rock), QStringList({"CD07", "CD08"}));

  // Fetched only now, since the disk nodes exist once Enter has grown the level.
  QTreeWidgetItem* cd08 = child(rock, "CD08");
  QTest::mouseClick(control<QTreeWidget>(form, "Tree")->viewport(), Qt::RightButton, {},
                    control<QTreeWidget>(form, "Tree")->visualItemRect(cd08).center());
  EXPECT_EQ(control<QTreeWidget>(form, "Tree")->currentItem(), cd08);
  // Both songs of CD08 in the order they were added, which shows that the right click also
  // reloaded the grid.
  EXPECT_EQ(gridColumn("skladba"), QStringList({"Innuendo", "Help"}));
}

TEST_F(BrowseWindowTest, FoldersGrowAllDepthsInCollationOrder) {
  // The default locale is shared by the whole process. The destructor sets it back to C even when
  // the test leaves early, so later tests are not sorted by English rules.
  struct LocaleGuard {
    LocaleGuard() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~LocaleGuard() { QLocale::setDefault(QLocale::c()); }
  } english;
  QTreeWidgetItem* db =
      addDatabase(QStringLiteral("mix"), {{"a", "1", "x", "D1", "E:\\Zeta\\In\\a.mp3"},
                                          {"a", "2", "x", "D1", "E:\\Alpha\\b.mp3"},
                                          {"a", "3", "x", "D1", "E:\\beta\\Deep\\Er\\c.mp3"},
                                          {"a", "4", "x", "D1", "E:\\ALPHA\\d.mp3"}});
  select(db);
  // Disks are grown first so that the folder level can be asked for below a disk node.
  treeCommand(control<QAction>(form, "tmiMP3disky"));
  QTreeWidgetItem* disk = child(db, "D1");
  select(disk);
  treeCommand(control<QAction>(form, "tmiAdresare"));
  // The collation of the locale, not code points (which put "Zeta" before "beta").
  EXPECT_EQ(texts(disk), QStringList({"Alpha", "beta", "Zeta"}));
  // Two levels down without another command: the whole path beta, Deep, Er came from a single
  // song.
  QTreeWidgetItem* deep = child(child(disk, "beta"), "Deep");
  EXPECT_EQ(texts(deep), QStringList({"Er"}));
  select(child(deep, "Er"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Sonarch -> mix / D1 / beta / Deep / Er"));
  // Each folder on the path counts, so only the song in E:\beta\Deep\Er is left.
  EXPECT_EQ(gridColumn("skladba"), QStringList({"3"}));
}

TEST_F(BrowseWindowTest, TheTreeSortsAsTheGridInTheInterfaceLanguage) {
  // The locale is C here: the order is the interface language's (Slovak), not the system's.
  QTreeWidgetItem* db = addDatabase(QStringLiteral("mix"), {{"Dušan", "1", "x", "D1", "E:\\a.mp3"},
                                                            {"Všetko najlepšie", "2", "x", "D1", "E:\\b.mp3"},
                                                            {"Dáša", "3", "x", "D1", "E:\\c.mp3"},
                                                            {"Čierna skrinka", "4", "x", "D1", "E:\\d.mp3"},
                                                            {"Cyril", "5", "x", "D1", "E:\\e.mp3"},
                                                            {"dano", "6", "x", "D1", "E:\\f.mp3"}});
  // Without songs: only the names matter, to see where the new nodes are placed among the
  // databases.
  addDatabase(QStringLiteral("alfa"), {});
  addDatabase(QStringLiteral("Zoo"), {});
  QTreeWidget* tree = control<QTreeWidget>(form, "Tree");
  QStringList databases;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) databases << tree->topLevelItem(i)->text(0);
  // By code points "Zoo" would come first, since capitals precede small letters.
  EXPECT_EQ(databases, QStringList({"alfa", "mix", "Zoo"}));

  select(db);
  treeCommand(control<QAction>(form, "tmiInterpreti"));
  // Slovak sorts Č as a letter of its own after C, and á next to a. By code points the list would
  // run Cyril, Dušan, Dáša, Všetko najlepšie, dano, Čierna skrinka.
  const QStringList slovak{"Cyril", "Čierna skrinka", "dano", "Dáša", "Dušan", "Všetko najlepšie"};
  EXPECT_EQ(texts(db), slovak);
  // A column's first choice sorts it downwards, the second upwards.
  control<QAction>(form, "miTriedInt")->trigger();
  control<QAction>(form, "miTriedInt")->trigger();
  // Each artist has one song, so the grid column can be compared directly with the tree level.
  EXPECT_EQ(gridColumn("interpret"), slovak);
}

}  // namespace
