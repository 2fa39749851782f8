/*
 * Checks renaming, deleting, reassigning and dropping in the browse tree, and copying songs into
 * another database. The table tests add rows, call one function, then compare both the returned
 * counts and the rows read back as artist|album|disk texts in the order of adding, so a wrong
 * report shows as well as a wrong write. Triggers provoke failing writes, and a LongCommand
 * carries the request to stop. The drop tests need no table: they feed hand-made places to the
 * rule check and to the function that turns a drop into an action.
 */
#include "browse/tree_edit.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "browse/song_copy.h"
#include "browse_fixture.h"
#include "core/long_command.h"
#include "support/qstring_printer.h"
#include "support/song_columns.h"

namespace {

using Refusal = NodeRenameOutcome::Refusal;

class TreeEditTest : public ::testing::Test, public BrowseFixture {
 protected:
  static QStringList songs(SongTable& in) { return artistAlbumDisk(in); }
  QStringList songs() { return songs(*table); }

  // Every later write of this kind on the table fails.
  static void refuseWrites(SongTable& in, const char* event) {
    // In SQLite raise(abort) undoes only the failing statement and leaves an open transaction
    // open, so the code under test has to roll back by itself. A failed ASSERT leaves only this
    // helper, not the test.
    QSqlQuery query(in.database());
    ASSERT_TRUE(query.exec(QStringLiteral("create trigger refuse before %1 on songs begin"
                                          " select raise(abort, 'refused by test'); end")
                               .arg(QLatin1String(event))));
  }
};

TEST_F(TreeEditTest, RenamingAnArtistIntoASiblingsNameMergesTheirSongs) {
  add("Qeen", "One Vision", "Best", "CD07", 1, "E:\\a.mp3");
  add("Queen", "Innuendo", "Innuendo", "CD07", 1, "E:\\b.mp3");
  add("Qeen", "Help", "Help!", "CD08", 2, "F:\\c.mp3");

  // The path names only the artist, so it reaches both disks: the two Qeen rows change and count
  // as 2, while the row that was Queen already is not counted.
  const NodeRenameOutcome outcome =
      RenameLevelNode(*table, node({{'I', "Qeen"}}), QStringLiteral("Queen"), FilterOptions());
  EXPECT_EQ(outcome.refusal, Refusal::None);
  EXPECT_TRUE(outcome.merged);
  EXPECT_EQ(outcome.renamed, 2);
  EXPECT_EQ(songs(), QStringList({"Queen|Best|CD07", "Queen|Innuendo|CD07", "Queen|Help!|CD08"}));

  // Below a disk only that disk's songs of the artist are renamed, and nobody bears the
  // new name there: no merge.
  const NodeRenameOutcome below = RenameLevelNode(*table, node({{'L', "CD08"}, {'I', "Queen"}}),
                                                  QStringLiteral("Queens"), FilterOptions());
  EXPECT_FALSE(below.merged);
  EXPECT_EQ(below.renamed, 1);
  EXPECT_EQ(songs().last(), QStringLiteral("Queens|Help!|CD08"));
}

TEST_F(TreeEditTest, ADiskNameIsOneDisksInTheWholeDatabase) {
  add("Queen", "One Vision", "Best", "CD07", 1, "E:\\a.mp3");
  add("Abba", "Waterloo", "Gold", "CD08", 2, "F:\\b.mp3");
  // Deep below an artist the disk still meets the other disk of the database.
  const NodePath deep = node({{'I', "Abba"}, {'A', "Gold"}, {'L', "CD08"}});
  // CD07 is the disk with serial 1 and this one has serial 2. Sharing the name would make two
  // disks look like one, so unlike an artist a disk is refused instead of merged.
  EXPECT_EQ(RenameLevelNode(*table, deep, QStringLiteral("CD07"), FilterOptions()).refusal,
            Refusal::DiskNameTaken);
  EXPECT_EQ(RenameLevelNode(*table, deep, QStringLiteral("cd07"), FilterOptions()).refusal,
            Refusal::DiskNameTaken);
  // A disk may change the case of its own name; a disk is renamed in the whole database
  // whatever its path.
  const NodeRenameOutcome own =
      RenameLevelNode(*table, node({{'I', "Queen"}, {'L', "CD07"}}), QStringLiteral("cd07"), FilterOptions());
  EXPECT_EQ(own.refusal, Refusal::None);
  add("Beatles", "Help", "Help!", "cd07", 1, "E:\\c.mp3");
  // The path leads through Beatles, yet the count is 2: Queen's song lies on the same disk and has
  // to follow, or one disk would bear two names.
  EXPECT_EQ(RenameLevelNode(*table, node({{'I', "Beatles"}, {'L', "cd07"}}), QStringLiteral("Disk 7"),
                            FilterOptions())
                .renamed,
            2);
  EXPECT_EQ(songs(), QStringList({"Queen|Best|Disk 7", "Abba|Gold|CD08", "Beatles|Help!|Disk 7"}));
}

TEST_F(TreeEditTest, NewTextsAreCheckedBeforeAnyStatement) {
  add("Queen", "One Vision", "Best", "CD07", 1, "E:\\Rock\\a.mp3");
  // The limit is 0 except with TooLong. The order matters: the album case with 128 letters
  // succeeds and really renames the album, so the cases after it must not name Best in their
  // paths. 129 letters are one too many, as are 16 for a disk.
  const struct {
    NodePath path;
    QString text;
    Refusal refusal;
    int limit;
  } cases[] = {
      {node({{'I', "Queen"}}), QStringLiteral("Queen"), Refusal::Unchanged, 0},
      {node({{'I', "Queen"}}), QString(), Refusal::Empty, 0},
      {node({{'I', "Queen"}}), QString(129, QLatin1Char('x')), Refusal::TooLong, 128},
      {node({{'A', "Best"}}), QString(128, QLatin1Char('x')), Refusal::None, 0},
      {node({{'L', "CD07"}}), QString(16, QLatin1Char('x')), Refusal::TooLong, 15},
      {node({{'L', "CD07"}, {'D', "Rock"}}), QStringLiteral("Pop"), Refusal::Folder, 0},
  };
  for (const auto& c : cases) {
    const NodeRenameOutcome outcome = RenameLevelNode(*table, c.path, c.text, FilterOptions());
    EXPECT_EQ(outcome.refusal, c.refusal) << c.text.left(20).toStdString();
    EXPECT_EQ(outcome.limit, c.limit) << c.text.left(20).toStdString();
  }
  // A database name has its own limit, 200 even when the width passed in is 128; an artist's limit
  // follows that width.
  EXPECT_EQ(MaxNodeNameLength(NodeKind::Database, 128), 200);
  EXPECT_EQ(MaxNodeNameLength(NodeKind::Artist, SongTable::kOldTextWidth), 50);
}

TEST_F(TreeEditTest, AnActiveSearchNarrowsARenameAndADeleteToTheSongsShown) {
  add("Queen", "One Vision", "Best", "CD07", 1, "E:\\a.mp3");
  add("Queen", "Innuendo", "Best", "CD07", 1, "E:\\b.mp3");
  add("Queen", "Help", "Best", "CD07", 1, "E:\\c.mp3");
  // Of the three titles only Innuendo holds "In", so one of Queen's three songs is renamed. The
  // search has to narrow the write too, or songs the user cannot see would change.
  FilterOptions search;
  search.searchActive = true;
  search.search.title = QStringLiteral("In");
  EXPECT_EQ(RenameLevelNode(*table, node({{'I', "Queen"}}), QStringLiteral("Queen II"), search).renamed, 1);
  EXPECT_EQ(songs(), QStringList({"Queen|Best|CD07", "Queen II|Best|CD07", "Queen|Best|CD07"}));

  search.search.title = QStringLiteral("H");
  // By now the album spans Queen and Queen II, and the path names no artist; the search for H
  // alone limits the delete to Help.
  const TreeEditResult deleted = DeleteNodeSongs(*table, node({{'A', "Best"}}), search);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(deleted.changed, 1);
  EXPECT_EQ(songs(), QStringList({"Queen|Best|CD07", "Queen II|Best|CD07"}));
}

TEST_F(TreeEditTest, AFailedChangeLeavesEveryRowAsItWas) {
  add("Qeen", "One Vision", "Best", "CD07", 1, "E:\\a.mp3");
  add("Qeen", "Innuendo", "Best", "CD07", 1, "E:\\b.mp3");
  refuseWrites(*table, "update");
  const NodeRenameOutcome outcome =
      RenameLevelNode(*table, node({{'I', "Qeen"}}), QStringLiteral("Queen"), FilterOptions());
  EXPECT_EQ(outcome.refusal, Refusal::Failed);
  EXPECT_TRUE(outcome.error.contains(QStringLiteral("refused by test"))) << outcome.error.toStdString();
  EXPECT_FALSE(ReassignSongs(*table, QStringLiteral("Gold"), NodeKind::Album, {1, 2}));
  EXPECT_EQ(songs(), QStringList({"Qeen|Best|CD07", "Qeen|Best|CD07"}));
  // A refused statement does not end a transaction, so both failed calls have to close what they
  // opened; one left over would hold back later commits.
  EXPECT_FALSE(table->inTransaction());
}

TEST_F(TreeEditTest, AStoppedRenameKeepsTheBatchesWrittenAndTheirSortKeys) {
  {
    // One transaction for all 5000 inserts saves a commit for each row. It is committed and out of
    // scope before the rename starts, which writes in batches of its own.
    ScopedTransaction batch(*table);
    for (int i = 0; i < 5000; ++i) add("Qeen", "Song", "Best", "CD07", 1, "E:\\a.mp3");
    ASSERT_TRUE(batch.commit());
  }
  LongCommand::Hooks hooks;
  // The hooks are needed to construct the command, so the progress hook captures this pointer by
  // reference and finds the command through it once it is set below. The first progress report
  // then asks for the stop.
  LongCommand* running = nullptr;
  hooks.progress = [&running](int) { running->requestAbort(); };
  LongCommand command(hooks);
  running = &command;
  const NodeRenameOutcome outcome =
      RenameLevelNode(*table, node({{'I', "Qeen"}}), QStringLiteral("Queen"), FilterOptions(), &command);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.refusal, Refusal::None);
  EXPECT_GT(outcome.renamed, 0);
  EXPECT_LT(outcome.renamed, 5000);
  QSqlQuery query(table->database());
  // The sort key function is not built into SQLite, so the query runs on the table's own
  // connection. The count shows that the renamed rows carry the new key as well as the new name.
  ASSERT_TRUE(query.exec(QStringLiteral("select count(*) from songs where interpret = 'Queen'"
                                        " and interpret_key = sonarch_sort_key('Queen')")) &&
              query.next());
  EXPECT_EQ(query.value(0).toInt(), outcome.renamed);
}

