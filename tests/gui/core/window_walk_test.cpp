// The main window as a user meets it after start-up: shown, active, with databases in
// the data folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/browse/tree_node_item.h"
#include "gui/core/status_bar.h"
#include "gui/core/tree_images.h"
#include "gui/main/main_form.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

// The window holds a pointer to dialogs and works on files in folder, so form is declared after
// both and is destroyed before them. The pointer tree belongs to the window and is set by the
// constructor.
class WindowWalkTest : public ::testing::Test {
 protected:
  // The two databases have to be on disk before the window is built, since the tests expect
  // start-up to find them. The constructor uses EXPECT_ because gtest's ASSERT_ macros cannot
  // return from a constructor; a failed wait is recorded and the test body still runs.
  WindowWalkTest() {
    for (const char* name : {"jazz", "rock"})
      SongTable::CreateSongTable(folder.dataFolder() + QStringLiteral("/%1.db").arg(QLatin1String(name)));
    form = std::make_unique<TMainForm>(ProgramPaths::forProgramFolder(folder.root()), &dialogs);
    form->CreateOtherWindows();
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    tree = control<QTreeWidget>(*form, "Tree");
    // The tree gets its nodes while events are processed, so the tests may use topLevelItem(0) and
    // (1) only after this wait.
    EXPECT_TRUE(QTest::qWaitFor([this] { return tree->topLevelItemCount() == 2; }));
  }

  // Either sign counts as open, so EXPECT_FALSE(databaseOpen()) demands both: no current table in
  // the catalogue and a closed song list.
  bool databaseOpen() {
    return !form->catalogue().CurrentTable().isEmpty() || form->browse().songList()->isOpen();
  }

  TempDataFolder folder;
  ScriptedDialogs dialogs;
  std::unique_ptr<TMainForm> form;
  QTreeWidget* tree = nullptr;
};

}  // namespace

TEST_F(WindowWalkTest, NothingOpensUntilTheUserSelectsANode) {
  // Focus arrives as by the Tab key, without a click that would itself select a node.
  tree->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_TRUE(tree->hasFocus());
  EXPECT_FALSE(databaseOpen());
  QTest::keyClick(form.get(), Qt::Key_F3, Qt::ControlModifier);
  EXPECT_FALSE(databaseOpen()) << "Ctrl+F3 chose a database by itself";

  // The focus made jazz Qt's current item; the keys select from there, as a click does.
  QTest::keyClick(tree, Qt::Key_Down);
  EXPECT_TRUE(databaseOpen());
  // The Down key moves from jazz at index 0 to rock at index 1, so rock.db must be the table
  // opened.
  EXPECT_EQ(form->catalogue().CurrentTable(), QStringLiteral("rock.db"));
  // An item view takes mouse events on its viewport, and visualItemRect() gives coordinates in
  // that viewport, so the click must be sent there and not to the tree.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    tree->visualItemRect(tree->topLevelItem(0)).center());
  EXPECT_EQ(form->catalogue().CurrentTable(), QStringLiteral("jazz.db"));
}

TEST_F(WindowWalkTest, StatusBarPanelsHintUnderTheMovedPointer) {
  auto* bar = control<TStatusBar>(*form, "SBar");
  // Each x lies inside a different panel, from left to right.
  const struct {
    int x;
    const char* hint;
  } cases[] = {{30, "počet všetkých skladieb v databáze"},
               {100, "počet skladieb zodpovedajúcich filtru"},
               {170, "Celkový čas"},
               {250, "Celková kapacita"},
               {400, "hlásenia programu"}};
  for (const auto& c : cases) {
    QTest::mouseMove(bar, QPoint(c.x, bar->height() / 2));
    EXPECT_EQ(bar->toolTip(), QString::fromUtf8(c.hint)) << c.x;
    // The hint must also appear as text in the message panel, even when the pointer is over that
    // panel itself, as at x = 400.
    EXPECT_EQ(bar->panelText(TStatusBar::kMessagePanel), QString::fromUtf8(c.hint)) << c.x;
  }
}

TEST_F(WindowWalkTest, ToolWindowsOpenCentredOverTheMainWindow) {
  // The move gives the main window a position of its own, so the tool window has to follow it and
  // cannot pass by opening at a fixed place.
  form->move(40, 30);
  QAction* search = control<QAction>(*form, "miVyhlSkl");
  // Triggering a disabled action does nothing, so the action is enabled first.
  search->setEnabled(true);
  search->trigger();
  auto* window = control<QWidget>(*form, "SearchForm");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const QPoint offset = window->frameGeometry().center() - form->frameGeometry().center();
  // A small difference is allowed for rounding and frames: an offset of (2, -1) has length 3 and
  // passes, (3, 2) has length 5 and fails.
  EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
  EXPECT_TRUE(form->screen()->availableGeometry().contains(window->frameGeometry()));
}

TEST_F(WindowWalkTest, LongNamesScrollSidewaysAndShowWhole) {
  const QString name =
      QStringLiteral("A very long artist name that no narrow tree could ever show in one piece");
  QTreeWidgetItem* database = tree->topLevelItem(0);
  QTreeWidgetItem* artist = form->browse().AddTreeNode(database, name, NodeKind::Artist);
  // The rows of a collapsed node are not laid out, so without this the long name would add nothing
  // to the width of the contents.
  database->setExpanded(true);
  tree->resize(120, tree->height());
  // Layout after the resize is delayed, and the scroll bar's range is up to date only once events
  // have been processed.
  QApplication::processEvents();
  EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(artist->data(0, Qt::ToolTipRole).toString(), name);
}

TEST_F(WindowWalkTest, NodePicturesFollowTheirState) {
  const QList<QIcon> pictures = LoadTreeImages();
  // QIcon has no comparison operator, so the pictures are compared by their pixels at 16 x 16.
  const auto shows = [&pictures](QTreeWidgetItem* node, int image) {
    return node->icon(0).pixmap(16, 16).toImage() == pictures.at(image).pixmap(16, 16).toImage();
  };
  QTreeWidgetItem* database = tree->topLevelItem(0);
  EXPECT_TRUE(shows(database, TreeImageIndex(NodeKind::Database, false)));
  form->browse().AddTreeNode(database, QStringLiteral("Queen"), NodeKind::Artist);
  database->setExpanded(true);
  EXPECT_TRUE(shows(database, TreeImageIndex(NodeKind::Database, true)));
  // takeChildren() hands the children over to the caller, who must delete them. The browse
  // controller is not called here, so the picture has to follow from the loss of the children
  // alone.
  qDeleteAll(database->takeChildren());  // the database was emptied
  EXPECT_TRUE(shows(database, TreeImageIndex(NodeKind::Database, false)));
}

TEST_F(WindowWalkTest, GridColumnsFitTheirTitlesAndABoldTime) {
  auto* grid = control<QTableView>(*form, "DBGridEh");
  QFont bold = grid->font();
  bold.setBold(true);
  for (int column = 0; column < grid->model()->columnCount(); ++column) {
    const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
    // The comparison is strict, so the column is wider than its title and leaves some room around
    // it.
    EXPECT_GT(grid->columnWidth(column),
              QFontMetrics(grid->horizontalHeader()->font()).horizontalAdvance(title))
        << title.toStdString();
  }
  const int time = grid->model()->columnCount() - 1;  // the design order ends with the time
  // Bold text is usually wider than plain text, so the time is measured in bold at its full eight
  // characters.
  EXPECT_GT(grid->columnWidth(time), QFontMetrics(bold).horizontalAdvance(QStringLiteral("00:00:00")));
}
