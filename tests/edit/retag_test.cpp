/*
 * Runs RetagSongs over a small table and checks which songs it rewrites, refuses or leaves. A list
 * of songs is read first, then each song's fields are worked out from its own path and the
 * request's locks, kept texts and modes, and written in batches. A LongCommand carries progress
 * out and the wish to abort in. The outcome counts the saved songs and names the refused ones,
 * while the stored rows show what really changed.
 */
#include "edit/retag.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "browse/statement.h"
#include "core/long_command.h"
#include "edit/song_table_fixture.h"
#include "support/qstring_printer.h"

namespace {

// GoogleTest builds a new fixture for each test, so the three songs and their ids start afresh and
// no test sees another's changes.
class RetagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Artist and title start as "x", so a value taken from the path is easy to tell from one that
    // was kept.
    one = db.add("x", "x", "Old", "E:\\Queen\\01 - One Vision.mp3", 1, 100);
    two = db.add("x", "x", "Old", "E:\\Abba\\02 - Waterloo.mp3", 2, 200);
    three = db.add("x", "x", "Old", "E:\\Toto\\03 - Africa.mp3", 3, 300);
  }

  std::vector<RetagSong> listed() {
    std::vector<RetagSong> songs;
    Statement all(RetagSelect(*db.table));
    // The order by id makes the run predictable: the tests on aborting and on batches need song
    // one to come first.
    all.addLine(QStringLiteral(" order by skladba_id"));
    EXPECT_TRUE(ReadRetagSongs(*db.table, all, songs));
    return songs;
  }

  static RetagRequest request(EditLocks locks = {}) {
    RetagRequest r;
    // From E:\Queen\01 - One Vision.mp3 this takes "Queen" as artist and "One Vision" as title. It
    // has no %3 or %4, so the album is not captured and an unlocked track becomes 0.
    r.pattern = {QStringLiteral("?:\\%1\\?? - %2.mp3"), locks, {}};
    return r;
  }

  SongTableFixture db;
  int one = 0, two = 0, three = 0;
};

}  // namespace

TEST_F(RetagTest, EverySongFromItsOwnPathWithTheWindowsLockedAlbum) {
  RetagRequest r = request({false, false, true, false});
  // With the album locked, this one text goes to all three songs in place of their own "Old".
  r.keptAlbum = QStringLiteral("Greatest Hits");
  LongCommand command;
  const RetagOutcome outcome = RetagSongs(*db.table, listed(), r, command);
  EXPECT_EQ(outcome.updated, 3);
  EXPECT_TRUE(outcome.refused.isEmpty());
  EXPECT_EQ(db.stored(one).artist, QStringLiteral("Queen"));
  EXPECT_EQ(db.stored(two).title, QStringLiteral("Waterloo"));
  for (const int id : {one, two, three}) {
    EXPECT_EQ(db.stored(id).album, QStringLiteral("Greatest Hits"));
    EXPECT_EQ(db.stored(id).track, QStringLiteral("0"));  // no %4, track unlocked
  }
  EXPECT_EQ(db.stored(three).length, QStringLiteral("300"));
  EXPECT_EQ(command.progress(), 3);
}

TEST_F(RetagTest, LockedFieldsWithoutAKeptTextKeepEachSongsOwnValue) {
  LongCommand command;
  // Title and track are locked but the request holds no text for them, so each song keeps what it
  // has stored. The artist still comes from the path.
  const RetagOutcome outcome = RetagSongs(*db.table, listed(), request({true, false, false, true}), command);
  EXPECT_EQ(outcome.updated, 3);
  EXPECT_EQ(db.stored(two).title, QStringLiteral("x"));
  EXPECT_EQ(db.stored(two).artist, QStringLiteral("Abba"));
  EXPECT_EQ(db.stored(two).track, QStringLiteral("2"));
}