TEST_F(TreeEditTest, ReassigningGivesTheChosenSongsTheColumnOfTheDrop) {
  const int a = add("Queen", "One Vision", "Best", "CD07", 1, "E:\\a.mp3");
  add("Queen", "Innuendo", "Best", "CD07", 1, "E:\\b.mp3");
  const int c = add("Abba", "Waterloo", "Gold", "CD07", 1, "E:\\c.mp3");
  const TreeEditResult result = ReassignSongs(*table, QStringLiteral("Beatles"), NodeKind::Artist, {a, c});
  EXPECT_EQ(result.changed, 2);
  EXPECT_EQ(songs(), QStringList({"Beatles|Best|CD07", "Queen|Best|CD07", "Beatles|Gold|CD07"}));
  EXPECT_FALSE(ReassignSongs(*table, QStringLiteral("CD09"), NodeKind::Disk, {a}));
}

// ---- Drag over and drop ----------------------------------------------------------------

DropPlace place(NodePath source, NodePath target, bool sameParent = false, bool ancestor = false) {
  // The relations between the two paths are taken as given, not worked out from the paths, so a
  // case has to state sameParent and ancestor itself. targetIsSource keeps its default and is set
  // by the one case that needs it.
  DropPlace p;
  p.source = std::move(source);
  p.target = std::move(target);
  p.sameParent = sameParent;
  p.targetIsAncestor = ancestor;
  return p;
}

