/*
 * Drives the tree of the browse window much as a user would, and checks that renames, deletions
 * and drags reach the database file, the tree, the grid and the window title together. A test
 * builds a small database, selects a node, then either triggers a menu action or calls the edit
 * controller's TreeEdited, TreeDragOver and TreeDragDrop directly. The selected node is part of
 * the input, so the selection comes before the command. Scripted dialogs answer the prompts and
 * keep the messages for checking, while the stored rows are read again to prove that a change went
 * beyond the screen.
 */
#include <QAbstractItemDelegate>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlQuery>

#include "browse_window_fixture.h"
#include "gui/browse/tree_edit_controller.h"
#include "gui/edit/edit_form.h"
#include "settings/message_texts.h"
#include "support/song_columns.h"

namespace {

// The misspelt Qeen shares CD07 with Queen, so correcting the name merges two nodes, and the album
// Best occurs under both Qeen and Abba. Row order matters: tests address rows by position, with
// Abba's pair starting at index 2.
const std::vector<SongRow> kRock = {
    {"Qeen", "One Vision", "Best", "CD07", "E:\\Rock\\a.mp3"},
    {"Queen", "Innuendo", "Innuendo", "CD07", "E:\\Rock\\b.mp3"},
    {"Abba", "Waterloo", "Gold", "CD08", "F:\\Pop\\c.mp3"},
    {"Abba", "SOS", "Best", "CD08", "F:\\Pop\\d.mp3"},
};

class TreeEditWindowTest : public BrowseWindowTest {
 protected:
  TreeEditController& edits() { return form.treeEdits(); }
  QTreeWidget* tree() { return control<QTreeWidget>(form, "Tree"); }
  QString message(int n) const { return defaultMessageTexts().MessageText(n); }
  // An empty string means that no node is selected, which the deletion test uses to see that the
  // selection moved on to some node.
  QString SelectedText() {
    const QTreeWidgetItem* node = form.browse().SelectedNode();
    return node ? node->text(0) : QString();
  }

  // Reads the database file by its name, not the window's state, and gives each song as
  // "artist|album|disk" in stored order. After a database is renamed it has to be asked for under
  // the new name.
  QStringList songs(const QString& name) {
    return artistAlbumDisk(folder.dataFolder() + QLatin1Char('/') + name + QStringLiteral(".db"));
  }

