// The four writers of many rows on one batched transaction: when the database stops
// taking rows in the second batch, what each reports stored is exactly what the table
// holds, and the rows after it are untouched.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <memory>

#include "browse/song_copy.h"
#include "browse/statement.h"
#include "convert/conversion.h"
#include "convert/disk_name_file.h"
#include "convert/paradox_table.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "edit/retag.h"
#include "import/import_session.h"
#include "support/drive_mappings.h"
#include "support/paradox_tables.h"
#include "support/qstring_printer.h"
#include "support/song_files.h"
#include "support/temp_data_folder.h"

namespace {

constexpr int kSongs = 7;
constexpr int kBatchRows = 3;
// The fifth row written is the second row of the second batch; a long text there needs
// more pages than a table can free by dropping its indexes.
constexpr int kFailingRow = 5;
const QString kLongText(40000, QLatin1Char('x'));

QString songPath(int n) {
  return QStringLiteral("E:\\Artist%1\\%2 - %3.mp3")
      .arg(n)
      .arg(n, 2, 10, QLatin1Char('0'))
      .arg(n == kFailingRow ? kLongText : QStringLiteral("Song%1").arg(n));
}

TSongInfo song(int n) {
  TSongInfo s;
  s.skladba = QStringLiteral("x");
  s.interpret = QStringLiteral("x");
  s.album = QStringLiteral("Old");
  s.sekundy = 100 + n;
  s.track = n;
  s.velkost = 3000;
  s.serial = 7;
  s.disklab = QStringLiteral("CD07");
  s.subor = songPath(n);
  return s;
}

// What a writer reports, in one shape.
struct Reported {
  int stored = 0;
  int refused = 0;
  bool ended = false;
};

enum class Failure { TriggerRollback, PageLimit };

struct Writer {
  const char* name;
  bool updates;  // retag changes rows that are there; the others insert
  // Runs the writer into `target` with batches of kBatchRows rows.
  std::function<Reported(TempDataFolder& folder, SongTable& target)> run;
};

Reported runImport(TempDataFolder&, SongTable& target) {
  DriveMappings drives;
  const QString root = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("7"));
  QStringList files;
  for (int n = 1; n <= kSongs; ++n) {
    files << root + QStringLiteral("/%1.mp3").arg(n);
    EXPECT_TRUE(writeBytes(files.last(), "not read"));
  }
  const Volumes volumes = drives.volumes();
  ImportOptions options;
  options.commitEvery = kBatchRows;
  options.commitAfterMs = 1000 * 1000;
  options.reader = [](const SongSource& source) -> std::optional<TSongInfo> {
    return song(source.nativePath.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt());
  };
  ImportSession session(target, volumes, {}, options);
  session.importMarkedFiles(files);
  session.finish();
  return {session.ImportCount(), session.RefusedCount(), session.report().ended};
}

Reported runConversion(TempDataFolder& folder, SongTable& target) {
  QList<OldSong> old;
  for (int n = 1; n <= kSongs; ++n) {
    const TSongInfo s = song(n);
    OldSong o;
    o.id = n;
    o.skladba = s.skladba;
    o.interpret = s.interpret;
    o.album = s.album;
    o.sekundy = s.sekundy;
    o.velkost = s.velkost;
    o.serial = s.serial;
    o.disklab = s.disklab;
    o.track = s.track;
    o.subor = s.subor;
    old << o;
  }
  const QString path = folder.path(QStringLiteral("old/songs.db"));
  writeBytes(path, {});
  writeVersion2Table(path, old, Version2Shape::Current);
  ParadoxTable table(path);
  EXPECT_TRUE(table.open());
  const ConvertResult result = ConvertOldTable(table, OldForm::Version2, DiskNameFile(path), target, {},
                                               BatchSize{kBatchRows, 1000 * 1000});
  return {result.converted, result.written.refused, result.written.ended};
}

Reported runTransfer(TempDataFolder& folder, SongTable& target) {
  const QString path = folder.dataFolder() + QStringLiteral("/source.db");
  EXPECT_TRUE(SongTable::CreateSongTable(path));
  SongTable source(path);
  EXPECT_TRUE(source.open());
  for (int n = 1; n <= kSongs; ++n) EXPECT_TRUE(source.InsertSong(song(n)));
  SongCopyRequest request;
  request.node = {{NodeKind::Database, QStringLiteral("source")}};
  request.batchSize = {kBatchRows, 1000 * 1000};
  const SongCopyResult result = CopySongs(source, target, request, {}, nullptr);
  EXPECT_EQ(result.copied + result.refused + result.notAttempted, kSongs);
  return {result.copied, result.refused, result.written.ended};
}