NodePath in(const char* database, std::initializer_list<std::pair<char, const char*>> below = {}) {
  NodePath path{{NodeKind::Database, QString::fromUtf8(database)}};
  for (const auto& [kind, text] : below)
    path.append({nodeKindFromChar(QLatin1Char(kind)), QString::fromUtf8(text)});
  return path;
}

TEST(TreeDrop, EachRuleRefusesItsDrops) {
  const NodePath queen = in("rock", {{'I', "Queen"}});
  const NodePath best = in("rock", {{'I', "Queen"}, {'A', "Best"}});
  const NodePath cd07 = in("rock", {{'L', "CD07"}});
  const NodePath folder = in("rock", {{'L', "CD07"}, {'D', "Rock"}});
  // Rule 0 means the drop is allowed; another number names the rule that refuses it. Some cases
  // differ in one point to show where a rule ends: a folder onto an artist of its own database
  // breaks rule 4, onto the database pop it passes. A tree artist onto an album breaks rule 9,
  // while grid rows from the same place pass.
  const struct {
    DragSource from;
    DropPlace place;
    int rule;
  } cases[] = {
      {DragSource::Other, place(queen, in("pop")), 1},
      {DragSource::Tree, place(queen, {}), 2},
      {DragSource::Tree,
       [&] {
         DropPlace p = place(queen, queen, true);
         p.targetIsSource = true;
         return p;
       }(),
       3},
      {DragSource::Tree, place(folder, in("rock", {{'I', "Abba"}})), 4},
      {DragSource::Tree, place(folder, in("pop")), 0},
      {DragSource::Tree, place(cd07, in("rock", {{'I', "Abba"}})), 5},
      {DragSource::Tree, place(cd07, in("rock"), false, true), 5},
      {DragSource::Tree, place(cd07, in("pop")), 0},
      {DragSource::Grid, place(queen, in("pop", {{'I', "Abba"}})), 6},
      {DragSource::Grid, place(queen, in("rock"), false, true), 7},
      {DragSource::Grid, place(queen, in("pop")), 0},
      {DragSource::Tree, place(queen, in("rock", {{'L', "CD08"}}), true), 8},
      {DragSource::Tree, place(queen, in("rock", {{'I', "Abba"}, {'A', "Gold"}})), 9},
      {DragSource::Grid, place(queen, in("rock", {{'I', "Abba"}, {'A', "Gold"}})), 0},
      {DragSource::Tree, place(best, in("rock", {{'I', "Abba"}, {'A', "Gold"}})), 10},
      {DragSource::Tree, place(best, queen, false, true), 11},
      {DragSource::Grid, place(queen, in("rock", {{'L', "CD07"}, {'D', "Rock"}})), 12},
      {DragSource::Tree, place(best, in("rock", {{'A', "Gold"}})), 0},
      {DragSource::Tree, place(queen, in("rock", {{'I', "Abba"}}), true), 0},
  };
  int n = 0;
  for (const auto& c : cases) EXPECT_EQ(DropRefusal(c.from, c.place), c.rule) << "case " << n++;
}