TEST_F(RetagTest, RefusalsAreCountedAndTheOthersSaved) {
  // Empties the length directly in the table, which makes song two one that cannot be saved.
  QSqlQuery(db.table->database())
      .exec(QStringLiteral("update songs set sekundy = NULL where skladba_id = %1").arg(two));
  std::vector<RetagSong> songs;
  // Reading succeeds although no song has id 99; the gap is reported later as a refusal. The
  // refusals follow the order of this list, so 99 comes before song two.
  ASSERT_TRUE(ReadRetagSongs(*db.table, QList<int>{three, 99, two, one}, songs));
  LongCommand command;
  const RetagOutcome outcome = RetagSongs(*db.table, songs, request(), command);
  EXPECT_EQ(outcome.updated, 2);
  ASSERT_EQ(outcome.refused.size(), 2);
  EXPECT_EQ(outcome.refused[0].id, 99);
  EXPECT_EQ(outcome.refused[0].result.refusal, SaveRefusal::NoSuchSong);
  EXPECT_EQ(outcome.refused[1].id, two);
  EXPECT_EQ(outcome.refused[1].result.refusal, SaveRefusal::EmptyLength);
  // A refused song keeps all its old values, even though its path did give an artist.
  EXPECT_EQ(db.stored(two).artist, QStringLiteral("x"));
  EXPECT_EQ(db.stored(three).artist, QStringLiteral("Toto"));
}

TEST_F(RetagTest, AbortStopsBetweenSongsAndKeepsWhatWasSaved) {
  // The hooks must be ready before the command is built, so the lambda captures this pointer by
  // reference and the pointer is set afterwards.
  LongCommand* running = nullptr;
  LongCommand::Hooks hooks;
  hooks.keepAlive = [&running] { running->requestAbort(); };
  LongCommand command(hooks);
  running = &command;
  const RetagOutcome outcome = RetagSongs(*db.table, listed(), request(), command);
  EXPECT_TRUE(outcome.aborted);
  EXPECT_FALSE(outcome.written.ended);
  // The abort takes effect after the first song: one is saved and stays saved, two is not touched.
  EXPECT_EQ(outcome.updated, 1);
  EXPECT_EQ(db.stored(one).artist, QStringLiteral("Queen"));
  EXPECT_EQ(db.stored(two).artist, QStringLiteral("x"));
}

TEST_F(RetagTest, AnEditThatAnotherProgramMakesMeanwhileIsKept) {
  // The retag takes artist and title from the paths and re-cases the album; after its
  // first batch another connection edits the album of a song done already and of one
  // still to come.
  SongTable other(db.path);
  ASSERT_TRUE(other.open());
  bool edited = false;
  LongCommand::Hooks hooks;
  hooks.progress = [&](int done) {
    // The hook runs repeatedly; the flag lets the edit happen once, after at least one song is
    // done.
    if (edited || done < 1) return;
    edited = true;
    // The edit needs the write lock on a second connection, so the retag must not be holding it
    // while this hook runs.
    QSqlQuery edit(other.database());
    EXPECT_TRUE(edit.exec(QStringLiteral("update songs set album = 'Edited' where skladba_id in (%1, %2)")
                              .arg(one)
                              .arg(three)));
  };
  LongCommand command(hooks);
  RetagRequest r = request();
  r.pattern.modes.album = 4;  // FORMÁT TEXTU
  // The first number limits a batch to one song, which puts songs two and three in batches after
  // the edit.
  r.batchSize = {1, 1000 * 1000};
  const RetagOutcome outcome = RetagSongs(*db.table, listed(), r, command);
  ASSERT_TRUE(edited);
  EXPECT_EQ(outcome.updated, 3);
  EXPECT_EQ(db.stored(one).album, QStringLiteral("Edited"));  // done before the edit: not written again
  EXPECT_EQ(db.stored(two).album, QStringLiteral("OLD"));
  EXPECT_EQ(db.stored(three).album, QStringLiteral("EDITED"));  // read again in its own batch
  EXPECT_EQ(db.stored(three).artist, QStringLiteral("Toto"));
}
