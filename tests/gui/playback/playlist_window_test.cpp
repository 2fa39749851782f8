/*
 * Drives the playlist window through the same actions, buttons, keys and mouse events a user has,
 * then compares the playlist's entries with what the window shows. The fixture selects a database
 * node whose songs partly lack files, and most tests begin by adding that node through the tree's
 * menu. The playlist holds entries, marks and the current index; the list view, the total time and
 * the enabled buttons are expected to follow it, and marks made in the view to flow back. Line
 * layout is tested without a window, by calling the layout function directly.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/core/track_bar.h"
#include "gui/main/main_form.h"
#include "gui/playback/player_controller.h"
#include "gui/playback/playlist_controller.h"
#include "gui/playback/playlist_delegate.h"
#include "gui/playback/playlist_drop.h"
#include "gui/playback/playlist_form.h"
#include "gui/playback/playlist_window_player.h"
#include "gui/settings/settings_controller.h"
#include "playback/playlist.h"
#include "support/drive_mappings.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/song_files.h"
#include "support/temp_data_folder.h"

namespace {

// The main window over a database "rock" of three songs on disk E, two of whose files
// exist; F is an empty CD drive. The database node is selected.
class PlaylistWindowTest : public ::testing::Test {
 protected:
  // The playlist window does not come with the main form itself; it has to be created here before
  // window() can be used.
  PlaylistWindowTest() { form.CreateOtherWindows(); }

  // Runs while form is being initialised, so folder and drives must be declared before it. E is
  // already registered by then, through the initialiser of disk.
  ProgramPaths programPaths() {
    drives.addEmpty(QLatin1Char('F'));
    ProgramPaths paths = folder.programPaths();
    paths.settingsFile = drives.settingsFile();
    return paths;
  }

  void SetUp() override {
    const QString path = folder.dataFolder() + QStringLiteral("/rock.db");
    ASSERT_TRUE(SongTable::CreateSongTable(path));
    {
      // The inner block destroys this table before the node is selected below, which opens the
      // same database through the browse list.
      SongTable table(path);
      ASSERT_TRUE(table.open());
      const struct {
        const char* artist;
        const char* title;
        const char* file;
        int seconds;
      } songs[] = {{"Queen", "One Vision", "music/one.mp3", 3300},
                   {"Abba", "SOS", "music/sos.mp3", 200},
                   {"Toto", "Africa", "music/africa.mp3", 400}};
      for (const auto& s : songs) {
        TSongInfo song;
        song.interpret = QString::fromUtf8(s.artist);
        song.skladba = QString::fromUtf8(s.title);
        song.sekundy = s.seconds;
        song.disklab = QStringLiteral("ROOT");
        // Equals the serial E is registered with, although the label ROOT differs from the drive's
        // CD07. The tests still expect the existing songs under E.
        song.serial = 0x1A2B3C4D;
        song.subor =
            QStringLiteral("E:\\") + QString::fromUtf8(s.file).replace(QLatin1Char('/'), QLatin1Char('\\'));
        ASSERT_TRUE(table.InsertSong(song));
      }
    }
    // music/sos.mp3 is deliberately not written; it is the missing file that the tests count on.
    ASSERT_TRUE(writeBytes(disk + QStringLiteral("/music/one.mp3"), "x"));
    ASSERT_TRUE(writeBytes(disk + QStringLiteral("/music/africa.mp3"), "x"));
    rock = form.browse().AddTreeNode(nullptr, QStringLiteral("rock"), NodeKind::Database);
    control<QTreeWidget>(form, "Tree")->setCurrentItem(rock);
    ASSERT_TRUE(form.browse().songList()->isOpen());
  }

  TPlaylistForm& window() { return *form.windows().PlaylistForm; }
  Playlist& playlist() { return form.playlists().playlist(); }
  QStringList titles() {
    QStringList list;
    for (const TPlaylistEntry& entry : playlist().Entries()) list << entry.Title;
    return list;
  }
  // F7 in the tree's menu, as the user gives it.
  void addTreeNode() {
    // Emitting the signal stands in for opening the menu, and the action must be enabled after it.
    // A failed assertion here leaves only this helper, so callers check the playlist themselves.
    emit control<QMenu>(form, "TreePM")->aboutToShow();
    QAction* add = control<QAction>(form, "tmiPridDoPl");
    ASSERT_TRUE(add->isEnabled());
    add->trigger();
  }
  // Replaces the earlier marks instead of adding to them. The rows are gathered first, so the
  // selection model gets them in a single call.
  void mark(const QList<int>& rows) {
    QItemSelection selection;
    for (const int row : rows) {
      const QModelIndex index = window().lbPlaylist->model()->index(row, 0);
      selection.select(index, index);
    }
    window().lbPlaylist->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  }

  TempDataFolder folder;
  DriveMappings drives;
  QString disk = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  ScriptedDialogs dialogs;
  TMainForm form{programPaths(), &dialogs};
  QTreeWidgetItem* rock = nullptr;
};

TEST_F(PlaylistWindowTest, F7AddsTheNodesExistingSongsAndShowsTheWindowF8EmptiesIt) {
  EXPECT_FALSE(window().isVisible());
  EXPECT_FALSE(control<QAction>(form, "miVymazPl")->isEnabled());
  addTreeNode();
  // "Abba - SOS" is left out because its file is missing and the option for existing files is
  // still on.
  EXPECT_EQ(titles(), (QStringList{"Queen - One Vision", "Toto - Africa"}));
  EXPECT_EQ(playlist().entry(0).Path, QStringLiteral("E:\\music\\one.mp3"));
  EXPECT_EQ(playlist().CurrentIndex(), 0);
  EXPECT_TRUE(window().isVisible());
  // 3300 + 400 = 3700 seconds, that is 1 hour, 1 minute and 40 seconds.
  EXPECT_EQ(window().LabCelkCas->text(), QStringLiteral("01:01:40"));
  EXPECT_EQ(window().lbPlaylist->model()->rowCount(), 2);
  for (const char* name : {"VymazAllBtn", "InvertBtn", "SaveBtn", "FileExistsBtn", "LoadBtn"})
    EXPECT_TRUE(control<QToolButton>(window(), name)->isEnabled()) << name;
  EXPECT_FALSE(window().VymazOznBtn->isEnabled());
  EXPECT_TRUE(control<QAction>(form, "miVymazPl")->isEnabled());

  // Without "only existing songs" the missing one comes too; a second add appends.
  form.settings().values().options.onlyExistingFiles = false;
  addTreeNode();
  EXPECT_EQ(playlist().count(), 5);
  // The second add follows the two old entries with Queen at 2, Abba at 3 and Toto at 4. The
  // database says E for Abba, but the file is not there.
  EXPECT_EQ(playlist().entry(3).Title, QStringLiteral("Abba - SOS"));
  EXPECT_EQ(playlist().entry(3).Path, QStringLiteral("F:\\music\\sos.mp3"));  // the CD drive's letter
  // The second add brings 3300 + 200 + 400 = 3900 seconds, so the total is 7600, or 2:06:40.
  EXPECT_EQ(window().LabCelkCas->text(), QStringLiteral("02:06:40"));

  control<QAction>(form, "miVymazPl")->trigger();
  EXPECT_TRUE(playlist().isEmpty());
  // An empty playlist has no current entry, which is reported as -1. Loading stays possible, as it
  // needs no entries.
  EXPECT_EQ(playlist().CurrentIndex(), -1);
  EXPECT_EQ(window().LabCelkCas->text(), QStringLiteral("00:00"));
  EXPECT_FALSE(window().VymazAllBtn->isEnabled());
  EXPECT_TRUE(window().LoadBtn->isEnabled());
  EXPECT_FALSE(control<QAction>(form, "miVymazPl")->isEnabled());
}

TEST_F(PlaylistWindowTest, TheGridsMarkedSongsComeInTheOrderMarked) {
  SongListModel& list = *form.browse().songList();
  ASSERT_EQ(list.rowCount(), 3);
  // Row 2 is marked before row 0, so a playlist built in grid order would fail. The expected
  // titles are read from the grid, which keeps the test independent of its sorting.
  for (const int row : {2, 0}) list.setMarked(row, true);
  form.playlists().AddGridSelectionToPlaylist();
  QStringList expected{list.titleAt(2), list.titleAt(0)};
  EXPECT_EQ(titles(), expected);
}

TEST_F(PlaylistWindowTest, TheListsMarksAreThePlaylistsMarks) {
  form.settings().values().options.onlyExistingFiles = false;
  addTreeNode();
  ASSERT_EQ(playlist().count(), 3);
  mark({0, 1});
  // The selection was made in the view alone, so this shows that it reaches the playlist.
  EXPECT_EQ(playlist().marks(), (QList<bool>{true, true, false}));
  EXPECT_TRUE(window().VymazOznBtn->isEnabled());

  // With rows 0 and 1 marked out of three, inverting leaves row 2 alone.
  window().InvertBtn->click();
  EXPECT_EQ(window().lbPlaylist->selectionModel()->selectedRows().size(), 1);
  EXPECT_TRUE(window().lbPlaylist->selectionModel()->isRowSelected(2, {}));

  // The Delete key in the list removes the marked line; the current entry stays.
  window().lbPlaylist->setFocus();
  // Row 2, "Toto - Africa", goes. The current entry 0 lies before it and keeps its index, and with
  // no mark left the button for removing marked lines is disabled.
  QTest::keyClick(window().lbPlaylist, Qt::Key_Delete);
  EXPECT_EQ(playlist().count(), 2);
  EXPECT_EQ(playlist().CurrentIndex(), 0);
  EXPECT_FALSE(window().VymazOznBtn->isEnabled());

  // The file of "Abba - SOS" is missing.
  window().FileExistsBtn->click();
  EXPECT_EQ(titles(), QStringList{QStringLiteral("Queen - One Vision")});
  // Only the 3300-second song remains. A total under an hour is shown without the hours part.
  EXPECT_EQ(window().LabCelkCas->text(), QStringLiteral("55:00"));

  mark({0});
  window().VymazOznBtn->click();
  EXPECT_TRUE(playlist().isEmpty());
  EXPECT_FALSE(window().FileExistsBtn->isEnabled());
}

TEST_F(PlaylistWindowTest, SaveAndLoadGoThroughTheFileDialogs) {
  addTreeNode();
  const QString file = disk + QStringLiteral("/music/list.m3u");
  dialogs.answerSaveFile(file);
  window().SaveBtn->click();
  ASSERT_EQ(dialogs.count(QStringLiteral("save")), 1);

  // Other players write playlists without the #EXTM3U line: their entries are read too.
  const QString withoutHeader = disk + QStringLiteral("/plain.m3u");
  ASSERT_TRUE(writeBytes(withoutHeader, "one.mp3\n"));
  // The files are read in the order given and a repeated one is read again. Appended to the 2
  // entries present, they give 2 + 2 + 1 + 2 = 7.
  dialogs.answerOpenFiles({file, withoutHeader, file});
  window().LoadBtn->click();
  // The entry from the plain file has no title line, so it is called "one" after its file name. It
  // is kept although no one.mp3 lies beside that playlist.
  EXPECT_EQ(titles(), (QStringList{"Queen - One Vision", "Toto - Africa", "Queen - One Vision",
                                   "Toto - Africa", "one", "Queen - One Vision", "Toto - Africa"}));
  // Saving and loading must bring back the same path, not merely the same title.
  EXPECT_EQ(playlist().entry(2).Path, playlist().entry(0).Path);
  EXPECT_TRUE(dialogs.messages().isEmpty());

  // A file that cannot be written says why.
  dialogs.answerSaveFile(folder.root());
  window().SaveBtn->click();
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("Playlist ")));
}

TEST(PlaylistLineLayoutTest, TwelveNumbersEndInOneColumnAsWideAsTheLastWithItsPoint) {
  const QFontMetrics metrics{QFont()};
  const QRect line(0, 26, 300, 13);
  // "12." is the last number of twelve lines, and its width sets the column for every row, so that
  // short numbers such as "1." end at the same place.
  const int column = metrics.horizontalAdvance(QStringLiteral("12."));
  for (int row = 0; row < 12; ++row) {
    const PlaylistLineLayout layout =
        LayOutPlaylistLine(metrics, line, row, 12, true, QStringLiteral("03:35"));
    EXPECT_EQ(layout.number, QString::number(row + 1) + QLatin1Char('.'));
    EXPECT_EQ(layout.numberRight, column + 3) << row;
    EXPECT_EQ(layout.title.left(), column + 10);
    // The length ends 3 pixels before the right edge.
    EXPECT_EQ(layout.timeLeft + metrics.horizontalAdvance(layout.time), line.right() - 3);
  }
  const PlaylistLineLayout plain = LayOutPlaylistLine(metrics, line, 0, 12, false, QStringLiteral("03:35"));
  EXPECT_TRUE(plain.number.isEmpty());
  // Without numbers no column is reserved, and the title starts 3 pixels from the left edge.
  EXPECT_EQ(plain.title.left(), 3);
}

TEST_F(PlaylistWindowTest, NavigatingWhileNothingPlaysMovesTheCurrentLineOnlyAndRepeatWraps) {
  addTreeNode();
  ASSERT_EQ(playlist().count(), 2);
  // The current line is the first of two and repeat is off, so there is nothing to go back to.
  EXPECT_FALSE(window().FirstBtn->isEnabled());
  EXPECT_FALSE(window().PrevBtn->isEnabled());
  EXPECT_TRUE(window().NextBtn->isEnabled());
  window().NextBtn->click();
  EXPECT_EQ(playlist().CurrentIndex(), 1);
  EXPECT_FALSE(form.players().player().PlaylistPlaying());
  EXPECT_FALSE(window().NextBtn->isEnabled());
  EXPECT_FALSE(window().LastBtn->isEnabled());
  EXPECT_FALSE(window().StopBtn->isEnabled());

  // clear → grey (one song) → checked (the whole playlist)
  window().cbOpakovanie->click();
  EXPECT_EQ(window().cbOpakovanie->checkState(), Qt::PartiallyChecked);
  window().cbOpakovanie->click();
  EXPECT_EQ(window().cbOpakovanie->checkState(), Qt::Checked);
  // Repeating the whole playlist makes the last line's next one the first, which is why the button
  // is enabled again. The clicks below go from 1 to 0 and back to 1.
  EXPECT_TRUE(window().NextBtn->isEnabled());
  window().NextBtn->click();
  EXPECT_EQ(playlist().CurrentIndex(), 0);
  EXPECT_TRUE(window().PrevBtn->isEnabled());
  window().PrevBtn->click();
  EXPECT_EQ(playlist().CurrentIndex(), 1);
  EXPECT_FALSE(form.players().player().PlaylistPlaying());
}

TEST_F(PlaylistWindowTest, DoubleClickOnAMissingFilePlaysNothing) {
  form.settings().values().options.onlyExistingFiles = false;
  addTreeNode();
  ASSERT_EQ(playlist().entry(1).Title, QStringLiteral("Abba - SOS"));
  // The row is refused before the current index moves: it stays 0 instead of becoming 1.
  form.playlistPlayer().PlayRow(1);
  EXPECT_EQ(playlist().CurrentIndex(), 0);
  EXPECT_FALSE(form.players().player().PlaylistPlaying());
}

TEST_F(PlaylistWindowTest, RightDragPastTheListsLowerEdgeMovesTheMarkedLineToTheEnd) {
  form.settings().values().options.onlyExistingFiles = false;
  addTreeNode();
  ASSERT_EQ(playlist().count(), 3);
  mark({0});
  QWidget* viewport = window().lbPlaylist->viewport();
  const QPoint first = window().lbPlaylist->visualRect(window().lbPlaylist->model()->index(0, 0)).center();
  QTest::mousePress(viewport, Qt::RightButton, {}, first);
  // Pressing the right button on a line is enough to start the reorder; the moves that follow only
  // carry the line.
  EXPECT_TRUE(form.playlistPlayer().reorder().DragReorder());
  const QPoint below(first.x(), viewport->height() + 20);
  // The move events are built by hand so that they report the right button as held. This first one
  // stays inside the list, 2 pixels below the press.
  QMouseEvent down(QEvent::MouseMove, QPointF(first.x(), first.y() + 2),
                   viewport->mapToGlobal(QPointF(first.x(), first.y() + 2)), Qt::NoButton, Qt::RightButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &down);
  // The line has two places to go, from row 0 to row 2. Five events outside the edge are more than
  // that, and the surplus must leave it at the end.
  for (int move = 0; move < 5; ++move) {
    QMouseEvent outside(QEvent::MouseMove, QPointF(below), viewport->mapToGlobal(QPointF(below)),
                        Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &outside);
  }
  EXPECT_EQ(titles(), (QStringList{"Abba - SOS", "Toto - Africa", "Queen - One Vision"}));
  // The mark travels with the line instead of staying at row 0.
  EXPECT_TRUE(playlist().isMarked(2));
  QTest::mouseRelease(viewport, Qt::RightButton, {}, below);
  EXPECT_FALSE(form.playlistPlayer().reorder().DragReorder());
}

TEST_F(PlaylistWindowTest, ClosingShowsAHiddenMainWindowAndTheListPartFolds) {
  form.show();
  window().show();
  window().HideMainBtn->click();
  EXPECT_TRUE(form.isHidden());
  // With the main window hidden, closing this one would leave nothing on screen, so the main
  // window has to come back.
  QTest::keyClick(&window(), Qt::Key_Escape);
  EXPECT_FALSE(window().isVisible());
  EXPECT_TRUE(form.isVisible());

  window().show();
  const int height = window().height();
  window().HideListBtn->click();
  EXPECT_TRUE(window().Panel1->isHidden());
  EXPECT_EQ(window().height(), window().ControlHeight());
  // The minimum height has to shrink with the fold, or the window could not become as low as its
  // controls. Unfolding raises it again and restores the former height.
  EXPECT_EQ(window().MinHeight(), window().ControlHeight());
  window().HideListBtn->click();
  EXPECT_FALSE(window().Panel1->isHidden());
  EXPECT_EQ(window().height(), height);
  EXPECT_GT(window().MinHeight(), window().ControlHeight());
  EXPECT_EQ(window().minimumWidth(), window().MinWidth());
}

// Drops go to the nearest widget up the parent chain that takes drops: over the list,
// its lower panel and the upper panel that is a playlist drop target.
TEST_F(PlaylistWindowTest, DropsOnTheListOrEitherPanelReachThePlaylistsDropTarget) {
  TPlaylistForm& w = window();
  const QList<QWidget*> spots{w.lbPlaylist->viewport(), w.lbPlaylist, w.VymazAllBtn, w.LabCelkCas,
                              w.cbOpakovanie,           w.LabTitul,   w.plSlideBar};
  for (QWidget* spot : spots) {
    QWidget* receiver = spot;
    while (receiver && !receiver->acceptDrops()) receiver = receiver->parentWidget();
    ASSERT_NE(receiver, nullptr) << spot->objectName().toStdString();
    // The search is limited to direct children, so a drop target that belongs to some widget
    // deeper down does not count for this receiver.
    EXPECT_NE(receiver->findChild<PlaylistDropTarget*>(QString(), Qt::FindDirectChildrenOnly), nullptr)
        << spot->objectName().toStdString() << " drops on " << receiver->objectName().toStdString();
  }
}

TEST_F(PlaylistWindowTest, TheHandOverFollowsTheEntriesAndAPlayerThatDoesNotStartKeepsThePlaylist) {
  // Test mode redirects Qt's standard locations away from the user's own folders. It applies to
  // the whole process, so it is switched off at the end.
  QStandardPaths::setTestModeEnabled(true);
  QAction* f12 = control<QAction>(form, "miOdoPlDoWamp");
  EXPECT_FALSE(window().WaBtn->isEnabled());
  EXPECT_FALSE(f12->isEnabled());
  addTreeNode();
  const int entries = playlist().count();
  ASSERT_GT(entries, 0);
  EXPECT_TRUE(window().WaBtn->isEnabled());
  EXPECT_TRUE(f12->isEnabled());

  PlaybackController& player = form.players().player();
  // Nothing exists at this path, so starting the player must fail.
  player.MP3Player1().setWinAmpPath(folder.dataFolder() + QStringLiteral("/no-such-player"));
  f12->trigger();
  // The command leaves this action checked even though the hand-over fails, and the playlist keeps
  // its entries for another try.
  EXPECT_TRUE(control<QAction>(form, "miHrajWamp")->isChecked());
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages().at(0).startsWith(QStringLiteral("Playlist sa nepodarilo odovzdať")));
  EXPECT_EQ(playlist().count(), entries);
  EXPECT_TRUE(window().WaBtn->isEnabled());

  window().VymazAllBtn->click();
  EXPECT_FALSE(window().WaBtn->isEnabled());
  EXPECT_FALSE(f12->isEnabled());
  QStandardPaths::setTestModeEnabled(false);
}

}  // namespace

TEST_F(PlaylistWindowTest, TheCurrentEntryStaysInViewOfALongList) {
  QList<TPlaylistEntry> entries;
  for (int i = 0; i < 10000; ++i)
    entries.append(
        {QStringLiteral("Song %1").arg(i), QStringLiteral("E:\\none\\%1.mp3").arg(i), QStringLiteral("60")});
  // The entries go straight into the playlist, without the check for existing files that adding a
  // node makes, so the made-up paths are kept.
  playlist().append(entries);
  window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  QListView* list = window().lbPlaylist;
  // The whole line must lie within the viewport; a partly visible one does not pass.
  const auto inView = [list, this] {
    const QRect line = list->visualRect(list->model()->index(playlist().CurrentIndex(), 0));
    return list->viewport()->rect().contains(line);
  };
  // The steps jump between both ends of the list and then move by one line, so long and short
  // scrolls are both covered.
  const std::pair<QToolButton*, int> steps[] = {
      {window().LastBtn, 9999}, {window().FirstBtn, 0}, {window().LastBtn, 9999}, {window().PrevBtn, 9998}};
  for (const auto& [button, current] : steps) {
    button->click();
    ASSERT_EQ(playlist().CurrentIndex(), current);
    EXPECT_TRUE(inView()) << current;
  }
  // A move from elsewhere (the next song starting) scrolls as well.
  playlist().setCurrentIndex(5000);
  EXPECT_TRUE(inView());
  // The first visible row must be 4901 to 4999: the view has really moved to the middle, and the
  // current line is not the topmost one.
  const int top = list->indexAt(QPoint(1, 1)).row();
  EXPECT_GT(top, 4900);
  EXPECT_LT(top, 5000);
}

TEST_F(PlaylistWindowTest, TheNumbersItemWorksWithAndWithoutADatabase) {
  TempDataFolder emptyFolder;
  ScriptedDialogs quiet;
  TMainForm noDatabase(emptyFolder.programPaths(), &quiet);
  noDatabase.CreateOtherWindows();
  // The second form runs over an empty data folder. The new state is compared with the one before
  // the command, so the test does not depend on how the option starts out.
  for (TMainForm* main : {&form, &noDatabase}) {
    QAction* numbers = control<QAction>(*main, "miCislaPlist");
    EXPECT_TRUE(numbers->isEnabled());
    const bool before = main->windows().PlaylistForm->delegate().showNumbers();
    numbers->trigger();
    EXPECT_NE(main->windows().PlaylistForm->delegate().showNumbers(), before);
  }
}