TEST(TreeDrop, TheDropTakesTheTargetsColumnAboveAndTheSourcesBesideIt) {
  // An album onto an artist higher up: the album's songs get that artist.
  DropAction up = TreeDropAction(
      DragSource::Tree, place(in("rock", {{'I', "Queen"}, {'A', "Best"}}), in("rock", {{'I', "Abba"}})));
  EXPECT_EQ(up.kind, DropAction::Kind::RenameNode);
  EXPECT_EQ(up.column, NodeKind::Artist);
  EXPECT_EQ(up.newName, QStringLiteral("Abba"));
  // Grid rows onto a sibling album: the album of the selected node's kind.
  DropAction beside = TreeDropAction(
      DragSource::Grid,
      place(in("rock", {{'I', "Queen"}, {'A', "Best"}}), in("rock", {{'I', "Queen"}, {'A', "Gold"}}), true));
  EXPECT_EQ(beside.kind, DropAction::Kind::ReassignSongs);
  EXPECT_EQ(beside.column, NodeKind::Album);
  EXPECT_EQ(beside.newName, QStringLiteral("Gold"));
  // Grid rows onto an album of another level.
  DropAction album = TreeDropAction(
      DragSource::Grid, place(in("rock", {{'I', "Queen"}}), in("rock", {{'I', "Abba"}, {'A', "Gold"}})));
  EXPECT_EQ(album.column, NodeKind::Album);
  EXPECT_EQ(TreeDropAction(DragSource::Tree, place(in("rock", {{'L', "CD07"}}), in("pop"))).kind,
            DropAction::Kind::CopyToDatabase);
  // The databases of both paths decide here: rock onto pop copies, rock onto rock leaves nothing
  // to do, even though this place does not mark the target as an ancestor.
  EXPECT_EQ(TreeDropAction(DragSource::Tree, place(in("rock", {{'L', "CD07"}}), in("rock"))).kind,
            DropAction::Kind::Nothing);
}