Reported runRetag(TempDataFolder&, SongTable& target) {
  std::vector<RetagSong> songs;
  Statement all(RetagSelect(target));
  all.addLine(QStringLiteral(" order by skladba_id"));
  EXPECT_TRUE(ReadRetagSongs(target, all, songs));
  RetagRequest request;
  request.pattern.pathTemplate = QStringLiteral("?:\\%1\\?? - %2.mp3");
  request.batchSize = {kBatchRows, 1000 * 1000};
  LongCommand command;
  const RetagOutcome outcome = RetagSongs(target, songs, request, command);
  EXPECT_EQ(outcome.updated + int(outcome.refused.size()) + outcome.lost + outcome.notAttempted, kSongs);
  return {outcome.updated, int(outcome.refused.size()) + outcome.lost, outcome.written.ended};
}

const Writer kWriters[] = {
    {"import", false, runImport},
    {"conversion", false, runConversion},
    {"transfer", false, runTransfer},
    {"retag", true, runRetag},
};

// The numbers of the rows that the writer has written, in skladba_id order: inserted
// rows, or rows whose artist the retag took from the path. Every other row must be as
// it was.
QList<int> writtenRows(SongTable& table, bool updates) {
  QList<int> rows;
  QSqlQuery query(table.database());
  EXPECT_TRUE(
      query.exec(QStringLiteral("select track, interpret, skladba, album, sekundy, skladba_id from songs "
                                "order by skladba_id")));
  while (query.next()) {
    // The retag sets the track (its template has no %4); inserted rows keep theirs.
    const int n = query.value(updates ? 5 : 0).toInt();
    const bool retagged = query.value(1).toString() != QLatin1String("x");
    if (updates && retagged) {
      EXPECT_EQ(query.value(1).toString(), QStringLiteral("Artist%1").arg(n));
    } else {
      EXPECT_EQ(query.value(1).toString(), QStringLiteral("x")) << "row " << n;
      EXPECT_EQ(query.value(2).toString(), QStringLiteral("x")) << "row " << n;
    }
    EXPECT_EQ(query.value(3).toString(), QStringLiteral("Old"));
    EXPECT_EQ(query.value(4).toInt(), 100 + n);
    if (!updates || retagged) rows << n;
  }
  return rows;
}

}  // namespace

TEST(BatchedWriters, WhatIsReportedStoredIsWhatTheTableHoldsWhenTheSecondBatchFails) {
  for (const Writer& writer : kWriters) {
    for (const Failure failure : {Failure::TriggerRollback, Failure::PageLimit}) {
      SCOPED_TRACE(testing::Message()
                   << writer.name << (failure == Failure::TriggerRollback ? " / trigger" : " / page limit"));
      TempDataFolder folder;
      const QString path = folder.dataFolder() + QStringLiteral("/target.db");
      ASSERT_TRUE(SongTable::CreateSongTable(path));
      SongTable target(path);
      ASSERT_TRUE(target.open());
      if (writer.updates) {
        for (int n = 1; n <= kSongs; ++n) ASSERT_TRUE(target.InsertSong(song(n)));
      }
      QSqlQuery setup(target.database());
      if (failure == Failure::TriggerRollback) {
        // Counts the rows written; the fifth rolls the whole transaction back.
        const QString event =
            writer.updates ? QStringLiteral("update of interpret") : QStringLiteral("insert");
        ASSERT_TRUE(setup.exec(QStringLiteral("create table written(n integer)")));
        ASSERT_TRUE(setup.exec(QStringLiteral("insert into written values(0)")));
        ASSERT_TRUE(setup.exec(QStringLiteral("create trigger fifth before %1 on songs begin "
                                              "update written set n = n + 1; "
                                              "select raise(rollback, 'the fifth row') "
                                              "where (select n from written) = %2; end")
                                   .arg(event)
                                   .arg(kFailingRow)));
      } else {
        // No page more than the file has: short rows fit, the long fifth one does not.
        ASSERT_TRUE(setup.exec(QStringLiteral("PRAGMA page_count")) && setup.next());
        const int pages = setup.value(0).toInt();
        ASSERT_TRUE(setup.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
      }
      setup.finish();

      const Reported reported = writer.run(folder, target);
      const QList<int> written = writtenRows(target, writer.updates);
      EXPECT_TRUE(reported.ended);
      EXPECT_EQ(reported.stored, written.size());
      // Stored rows are the first ones, up to the failing row at most; nothing after it.
      for (int i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], i + 1);
      EXPECT_LT(written.size(), kFailingRow);
      EXPECT_GE(written.size(), kBatchRows);
      EXPECT_GE(reported.refused, 1);
      if (failure == Failure::TriggerRollback) {
        // The first batch stays; the second went with the rollback: its two rows refused.
        EXPECT_EQ(reported.stored, kBatchRows);
        EXPECT_EQ(reported.refused, kFailingRow - kBatchRows);
      }
    }
  }
}
