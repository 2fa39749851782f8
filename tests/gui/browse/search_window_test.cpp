/*
 * Checks that the search window narrows the grid, the totals and newly grown tree levels while its
 * box is checked, and has no effect otherwise. Enter in a field applies the patterns; unchecking
 * the box or closing the window lifts them. Each test starts with the database node selected and
 * the search window open.
 */
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "browse_window_fixture.h"
#include "gui/browse/search_form.h"

namespace {

// The artists are chosen to tell matches apart: two begin with "queen" in different case, and "The
// Queens" has it only in the middle.
const std::vector<SongRow> kRock = {
    {"Queen", "Bohemian Rhapsody", "Best", "CD07", "E:\\a.mp3", 355, 5000},
    {"queen", "Innuendo", "Innuendo", "CD08", "F:\\c.mp3", 390, 6000},
    {"Abba", "Waterloo", "Best", "CD09", "E:\\d.mp3", 165, 2500},
    {"The Queens", "Help", "Help!", "CD08", "F:\\e.mp3", 140, 2200},
};

class SearchWindowTest : public BrowseWindowTest {
 protected:
  void SetUp() override {
    // The base version shows the main window and has to run first.
    BrowseWindowTest::SetUp();
    rock = addDatabase(QStringLiteral("rock"), kRock);
    // The search command is enabled only when the node has songs, and a disabled action ignores
    // trigger().
    select(rock);
    control<QAction>(form, "miVyhlSkl")->trigger();
    search = form.windows().SearchForm;
  }

  void typeAndEnter(QLineEdit* edit, const char* text) {
    edit->setFocus();
    QTest::keyClicks(edit, QString::fromUtf8(text));
    QTest::keyClick(edit, Qt::Key_Return);
  }

  QTreeWidgetItem* rock = nullptr;
  TSearchForm* search = nullptr;
};

TEST_F(SearchWindowTest, EnterChecksTheBoxAndClosingShowsTheWholeNode) {
  ASSERT_TRUE(search->isVisible());
  EXPECT_EQ(search->findChild<QLineEdit*>(QStringLiteral("ebInter"))->maxLength(), 50);
  QTest::keyClicks(search->ebInter, QStringLiteral("queen"));
  EXPECT_EQ(form.browse().gridColumns()->rowCount(), 4);  // typing alone reads nothing
  QTest::keyClick(search->ebInter, Qt::Key_Return);
  EXPECT_TRUE(search->cbAktiv->isChecked());
  // The pattern ignores case and matches from the beginning, so "The Queens" is left out.
  EXPECT_EQ(gridColumn("skladba"), QStringList({"Bohemian Rhapsody", "Innuendo"}));

  // Enter while checked reads the list again with the new pattern.
  search->ebInter->setText(QStringLiteral("%queen"));
  QTest::keyClick(search->ebInter, Qt::Key_Return);
  // The leading % lets the match start anywhere, and "The Queens" joins the other two although an
  // s follows.
  EXPECT_EQ(form.browse().gridColumns()->rowCount(), 3);

  QTest::mouseClick(search->ZatvorBtn, Qt::LeftButton);
  EXPECT_FALSE(search->isVisible());
  EXPECT_FALSE(search->cbAktiv->isChecked());
  EXPECT_EQ(form.browse().gridColumns()->rowCount(), 4);

  control<QAction>(form, "miVyhlSkl")->trigger();
  // Closing switches the search off but keeps the typed pattern for the next time.
  EXPECT_EQ(search->ebInter->text(), QStringLiteral("%queen"));
  EXPECT_FALSE(search->cbAktiv->isChecked());
  QTest::keyClick(search, Qt::Key_Escape);
  EXPECT_FALSE(search->isVisible());
}

TEST_F(SearchWindowTest, AnActiveSearchNarrowsLevelsAndTotals) {
  typeAndEnter(search->ebAlb, "best");
  EXPECT_EQ(form.browse().gridColumns()->rowCount(), 2);
  EXPECT_EQ(panel(2), QStringLiteral("2"));
  EXPECT_EQ(panel(0), QStringLiteral("4"));
  // The two songs of the album "Best" last 355 + 165 = 520 seconds, or 8:40.
  EXPECT_EQ(panel(3), QStringLiteral("00:08:40"));
  control<QTreeWidget>(form, "Tree")->setCurrentItem(rock);
  treeCommand(control<QAction>(form, "tmiMP3disky"));
  // CD08 holds no song from "Best", so the active search drops it from the level.
  EXPECT_EQ(texts(rock), QStringList({"CD07", "CD09"}));

  // Unchecked, the window narrows nothing.
  search->cbAktiv->setChecked(false);
  EXPECT_EQ(form.browse().gridColumns()->rowCount(), 4);
  // The grid follows the box at once, but the tree level has to be grown again to show all the
  // disks.
  treeCommand(control<QAction>(form, "tmiMP3disky"));
  EXPECT_EQ(texts(rock), QStringList({"CD07", "CD08", "CD09"}));
}

}  // namespace