// ---- Copying into another database --------------------------------------------------------

class SongCopyTest : public TreeEditTest {
 protected:
  SongCopyTest() {
    const QString file = folder.dataFolder() + QStringLiteral("/pop.db");
    SongTable::CreateSongTable(file);
    target = std::make_unique<SongTable>(file);
    target->open();
  }
  // Artist and path are fixed, as only the disk matters here: its serial tells whether two disks
  // are the same, the name alone does not.
  void addToTarget(const char* disk, qint32 serial) {
    TSongInfo song;
    song.interpret = QStringLiteral("Abba");
    song.disklab = QString::fromUtf8(disk);
    song.serial = serial;
    song.subor = QStringLiteral("G:\\x.mp3");
    target->InsertSong(song);
  }
  SongCopyResult copy(const SongCopyRequest& request, const DiskNameQuestion& ask,
                      LongCommand* command = nullptr) {
    return CopySongs(*table, *target, request, ask, command);
  }
  static SongCopyRequest ofNode(const NodePath& path) {
    SongCopyRequest request;
    request.node = path;
    return request;
  }
  std::unique_ptr<SongTable> target;
};

TEST_F(SongCopyTest, AClashingDiskIsNamedOnceForAllItsSongs) {
  for (int i = 0; i < 25; ++i) add("Queen", QString::number(i), "Best", "CD07", 1, "E:\\a.mp3");
  add("Abba", "Waterloo", "Gold", "CD08", 2, "F:\\b.mp3");
  addToTarget("CD07", 9);    // another disk under the same name
  addToTarget("Disk 8", 2);  // the same disk, known under another name
  QStringList asked;
  int progress = 0;
  // The hook keeps the last number reported. With 26 songs it ends at 20, so reports come in steps
  // and not after each song.
  LongCommand command(LongCommand::Hooks{[&](int done) { progress = done; }, nullptr});
  const SongCopyResult result = copy(
      ofNode(node()),
      [&](const QString& stored, QString& field) {
        // The field is recorded before it is overwritten, so the list holds what the question
        // showed. Its size is 1 at the first question, answered with cd07, and 2 at the next,
        // answered with CD 7.
        asked << stored + QLatin1Char('/') + field;
        field = asked.size() == 1 ? QStringLiteral("cd07") : QStringLiteral("CD 7");
        return true;
      },
      &command);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.copied, 26);
  // "cd07" is the other disk's name in another letter case: asked again, with the text
  // typed before still in the field.
  EXPECT_EQ(asked, QStringList({"CD07/", "CD07/cd07"}));
  EXPECT_EQ(progress, 20);
  const QStringList rows = songs(*target);
  EXPECT_EQ(rows.count(QStringLiteral("Queen|Best|CD 7")), 25);
  // CD08 and Disk 8 share serial 2, so no question is asked and the song takes the name the target
  // already uses.
  EXPECT_EQ(rows.last(), QStringLiteral("Abba|Gold|Disk 8"));
}