  // The database "rock" with its artists grown.
  QTreeWidgetItem* rockWithArtists() {
    // The grow command works on the selected node, so the database is selected before it is
    // triggered.
    QTreeWidgetItem* rock = addDatabase(QStringLiteral("rock"), kRock);
    select(rock);
    treeCommand(control<QAction>(form, "tmiInterpreti"));
    return rock;
  }
};

TEST_F(TreeEditWindowTest, RenamingInPlaceMergesArtistsAndShowsTheRenamedNode) {
  QTreeWidgetItem* rock = rockWithArtists();
  EXPECT_EQ(texts(rock), QStringList({"Abba", "Qeen", "Queen"}));
  QTreeWidgetItem* qeen = child(rock, "Qeen");
  // Selecting first matters for the click further down: only a click on a node that is already
  // selected starts in-place editing.
  select(qeen);
  // F2 in the tree is the edit window's, as everywhere; a slow second click on the
  // selected node opens its label's editor.
  QSignalSpy editWindow(control<QAction>(form, "miEditSkl"), &QAction::triggered);
  // Keys and clicks depend on the active window and the focus, so both are settled before each
  // input. The edit window takes the activation away, which is why this is done again after it is
  // hidden.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  tree()->setFocus();
  QTest::keyClick(tree(), Qt::Key_F2);
  EXPECT_EQ(editWindow.count(), 1);
  EXPECT_EQ(tree()->findChild<QLineEdit*>(), nullptr);
  form.windows().EditForm->hide();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  tree()->setFocus();
  const QPoint at = tree()->visualItemRect(qeen).center();
  QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, at);
  QLineEdit* editor = nullptr;
  // The view holds the editor back for a while, because the click could still become a double
  // click. So the test polls for up to two seconds instead of looking once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return (editor = tree()->findChild<QLineEdit*>()) != nullptr; }, 2000));
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("Queen"));
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::qWait(20);

  // Qeen took the name of an existing sibling, so three nodes become two and the selection ends on
  // the merged one. Its grid then lists the songs of both former nodes.
  EXPECT_EQ(texts(rock), QStringList({"Abba", "Queen"}));
  EXPECT_EQ(SelectedText(), QStringLiteral("Queen"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Sonarch -> rock / Queen"));
  EXPECT_EQ(songs("rock"),
            QStringList({"Queen|Best|CD07", "Queen|Innuendo|CD07", "Abba|Gold|CD08", "Abba|Best|CD08"}));
  EXPECT_EQ(gridColumn("skladba"), QStringList({"One Vision", "Innuendo"}));
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(TreeEditWindowTest, RefusedNamesKeepTheOldTextWithTheirMessage) {
  QTreeWidgetItem* rock = rockWithArtists();
  // An empty second database is enough here: it only has to occupy the name "pop".
  addDatabase(QStringLiteral("pop"), {});
  QTreeWidgetItem* abba = child(rock, "Abba");
  select(abba);
  treeCommand(control<QAction>(form, "tmiMP3disky"));
  QTreeWidgetItem* cd08 = child(abba, "CD08");
  select(cd08);
  // Three refusals in a row: an empty name, one of 16 characters where the limit is 15, and a name
  // that another disk already has. They give messages 6, 7 and 9 in this order, and the taken
  // database name below adds message 8.
  edits().TreeEdited(cd08, QString());
  edits().TreeEdited(cd08, QStringLiteral("0123456789abcdef"));
  edits().TreeEdited(cd08, QStringLiteral("CD07"));  // the disk below Qeen, elsewhere in the tree
  EXPECT_EQ(cd08->text(0), QStringLiteral("CD08"));
  select(rock);
  edits().TreeEdited(rock, QStringLiteral("pop"));
  EXPECT_EQ(rock->text(0), QStringLiteral("rock"));
  // A refused database name must leave the open table and its four grid rows as they were, not
  // just the label.
  EXPECT_EQ(form.catalogue().CurrentTable(), QStringLiteral("rock.db"));
  EXPECT_EQ(form.browse().gridColumns()->rowCount(), 4);
  EXPECT_EQ(dialogs.messages(),
            QStringList({message(6), defaultMessageTexts().MessageText(7, 15), message(9), message(8)}));
  EXPECT_EQ(dialogs.shown().front().caption, QStringLiteral("Upozornenie"));

  // A database renamed for good takes its files along.
  edits().TreeEdited(rock, QStringLiteral("Rock 2"));
  EXPECT_EQ(rock->text(0), QStringLiteral("Rock 2"));
  EXPECT_EQ(form.catalogue().CurrentTable(), QStringLiteral("Rock 2.db"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Sonarch -> Rock 2"));
  EXPECT_EQ(songs("Rock 2").size(), 4);
}

TEST_F(TreeEditWindowTest, FormatTextRecasesANodeAndRefusesFolders) {
  QTreeWidgetItem* rock = rockWithArtists();
  QTreeWidgetItem* abba = child(rock, "Abba");
  select(abba);
  treeCommand(control<QAction>(form, "fmiFormTextu4"));
  // The format command turns the name into capitals, both in the label and in the stored rows.
  EXPECT_EQ(abba->text(0), QStringLiteral("ABBA"));
  EXPECT_EQ(songs("rock").at(2), QStringLiteral("ABBA|Gold|CD08"));

  // The command is given on the database again, so that its first level now consists of disks;
  // folders are reached by opening a disk.
  select(rock);
  treeCommand(control<QAction>(form, "tmiMP3disky"));
  QTreeWidgetItem* cd08 = child(rock, "CD08");
  doubleClick(cd08);
  QTreeWidgetItem* pop = child(cd08, "Pop");
  select(pop);
  treeCommand(control<QAction>(form, "fmiFormTextu4"));
  // Capitals would have made it "POP", so the unchanged text together with message 33 shows the
  // refusal.
  EXPECT_EQ(pop->text(0), QStringLiteral("Pop"));
  EXPECT_EQ(dialogs.messages(), QStringList({message(33)}));
}

TEST_F(TreeEditWindowTest, AFailedRenameIsReportedAndTheLabelStays) {
  QTreeWidgetItem* rock = rockWithArtists();
  {
    // The block lets the query and the table go out of scope before the rename. The trigger stays
    // in the file and aborts every update of a song, which makes the rename fail inside the
    // database.
    SongTable table(folder.dataFolder() + QStringLiteral("/rock.db"));
    ASSERT_TRUE(table.open());
    QSqlQuery query(table.database());
    ASSERT_TRUE(
        query.exec(QStringLiteral("create trigger refuse before update on songs begin"
                                  " select raise(abort, 'read-only'); end")));
  }
  QTreeWidgetItem* qeen = child(rock, "Qeen");
  select(qeen);
  edits().TreeEdited(qeen, QStringLiteral("Queen"));
  // Had the rename gone through, Qeen would have merged into Queen. All three nodes and Qeen's
  // single grid row must remain, and the trigger's own text must reach the error dialog.
  EXPECT_EQ(texts(rock), QStringList({"Abba", "Qeen", "Queen"}));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown().front().caption, QStringLiteral("Chyba!"));
  EXPECT_TRUE(dialogs.shown().front().text.contains(QStringLiteral("read-only")));
  EXPECT_EQ(form.browse().gridColumns()->rowCount(), 1);
}

TEST_F(TreeEditWindowTest, DeletingANodesSongsOrADatabase) {
  QTreeWidgetItem* rock = rockWithArtists();
  select(child(rock, "Abba"));
  // The answer is queued beforehand because the confirmation is asked while the command runs.
  dialogs.answerYesNo(true);
  treeCommand(control<QAction>(form, "tmiVymaz"));
  EXPECT_EQ(dialogs.shown().back().text, message(11));
  EXPECT_EQ(dialogs.shown().back().caption, QStringLiteral("Potvrdenie"));
  EXPECT_EQ(texts(rock), QStringList({"Qeen", "Queen"}));
  EXPECT_EQ(songs("rock").size(), 2);
  EXPECT_NE(SelectedText(), QString());

  select(rock);
  // With "no" the file must survive; the same command with "yes" then removes the file and the top
  // node, and the title falls back to the program name alone.
  dialogs.answerYesNo(false);
  treeCommand(control<QAction>(form, "tmiVymaz"));
  EXPECT_EQ(dialogs.shown().back().text, defaultMessageTexts().MessageText(12, QStringLiteral("rock")));
  EXPECT_TRUE(QFile::exists(folder.dataFolder() + QStringLiteral("/rock.db")));
  dialogs.answerYesNo(true);
  treeCommand(control<QAction>(form, "tmiVymaz"));
  EXPECT_FALSE(QFile::exists(folder.dataFolder() + QStringLiteral("/rock.db")));
  EXPECT_EQ(tree()->topLevelItemCount(), 0);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Sonarch"));
}

TEST_F(TreeEditWindowTest, ANewArtistNodeTakesDraggedRows) {
  QTreeWidgetItem* rock = rockWithArtists();
  QTreeWidgetItem* abba = child(rock, "Abba");
  select(abba);
  treeCommand(control<QAction>(form, "tmiNovyInt"));
  QTreeWidgetItem* fresh = child(rock, "Nový interpret");
  EXPECT_EQ(SelectedText(), QStringLiteral("Nový interpret"));
  // The new node comes up with its label editor already open. Escape closes it, so that the rename
  // below can go straight through the controller.
  auto* editor = tree()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Escape);
  edits().TreeEdited(fresh, QStringLiteral("Beatles"));
  EXPECT_EQ(texts(rock), QStringList({"Abba", "Beatles", "Qeen", "Queen"}));

  // Marked rows of Abba onto the sibling Beatles.
  select(abba);
  clickRow(0);
  // The rows already belong to Abba, so their own node refuses them while the sibling accepts.
  EXPECT_FALSE(edits().TreeDragOver(DragSource::Grid, abba));
  ASSERT_TRUE(edits().TreeDragOver(DragSource::Grid, fresh));
  edits().TreeDragDrop(DragSource::Grid, fresh, {form.browse().currentSongId()});
  // Skipping the rows of Qeen and Queen leaves Abba's former pair: one song went to Beatles and
  // one stayed.
  EXPECT_EQ(songs("rock").mid(2).filter(QStringLiteral("Beatles|")).size(), 1);
  EXPECT_EQ(songs("rock").mid(2).filter(QStringLiteral("Abba|")).size(), 1);
  EXPECT_EQ(form.browse().gridColumns()->rowCount(), 1);
  EXPECT_EQ(panel(6), QString());
}

TEST_F(TreeEditWindowTest, DroppingAnAlbumOnAHigherArtistMovesItsSongs) {
  QTreeWidgetItem* rock = rockWithArtists();
  QTreeWidgetItem* qeen = child(rock, "Qeen");
  doubleClick(qeen);  // disks
  QTreeWidgetItem* cd07 = child(qeen, "CD07");
  doubleClick(cd07);  // albums
  QTreeWidgetItem* best = child(cd07, "Best");
  select(best);
  QTreeWidgetItem* abba = child(rock, "Abba");
  // The dragged node is not passed to the controller; the selected album Best is what moves, hence
  // the empty list of song ids in the drop.
  EXPECT_TRUE(edits().TreeDragOver(DragSource::Tree, abba));
  edits().TreeDragDrop(DragSource::Tree, abba, {});
  EXPECT_EQ(songs("rock").first(), QStringLiteral("Abba|Best|CD07"));
  // Best was the only album of the only disk of Qeen's: the whole branch left.
  EXPECT_EQ(texts(rock), QStringList({"Abba", "Queen"}));
  EXPECT_EQ(panel(6), QString());
}

TEST_F(TreeEditWindowTest, ADiskDroppedOnAnotherDatabaseIsCopiedWithOneClashPrompt) {
  QTreeWidgetItem* rock = addDatabase(QStringLiteral("rock"), kRock);
  QTreeWidgetItem* pop =
      addDatabase(QStringLiteral("pop"), {{"Abba", "Fernando", "Gold", "CD07", "G:\\x.mp3"}});
  {
    // The disk CD07 of pop is another disk than rock's.
    SongTable table(folder.dataFolder() + QStringLiteral("/pop.db"));
    ASSERT_TRUE(table.open());
    // Both databases have a disk labelled CD07, but a different serial makes them different disks,
    // so the copy has to ask for a new label.
    QSqlQuery(table.database()).exec(QStringLiteral("update songs set serial = 99"));
  }
  select(rock);
  treeCommand(control<QAction>(form, "tmiMP3disky"));
  QTreeWidgetItem* cd07 = child(rock, "CD07");
  doubleClick(cd07);
  // A disk can be dropped neither on a folder below itself nor on the database that it already
  // belongs to.
  EXPECT_FALSE(edits().TreeDragOver(DragSource::Tree, child(cd07, "Rock")));
  EXPECT_FALSE(edits().TreeDragOver(DragSource::Tree, rock));
  // Without its folders, so that the target grows a level of its own afterwards.
  select(rock);
  treeCommand(control<QAction>(form, "tmiMP3disky"));
  // The level below rock was grown anew, so the node is looked up again instead of using the
  // earlier pointer.
  cd07 = child(rock, "CD07");
  select(cd07);
  EXPECT_TRUE(edits().TreeDragOver(DragSource::Tree, pop));
  dialogs.answerName(QStringLiteral("CD07 rock"));
  edits().TreeDragDrop(DragSource::Tree, pop, {});
  // Two songs of the disk are copied, yet the new label is asked for once and used for both. The
  // song that pop already had keeps CD07.
  EXPECT_EQ(dialogs.count(QStringLiteral("name")), 1);
  EXPECT_EQ(dialogs.messages(), QStringList({defaultMessageTexts().MessageText(17, QStringLiteral("CD07")) +
                                             QStringLiteral("\r\n") + message(18)}));
  EXPECT_EQ(songs("pop"), QStringList({"Abba|Gold|CD07", "Qeen|Best|CD07 rock", "Queen|Innuendo|CD07 rock"}));
  EXPECT_EQ(form.catalogue().CurrentTable(), QStringLiteral("rock.db"));
  // pop's first level grown anew, of the kind that the selected disk's path leads to.
  EXPECT_EQ(texts(pop), QStringList({"Abba", "Qeen", "Queen"}));
  EXPECT_EQ(panel(6), QString());
}

}  // namespace
