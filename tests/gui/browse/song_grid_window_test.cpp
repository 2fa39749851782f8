/*
 * Checks the song grid: its columns, sorting, marking, deleting, dragging and pop-up menus, and
 * the hints of the status bar. Every test starts with the four songs of one database in the grid,
 * in the order they were added. Sorting and deleting read the list again, so the tests look at the
 * order of a column and not at single cells. Marks belong to the song list and steer which
 * commands are offered.
 */
#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include "browse_window_fixture.h"
#include "gui/browse/grid_marking.h"
#include "gui/core/grid_songs_drag.h"
#include "gui/playback/playlist_controller.h"
#include "playback/playlist.h"
#include "settings/message_texts.h"

namespace {

// Tracks and lengths are out of order on purpose, so an unsorted list differs from each sorted
// one. Artist A occurs twice to give a second sort key something to decide.
const std::vector<SongRow> kSongs = {
    {"B", "one", "x", "D1", "E:\\a.mp3", 600, 100, 3},
    {"A", "two", "x", "D1", "E:\\b.mp3", 3600, 100, 1},
    {"A", "three", "x", "D1", "E:\\c.mp3", 59, 100, 2},
    {"C", "four", "x", "D1", "E:\\d.mp3", 61, 100, 4},
};

class SongGridTest : public BrowseWindowTest {
 protected:
  void SetUp() override {
    BrowseWindowTest::SetUp();
    select(addDatabase(QStringLiteral("rock"), kSongs));
  }