TEST_F(SongCopyTest, MarkedRowsGoInTheOrderMarkedWithTheirPathsResolved) {
  const int a = add("Queen", "One", "Best", "CD07", 1, "E:\\a.mp3");
  const int b = add("Abba", "Two", "Gold", "CD08", 2, "F:\\b.mp3");
  SongCopyRequest request;
  // 999 is no song's id; it is passed over without ending the copy or adding to the count. The
  // later song stands first to show that the marked order wins over the order of ids.
  request.ids = {b, 999, a};
  // Swaps only the drive letter: E:\a.mp3 with serial 1 becomes H:\a.mp3. Another serial gives a
  // question mark, which shows that each path is resolved with its own disk's serial.
  request.resolvePath = [](const QString& path, qint32 serial) {
    return (serial == 1 ? QStringLiteral("H") : QStringLiteral("?")) + path.mid(1);
  };
  const SongCopyResult result = copy(request, nullptr);
  EXPECT_EQ(result.copied, 2);
  QSqlQuery query(target->database());
  query.exec(QStringLiteral("select interpret, subor from songs order by skladba_id"));
  QStringList rows;
  while (query.next()) rows << query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString();
  EXPECT_EQ(rows, QStringList({"Abba ?:\\b.mp3", "Queen H:\\a.mp3"}));
}

TEST_F(SongCopyTest, RefusedRowsAreCountedAndAStoppedCopyKeepsWhatItCopied) {
  add("Queen", "One", "Best", "CD07", 1, "E:\\a.mp3");
  add("Queen", "Bad", "Best", "CD07", 1, "E:\\b.mp3");
  add("Queen", "Three", "Best", "CD07", 1, "E:\\c.mp3");
  {
    QSqlQuery query(target->database());
    ASSERT_TRUE(
        query.exec(QStringLiteral("create trigger refuse before insert on songs when new.skladba = 'Bad'"
                                  " begin select raise(abort, 'refused by test'); end")));
  }
  const SongCopyResult refused = copy(ofNode(node()), nullptr);
  EXPECT_FALSE(refused.ok());  // a refused row is reported, and the copy went on past it
  EXPECT_EQ(refused.copied, 2);
  EXPECT_EQ(refused.refused, 1);
  EXPECT_TRUE(refused.firstRefusal.contains(QStringLiteral("refused by test")));

  // A clash that gets no name stops the copy there: what was copied before it stays,
  // the rest is not attempted. An abort before the first song copies nothing.
  addToTarget("CD08", 5);
  add("Abba", "Four", "Gold", "CD08", 2, "F:\\d.mp3");
  const qsizetype before = songs(*target).size();
  const SongCopyResult cancelled = copy(ofNode(node()), [](const QString&, QString&) { return false; });
  EXPECT_TRUE(cancelled.cancelled);
  // One and Three are copied a second time, since a song already in the target is not skipped.
  // Four's disk has serial 2 and the target's CD08 has 5, so it is the one song not attempted.
  EXPECT_EQ(cancelled.copied, 2);
  EXPECT_EQ(cancelled.notAttempted, 1);
  EXPECT_EQ(songs(*target).size(), before + 2);
  LongCommand command;
  command.requestAbort();
  const SongCopyResult aborted = copy(ofNode(node({{'L', "CD07"}})), nullptr, &command);
  EXPECT_TRUE(aborted.aborted);
  EXPECT_EQ(aborted.copied, 0);
  EXPECT_EQ(songs(*target).size(), before + 2);
  EXPECT_FALSE(target->inTransaction());
}

}  // namespace
