/*
 * Checks what the song grid does with songs once they are listed: finding the drive a file is on,
 * deleting marked songs and switching commands on and off. Drive lookups use a DriveContext whose
 * file check reads a fixed set, so no real disk is touched. Deletion goes from the model's marked
 * ids to DeleteMarkedSongs on the table's connection, or to DeleteSongsOn on a side connection to
 * the same file. Both report changed, failed and stopped through BatchedChange, which is compared
 * with the songs left in the table.
 */
#include "browse/song_grid.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSqlQuery>
#include <atomic>

#include "browse/song_batches.h"
#include "browse/song_list_model.h"
#include "browse_fixture.h"
#include "core/long_command.h"
#include "core/side_connection.h"
#include "settings/message_texts.h"

namespace {

// The lambda holds its own copy of the set, so the context stays valid after the argument is gone.
DriveContext drives(QChar cd, QStringList driveList, QSet<QString> files) {
  return {cd, std::move(driveList), [files](const QString& path) { return files.contains(path); }};
}

}  // namespace

// The stored letter D is replaced. E, the CD drive, is tried first and wins even when F has the
// file too; then serial 1234 leads to F. With the file on neither, the letter becomes a question
// mark and the rest of the path is kept.
TEST(ResolveDrive, CdDriveThenTheDiskSerialThenUnknown) {
  const QString stored = QStringLiteral("D:\\hudba\\a.mp3");
  const QStringList driveList{QStringLiteral("-1=D"), QStringLiteral("1234=F")};
  const struct {
    QSet<QString> files;
    const char* expected;
  } cases[] = {
      {{"E:\\hudba\\a.mp3", "F:\\hudba\\a.mp3"}, "E:\\hudba\\a.mp3"},
      {{"F:\\hudba\\a.mp3"}, "F:\\hudba\\a.mp3"},
      {{}, "?:\\hudba\\a.mp3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveDrive(stored, QStringLiteral("1234"), drives(QLatin1Char('E'), driveList, c.files)),
              QString::fromLatin1(c.expected));
  }
  EXPECT_EQ(ResolveDrive(QString(), QStringLiteral("1"), drives(QLatin1Char('?'), {}, {})),
            QStringLiteral("?"));
  // F does hold the file, but serial 999 has no line in the list and there is no CD drive, so F is
  // not tried.
  EXPECT_EQ(ResolveDrive(stored, QStringLiteral("999"), drives(QChar(), driveList, {"F:\\hudba\\a.mp3"})),
            QStringLiteral("?:\\hudba\\a.mp3"));
}

TEST(SongGrid, SongPathAndDeletingMarkedSongs) {
  BrowseFixture db;
  const int a = db.add("A", "a", "X", "CD", 77, "D:\\x\\a.mp3");
  const int b = db.add("B", "b", "X", "CD", 77, "D:\\x\\b.mp3");
  const int c = db.add("C", "c", "X", "CD", 77, "D:\\x\\c.mp3");

  EXPECT_EQ(
      GetSongPath(*db.table, b, 77, drives(QLatin1Char('?'), {QStringLiteral("77=G")}, {"G:\\x\\b.mp3"})),
      QStringLiteral("G:\\x\\b.mp3"));
  EXPECT_EQ(GetSongPath(*db.table, 999, 77, drives(QLatin1Char('?'), {}, {})), QString());

  SongListModel model;
  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {}, QString()));
  model.setMarked(0, true);
  model.setMarked(2, true);
  // Rows 0 and 2 are turned into song ids here. Deletion works on ids, which stay right when rows
  // move.
  EXPECT_EQ(model.markedIds(), (QList<int>{a, c}));
  const BatchedChange first = DeleteMarkedSongs(*db.table, model.markedIds());
  EXPECT_EQ(first.changed, 2);
  EXPECT_EQ(first.failed, 0);
  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {}, QString()));
  EXPECT_EQ(model.songCount(), 1);
  EXPECT_EQ(model.songId(0), b);
  // Marks do not survive a new open(), even for songs that are still listed.
  EXPECT_EQ(model.markedCount(), 0);

  // A song that the table refuses to delete stays, and so does a song that is gone
  // already: both are counted as failed; the others still go.
  ASSERT_TRUE(
      QSqlQuery(db.table->database())
          .exec(QStringLiteral("create trigger refuse before delete on songs when old.skladba = 'keep'"
                               " begin select raise(abort, 'kept'); end")));
  const int kept = db.add("K", "keep", "X", "CD", 77, "D:\\x\\k.mp3");
  // The trigger refuses the first id, b is deleted, and a went in the earlier deletion: 1 changed,
  // 2 failed. The refusal at the front shows that later ids are still tried.
  const BatchedChange refused = DeleteMarkedSongs(*db.table, {kept, b, a});
  EXPECT_EQ(refused.changed, 1);
  EXPECT_EQ(refused.failed, 2);
  EXPECT_TRUE(refused.error.contains(QStringLiteral("kept"))) << refused.error.toStdString();
  EXPECT_EQ(db.table->CountSongs(), 1);
}

