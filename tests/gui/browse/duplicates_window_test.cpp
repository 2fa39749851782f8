#include "browse_window_fixture.h"

namespace {

using DuplicatesWindowTest = BrowseWindowTest;

// "Skladby uložené viackrát" turns the grid into the groups, kept together and sorted
// by artist and title; a disk node narrows them and the totals follow; choosing the
// command again shows every song.
TEST_F(DuplicatesWindowTest, TheGridShowsTheGroupsAndTheTreeTotalsFollow) {
  QTreeWidgetItem* rock =
      addDatabase(QStringLiteral("rock"), {{"Queen", "Home", "?", "CD1", "E:\\a.mp3", 200, 1024},
                                           {"Abba", "Waterloo", "?", "CD1", "E:\\b.mp3", 170, 2048},
                                           {"ABBA", "Waterloo", "?", "CD2", "E:\\b.mp3", 171, 2048},
                                           {"Queen", "Home", "?", "CD2", "E:\\a.mp3", 200, 1024},
                                           {"Single", "Only once", "?", "CD2", "E:\\c.mp3", 100, 1024}});
  select(rock);
  ASSERT_EQ(form.browse().songList()->songCount(), 5);
  QAction* item = control<QAction>(form, "miDuplSkl");
  ASSERT_TRUE(item->isEnabled());
  item->trigger();

  EXPECT_TRUE(item->isChecked());
  EXPECT_EQ(gridColumn("interpret"), (QStringList{QStringLiteral("Abba"), QStringLiteral("ABBA"),
                                                  QStringLiteral("Queen"), QStringLiteral("Queen")}));
  EXPECT_EQ(panel(2), QStringLiteral("4"));
  EXPECT_EQ(panel(3), QStringLiteral("00:12:21"));  // 170 + 171 + 200 + 200 seconds

  form.browse().ExpandNode(rock, NodeKind::Disk);
  select(child(rock, "CD2"));
  EXPECT_EQ(gridColumn("interpret"), (QStringList{QStringLiteral("ABBA"), QStringLiteral("Queen")}));
  EXPECT_EQ(panel(3), QStringLiteral("00:06:11"));

  select(rock);
  item->trigger();
  EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(form.browse().songList()->songCount(), 5);
}

}  // namespace