  void clickTitle(const char* field) {
    QHeaderView* header = control<QTableView>(form, "DBGridEh")->horizontalHeader();
    const int column = form.browse().gridColumns()->columnOfField(QLatin1String(field));
    // The middle of the title is used because a press near its edge would resize the column
    // instead of sorting.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }

  SortMarker marker(const char* field) {
    return form.browse().gridColumns()->markerOf(
        form.browse().gridColumns()->columnOfField(QLatin1String(field)));
  }
};

TEST_F(SongGridTest, ShowsItsDesignColumnsWithTheComputedTime) {
  const QStringList titles = {"stopa", "Skladba", "Interpret", "Album", "čas"};
  for (int i = 0; i < titles.size(); ++i)
    EXPECT_EQ(form.browse().gridColumns()->headerData(i, Qt::Horizontal).toString(), titles[i]);
  // The hours appear only when there are any: 3600 seconds give 01:00:00, while 600 give 10:00.
  EXPECT_EQ(gridColumn("time"), QStringList({"10:00", "01:00:00", "00:59", "01:01"}));
  EXPECT_EQ(gridColumn("track"), QStringList({"3", "1", "2", "4"}));
}

TEST_F(SongGridTest, TitleClicksSortDownUpAndNot) {
  clickTitle("track");
  EXPECT_EQ(marker("track"), SortMarker::Down);
  EXPECT_EQ(gridColumn("track"), QStringList({"4", "3", "2", "1"}));
  clickTitle("track");
  EXPECT_EQ(marker("track"), SortMarker::Up);
  EXPECT_EQ(gridColumn("track"), QStringList({"1", "2", "3", "4"}));
  clickTitle("track");
  // The third click drops the column from the sorting, and the songs return to the order they were
  // added in.
  EXPECT_EQ(marker("track"), SortMarker::None);
  EXPECT_EQ(gridColumn("track"), QStringList({"3", "1", "2", "4"}));
  EXPECT_EQ(form.browse().SortClause(), QString());

  // The time sorts by its seconds, not by its text; the menu steps the same way.
  clickTitle("time");
  // 3600, 600, 61 and 59 seconds. Sorted downwards as text, "10:00" would come before "01:00:00".
  EXPECT_EQ(gridColumn("time"), QStringList({"01:00:00", "10:00", "01:01", "00:59"}));
  control<QAction>(form, "miTriedCas")->trigger();
  EXPECT_EQ(gridColumn("time"), QStringList({"00:59", "01:01", "10:00", "01:00:00"}));
  control<QAction>(form, "miTriedSto")->trigger();
  // Time was chosen first, yet track leads: the keys follow the position of the columns, and track
  // stands to the left. The clause starts with a space so that it can be appended to a query.
  EXPECT_EQ(form.browse().SortClause(), QStringLiteral(" order by track DESC, sekundy ASC"));

  // One click clears every sorted column, where a title click changes only its own.
  QTest::mouseClick(control<QToolButton>(form, "bbNetriedBtn"), Qt::LeftButton);
  EXPECT_EQ(marker("time"), SortMarker::None);
  EXPECT_EQ(marker("track"), SortMarker::None);
  EXPECT_EQ(gridColumn("track"), QStringList({"3", "1", "2", "4"}));
}

TEST_F(SongGridTest, MovingASortedColumnLeftMakesItThePrimaryKey) {
  form.browse().ToggleSortColumn(QStringLiteral("track"));
  // Two calls, because the first sorts downwards and the second upwards.
  form.browse().ToggleSortColumn(QStringLiteral("interpret"));
  form.browse().ToggleSortColumn(QStringLiteral("interpret"));
  // The artist sorts by interpret_key and not by the interpret column that is shown.
  EXPECT_EQ(form.browse().SortClause(), QStringLiteral(" order by track DESC, interpret_key ASC"));
  EXPECT_EQ(gridColumn("skladba"), QStringList({"four", "one", "three", "two"}));

  QHeaderView* header = control<QTableView>(form, "DBGridEh")->horizontalHeader();
  // moveSection() counts positions on screen while columnOfField() gives the model's column, hence
  // the conversion by visualIndex().
  header->moveSection(
      header->visualIndex(form.browse().gridColumns()->columnOfField(QStringLiteral("interpret"))), 0);
  EXPECT_EQ(form.browse().SortClause(), QStringLiteral(" order by interpret_key ASC, track DESC"));
  // Artist now decides first; track, still downwards, only orders the two songs of A: "three" with
  // track 2 before "two" with track 1.
  EXPECT_EQ(gridColumn("skladba"), QStringList({"three", "two", "one", "four"}));
}

TEST_F(SongGridTest, DeletingMarkedSongsAsksFirst) {
  clickRow(0, Qt::ControlModifier);
  clickRow(2, Qt::ControlModifier);
  EXPECT_EQ(form.browse().songList()->markedCount(), 2);
  EXPECT_TRUE(control<QAction>(form, "gmiVymaz")->isEnabled());
  EXPECT_TRUE(control<QToolButton>(form, "bbVymazOznBtn")->isEnabled());

  // The answer must be set before the click, because the question is asked and answered while the
  // click is handled.
  dialogs.answerYesNo(false);
  QTest::mouseClick(control<QToolButton>(form, "bbVymazOznBtn"), Qt::LeftButton);
  ASSERT_EQ(dialogs.count(QStringLiteral("question")), 1);
  EXPECT_EQ(dialogs.shown().back().text, form.catalogue().texts().MessageText(10));
  EXPECT_EQ(dialogs.shown().back().caption, QStringLiteral("Potvrdenie"));
  // Refusing leaves both the songs and the marks as they were, so the second attempt needs no new
  // marking.
  EXPECT_EQ(form.browse().gridColumns()->rowCount(), 4);
  EXPECT_EQ(form.browse().songList()->markedCount(), 2);

  dialogs.answerYesNo(true);
  control<QTableView>(form, "DBGridEh")->setFocus();
  QTest::keyClick(control<QTableView>(form, "DBGridEh"), Qt::Key_Delete, Qt::ControlModifier);
  // The count runs over the whole test: one question from the button and one from the key.
  EXPECT_EQ(dialogs.count(QStringLiteral("question")), 2);
  // Rows 0 and 2 were marked, so "one" and "three" are gone.
  EXPECT_EQ(gridColumn("skladba"), QStringList({"two", "four"}));
  EXPECT_EQ(panel(0), QStringLiteral("2"));
  EXPECT_EQ(panel(2), QStringLiteral("2"));
  EXPECT_EQ(form.browse().songList()->markedCount(), 0);
  EXPECT_FALSE(control<QToolButton>(form, "bbVymazOznBtn")->isEnabled());
}

// Each job enables its own items of the two pop-up menus as they show: playing, the
// playlist and the editing by the list and the playlist, the tree's editing by the node.
// Nothing can play here (the play button stays off), so the grid offers neither playing
// nor adding.
TEST_F(SongGridTest, PopupMenusOfferEachJobsItemsByTheListAndThePlaylist) {
  // Answers the names that are enabled, in the order given, so one comparison covers the items
  // that are on and those that are off.
  const auto enabled = [this](std::initializer_list<const char*> names) {
    QStringList on;
    for (const char* name : names)
      if (control<QAction>(form, name)->isEnabled()) on << QLatin1String(name);
    return on;
  };
  const auto gridItems = {"gmiHrajSkl", "gmiPridDoPl", "gmiEdit", "gmiVymazPl"};
  const auto treeItems = {"tmiHrajSkl", "tmiPridDoPl", "tmiVymazPl", "tmiNovyInt", "tmiNovyAlb", "tmiVymaz"};
  // The expected lists below hold only while nothing can play, so the test stops here if that
  // changes.
  ASSERT_FALSE(control<QToolButton>(form, "bbPlayBtn")->isEnabled());
  // The item states are worked out as the menu is about to show, so the signal has to precede each
  // reading.
  emit control<QMenu>(form, "GridPM")->aboutToShow();
  EXPECT_EQ(enabled(gridItems), QStringList({"gmiEdit"}));
  emit control<QMenu>(form, "TreePM")->aboutToShow();
  // On a database node the tree offers playing and adding even though the grid does not; a new
  // artist or album name is not offered there.
  EXPECT_EQ(enabled(treeItems), QStringList({"tmiHrajSkl", "tmiPridDoPl", "tmiVymaz"}));

  TPlaylistEntry entry;
  entry.Title = QStringLiteral("B - one");
  form.playlists().playlist().append({entry});
  // The entry went straight into the playlist, so the buttons and menu items have to be told.
  form.playlists().UpdatePlaylistButtons();
  emit control<QMenu>(form, "GridPM")->aboutToShow();
  EXPECT_EQ(enabled(gridItems), QStringList({"gmiEdit", "gmiVymazPl"}));
  emit control<QMenu>(form, "TreePM")->aboutToShow();
  EXPECT_EQ(enabled(treeItems), QStringList({"tmiHrajSkl", "tmiPridDoPl", "tmiVymazPl", "tmiVymaz"}));
  EXPECT_EQ(enabled({"miVymazPl", "miOdoPlDoWamp"}), QStringList({"miVymazPl", "miOdoPlDoWamp"}));

  control<QAction>(form, "miVymazPl")->trigger();
  // These two main menu items change with the playlist itself, without a menu signal; those of the
  // pop-up wait for the signal below.
  EXPECT_TRUE(enabled({"miVymazPl", "miOdoPlDoWamp"}).isEmpty());
  emit control<QMenu>(form, "GridPM")->aboutToShow();
  EXPECT_EQ(enabled(gridItems), QStringList({"gmiEdit"}));
}

TEST_F(SongGridTest, MarkAllIsOfferedOnlyWhileARowIsMarked) {
  emit control<QMenu>(form, "GridPM")->aboutToShow();
  // Unmarked, the grid offers neither marking all nor deleting, though it holds songs.
  EXPECT_FALSE(control<QAction>(form, "gmiVsetko")->isEnabled());
  EXPECT_FALSE(control<QAction>(form, "gmiVymaz")->isEnabled());
  EXPECT_TRUE(control<QAction>(form, "gmiEdit")->isEnabled());  // the list holds songs

  clickRow(1, Qt::ControlModifier);
  emit control<QMenu>(form, "GridPM")->aboutToShow();
  EXPECT_TRUE(control<QAction>(form, "gmiVsetko")->isEnabled());
  control<QAction>(form, "gmiVsetko")->trigger();
  EXPECT_EQ(form.browse().songList()->markedCount(), 4);
  // Marking every row must not move the current one, set by the click on row 1.
  EXPECT_EQ(control<QTableView>(form, "DBGridEh")->currentIndex().row(), 1);

  // A plain click moves the current row and takes the marks away.
  clickRow(3);
  EXPECT_EQ(form.browse().songList()->markedCount(), 0);
  EXPECT_EQ(form.browse().currentSongTitle(), QStringLiteral("C - four"));
  EXPECT_EQ(control<QLabel>(form, "LabDiskPath")->text(), QStringLiteral("D1 -> ?:\\d.mp3"));
}

TEST_F(SongGridTest, DraggingAMarkedRowCarriesTheMarkedSongs) {
  clickRow(2, Qt::ControlModifier);
  clickRow(0, Qt::ControlModifier);
  // Read from the list rather than written out, so the drag is compared with the ids in the list's
  // own order.
  const QList<int> marked = form.browse().songList()->markedIds();
  ASSERT_EQ(marked.size(), 2);

  // A press on a marked row keeps the marks for the drag that follows.
  QWidget* viewport = control<QTableView>(form, "DBGridEh")->viewport();
  const QPoint from =
      control<QTableView>(form, "DBGridEh")->visualRect(form.browse().gridColumns()->index(2, 1)).center();
  QTest::mousePress(viewport, Qt::LeftButton, {}, from);
  // Built by hand to carry the pressed left button. Three times the start distance is clearly
  // enough for the move to count as a drag.
  QMouseEvent move(QEvent::MouseMove, from + QPoint(0, 3 * QApplication::startDragDistance()),
                   viewport->mapToGlobal(from), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  auto* drag = control<QTableView>(form, "DBGridEh")->findChild<QDrag*>();
  // ASSERT, because the next line uses the pointer.
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(GridSongIds(drag->mimeData()), marked);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, from);
  // The drag used up the press, so the release after it leaves the marks alone.
  EXPECT_EQ(form.browse().songList()->markedCount(), 2);

  // Without a drag, the release takes the marks away.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, from);
  EXPECT_EQ(form.browse().songList()->markedCount(), 0);
}

TEST_F(SongGridTest, StatusBarHintsFollowThePointer) {
  struct Case {
    int x;
    QString hint;
  };
  // Each x falls on a different part of the bar; an empty hint marks a part that has none, such as
  // at 65 and 305.
  const Case cases[] = {{30, form.catalogue().texts().MessageText(25)},  {65, QString()},
                        {100, form.catalogue().texts().MessageText(26)}, {150, QStringLiteral("Celkový čas")},
                        {250, QStringLiteral("Celková kapacita")},       {305, QString()},
                        {400, form.catalogue().texts().MessageText(27)}};
  for (const Case& c : cases) {
    // Reset in each round, so that a hint left from the previous part cannot pass for this one.
    control<TStatusBar>(form, "SBar")->setPanelText(TStatusBar::kMessagePanel, QStringLiteral("before"));
    const QPointF at(c.x, control<TStatusBar>(form, "SBar")->height() / 2);
    // No button is held: the hint follows mere hovering.
    QMouseEvent move(QEvent::MouseMove, at, control<TStatusBar>(form, "SBar")->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control<TStatusBar>(form, "SBar"), &move);
    EXPECT_EQ(control<TStatusBar>(form, "SBar")->toolTip(), c.hint) << c.x;
    // Over a part without a hint the tool tip is emptied, but the message panel keeps the text it
    // had.
    EXPECT_EQ(panel(6), c.hint.isEmpty() ? QStringLiteral("before") : c.hint) << c.x;
  }
}

}  // namespace