TEST(SongGrid, StoppedDeletionKeepsTheBatchesCommittedBeforeIt) {
  BrowseFixture db;
  QList<int> ids;
  {
    // One transaction around all inserts spares a commit for each of the 5000 songs.
    ScopedTransaction batch(*db.table);
    for (int i = 0; i < 5000; ++i) ids << db.add("A", "a", "X", "CD", 77, "D:\\a.mp3");
    ASSERT_TRUE(batch.commit());
  }
  LongCommand::Hooks hooks;
  LongCommand* running = nullptr;
  // The hook has to exist before the command that takes it, so it captures the pointer by
  // reference and reads it when progress arrives. The pointer must be set before the deletion
  // starts.
  hooks.progress = [&running](int done) {
    if (done >= 2000) running->requestAbort();
  };
  LongCommand command(hooks);
  running = &command;
  const BatchedChange result = DeleteMarkedSongs(*db.table, ids, &command);
  EXPECT_TRUE(result.stopped);
  EXPECT_GT(result.changed, 0);
  EXPECT_EQ(result.failed, 0);
  // The changed count must equal the rows really gone. Counting a batch that was rolled back would
  // break this sum.
  EXPECT_EQ(db.table->CountSongs(), 5000 - result.changed);
}

TEST(UpdateCommands, StatesFollowTheList) {
  // With every count at 0, songs can still be brought in by import or scan, but commands that need
  // songs are off.
  CommandStates s = UpdateCommands({true, 0, 0, true, 0, false});
  EXPECT_TRUE(s.importSongs && s.scanFolder && s.listing);
  EXPECT_FALSE(s.edit || s.search || s.emptyDatabase || s.deleteMarked);
  s = UpdateCommands({true, 5, 2, false, 1, false});
  EXPECT_TRUE(s.edit && s.search && s.deleteMarked && s.clearPlaylist && !s.emptyDatabase);
  s = UpdateCommands({false, 0, 0, false, 0, true});
  EXPECT_TRUE(s.resetCaption && !s.importSongs);
  const MessageTexts texts;
  EXPECT_TRUE(SBarHint(65, texts).isEmpty());
  EXPECT_TRUE(SBarHint(305, texts).isEmpty());
  EXPECT_FALSE(SBarHint(100, texts).isEmpty());
}

TEST(SongGrid, DeletingOnASideConnectionRefusesSongBySongAndStops) {
  BrowseFixture db;
  const int a = db.add("A", "a", "X", "CD", 77, "D:\\x\\a.mp3");
  const int b = db.add("B", "b", "X", "CD", 77, "D:\\x\\b.mp3");
  const int kept = db.add("K", "keep", "X", "CD", 77, "D:\\x\\k.mp3");
  ASSERT_TRUE(
      QSqlQuery(db.table->database())
          .exec(QStringLiteral("create trigger refuse before delete on songs when old.skladba = 'keep'"
                               " begin select raise(abort, 'kept'); end")));
  SideConnection side(db.path);
  ASSERT_TRUE(side.isOpen());
  std::atomic<int> progress{0};

  // The stop check already answers true before the first song, so nothing is deleted and nothing
  // counts as failed.
  const BatchedChange stopped = DeleteSongsOn(
      side.handle(), {a}, [] { return true; }, progress);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.changed + stopped.failed, 0);
  EXPECT_EQ(db.table->CountSongs(), 3);

  // The refused song and the one that is not there fail; the others go.
  const BatchedChange result = DeleteSongsOn(
      side.handle(), {kept, b, a, 999}, [] { return false; }, progress);
  EXPECT_EQ(result.changed, 2);
  EXPECT_EQ(result.failed, 2);
  EXPECT_TRUE(result.error.contains(QStringLiteral("kept"))) << result.error.toStdString();
  // Progress counts ids dealt with, refused and absent ones included, so it reaches the length of
  // the list.
  EXPECT_EQ(progress, 4);
  EXPECT_EQ(db.table->CountSongs(), 1);
}
