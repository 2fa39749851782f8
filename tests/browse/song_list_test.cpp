/*
 * Checks the song list from sort clause to shown rows, including older tables, damaged files and
 * reading on a thread. SortClause turns column markers into SQL, SongListModel::open reads the
 * first page, and fetchMore brings the rest as the view asks for it. When open() is given a wait
 * function, the reading runs on a thread and that function holds the caller until it is done.
 * Counts and sums come with the reading and are not derived from the rows fetched so far. The last
 * test works one level lower, on SideConnection and SqliteRows.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <thread>

#include "browse/grid_design.h"
#include "browse/grid_widths.h"
#include "browse/song_list_model.h"
#include "browse/sort_columns.h"
#include "browse/sqlite_rows.h"
#include "browse/statement.h"
#include "browse_fixture.h"
#include "core/catalogue.h"
#include "core/side_connection.h"
#include "support/scripted_dialogs.h"
#include "support/worn_database.h"

namespace {

// Writes tables by plain SQL, because the tests need layouts that differ from the current one.
void makeRawTable(const QString& path, const QStringList& statements) {
  {
    // The inner block ends the life of the connection object and the query before
    // removeDatabase(), which Qt requires; otherwise it warns that the connection is still in use.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    for (const QString& statement : statements) ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// Fetches every page first, so after this call rowCount() is the full list and canFetchMore() is
// false.
QStringList column(SongListModel& model, int column) {
  while (model.canFetchMore()) model.fetchMore();
  QStringList values;
  for (int row = 0; row < model.rowCount(); ++row) values << model.data(model.index(row, column)).toString();
  return values;
}

}  // namespace

TEST(SortClause, MarkersAndColumnOrder) {
  // Starting from None, the cycle is Down, Up and back to None.
  const SortMarker steps[] = {SortMarker::Down, SortMarker::Up, SortMarker::None};
  SortMarker marker = SortMarker::None;
  for (const SortMarker expected : steps) {
    marker = nextSortMarker(marker);
    EXPECT_EQ(marker, expected);
  }

  QList<GridColumn> columns;
  for (const GridDesignColumn& column : GridDesignColumns()) columns.append({column.field, SortMarker::None});
  EXPECT_EQ(SortClause(columns), QString());
  columns[0].marker = SortMarker::Down;
  EXPECT_EQ(SortClause(columns), QStringLiteral(" order by track DESC"));
  // Text columns sort by their stored key column, so interpret becomes interpret_key, while track
  // sorts by itself.
  columns[2].marker = SortMarker::Up;
  EXPECT_EQ(SortClause(columns), QStringLiteral(" order by track DESC, interpret_key ASC"));
  columns.move(2, 0);  // the column order is the sort priority
  EXPECT_EQ(SortClause(columns), QStringLiteral(" order by interpret_key ASC, track DESC"));
  // The field shown as time has no column of that name in the table; it sorts by the seconds
  // behind it.
  EXPECT_EQ(SortClause({{QStringLiteral("time"), SortMarker::Down}}),
            QStringLiteral(" order by sekundy DESC"));

  // Columns restored from a damaged settings file never reach the statement.
  EXPECT_EQ(SortClause({{QStringLiteral("x; drop table songs"), SortMarker::Up},
                        {QStringLiteral("album"), SortMarker::Up}}),
            QStringLiteral(" order by album_key ASC"));
}

TEST(SongListModel, OpensSortsCountsAndShowsTime) {
  BrowseFixture db;
  db.add("Queen", "B", "X", "CD1", 1, "E:\\a.mp3", 225);
  db.add("Abba", "A", "X", "CD1", 1, "E:\\b.mp3", 3723);
  db.add("Queen", "C", "X", "CD2", 1, "E:\\c.mp3", 59);
  db.add("Čierna Ľalia", "D", "Ťažký album", "CD2", 1, "E:\\d.mp3", 600);

  SongListModel model;
  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {},
                         SortClause({{QStringLiteral("time"), SortMarker::Up}})));
  EXPECT_EQ(column(model, SongListModel::Skladba), (QStringList{"C", "B", "D", "A"}));
  // Hours appear only when there are any: 225 seconds are 03:45, while 3723 are 3600 + 120 + 3 and
  // show as 01:02:03.
  EXPECT_EQ(column(model, SongListModel::Time), (QStringList{"00:59", "03:45", "10:00", "01:02:03"}));
  EXPECT_EQ(model.data(model.index(0, SongListModel::Time), Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_EQ(model.headerData(SongListModel::Interpret, Qt::Horizontal).toString(),
            QStringLiteral("Interpret"));
  EXPECT_EQ(model.titleAt(0), QStringLiteral("Queen - C"));

  EXPECT_EQ(model.titleAt(2), QStringLiteral("Čierna Ľalia - D"));
  EXPECT_EQ(model.data(model.index(2, SongListModel::Album)).toString(), QStringLiteral("Ťažký album"));
  EXPECT_EQ(model.data(model.index(2, SongListModel::Sekundy)).toInt(), 600);

  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node({{'I', "Queen"}}), {}, QString()));
  const SongListCounts counts = mainQAfterOpen(model, *db.table);
  // The listed count follows the node, here Queen's two songs; the total stays that of the whole
  // table.
  EXPECT_EQ(counts.listed, 2);
  EXPECT_EQ(counts.total, 4);
}

TEST(SongListModel, ReadsALongListPageByPage) {
  BrowseFixture db;
  db.table->transaction();
  for (int i = 0; i < 1000; ++i) db.add("A", "t", "X", "CD", 1, "E:\\a.mp3");
  db.table->commit();
  SongListModel model;
  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {}, QString()));
  // Only part of the rows is in the model after open(), yet songCount() below already knows all
  // 1000.
  EXPECT_LT(model.rowCount(), 1000);
  EXPECT_TRUE(model.canFetchMore());
  EXPECT_EQ(model.songCount(), 1000);

  // Marking all does not need the rows read.
  ASSERT_TRUE(model.markAll());
  EXPECT_EQ(model.markedCount(), 1000);
  EXPECT_TRUE(model.isMarked(0));
  EXPECT_TRUE(model.data(model.index(3, 0), SongListModel::MarkedRole).toBool());

  const QStringList ids = column(model, SongListModel::SkladbaId);
  EXPECT_EQ(ids.size(), 1000);
  // The fixture's table is new, so ids run from 1 to 1000 and the last one shows that no page was
  // lost.
  EXPECT_EQ(ids.last(), QStringLiteral("1000"));
  EXPECT_FALSE(model.canFetchMore());
}

TEST(SongListModel, OlderTableForms) {
  TempDataFolder folder;
  const QString narrow = folder.dataFolder() + QStringLiteral("/narrow.db");
  makeRawTable(
      narrow, {"CREATE TABLE songs( skladba_id INTEGER PRIMARY KEY AUTOINCREMENT, serial INTEGER,"
               " disklab CHAR(15), interpret CHAR(50), skladba CHAR(50), album CHAR(50), velkost INTEGER,"
               " sekundy INTEGER, track INTEGER, subor TEXT)",
               "insert into songs(serial, disklab, interpret, skladba, album, velkost, sekundy, track, subor)"
               " values(1, 'CD', 'Queen', 'Old song', 'X', 10, 61, 4, 'E:\\a.mp3')"});
  const QString trackless = folder.dataFolder() + QStringLiteral("/trackless.db");
  makeRawTable(trackless,
               {"CREATE TABLE songs( skladba_id INTEGER PRIMARY KEY AUTOINCREMENT, serial INTEGER,"
                " disklab CHAR(15), interpret CHAR(128), skladba CHAR(128), album CHAR(128),"
                " velkost INTEGER, sekundy INTEGER, subor TEXT)",
                "insert into songs(serial, disklab, interpret, skladba, album, velkost, sekundy, subor)"
                " values(1, 'CD', 'Abba', 'No track', 'X', 10, 61, 'E:\\a.mp3')"});

  ScriptedDialogs dialogs;
  Catalogue catalogue(dialogs);
  // Set before setCurrentTable(), which is given just a file name.
  catalogue.DataFolder = folder.dataFolder();
  SongListModel model;
  // Ties the model to the catalogue, so that it closes by itself when the current table changes.
  model.followCatalogue(catalogue);

  catalogue.setCurrentTable(QStringLiteral("narrow.db"));
  ASSERT_TRUE(
      OpenSongList(model, catalogue, {{NodeKind::Database, QStringLiteral("narrow")}}, {}, QString()));
  // SQLite does not enforce the length in CHAR(50); the declaration is the only place where this
  // width can be read.
  EXPECT_EQ(model.textWidth(), 50);
  EXPECT_EQ(column(model, SongListModel::Skladba), QStringList{"Old song"});

  catalogue.setCurrentTable(QStringLiteral("trackless.db"));
  EXPECT_FALSE(model.isOpen());  // the previous table's connection is gone
  const NodePath node{{NodeKind::Database, QStringLiteral("trackless")}};
  ASSERT_TRUE(OpenSongList(model, catalogue, node, {}, QString()));
  EXPECT_EQ(model.textWidth(), 128);
  EXPECT_EQ(column(model, SongListModel::Skladba), QStringList{"No track"});
  EXPECT_EQ(column(model, SongListModel::Track), QStringList{""});
  // The table was made without a track column, so opening the list has added it. Songs already
  // there have no value in it and show an empty text.
  EXPECT_TRUE(catalogue.table()->hasTrack());
  ASSERT_TRUE(OpenSongList(model, catalogue, node, {}, QString()));  // adds nothing the second time
  EXPECT_EQ(model.columnCount(), int(SongListModel::ColumnCount));

  // No database selected: the list stays as it is.
  catalogue.setCurrentTable(QString());
  // An empty path makes the call return false before any table is needed.
  EXPECT_FALSE(OpenSongList(model, catalogue, {}, {}, QString()));
}

TEST(GridColumnWidths, DesignWidthsGrowWithTheFontAndKeepTheirContentWhole) {
  // The arguments are the design width, the measured letter width and the width the content needs.
  // The second case gives a design letter of 6, since 100 * 9 / 6 = 150. For the fourth, 35 * 7.5
  // / 6 is about 44, so the content's 70 wins.
  EXPECT_EQ(gridColumnWidth(100, kDesignLetterWidth, 0), 100);
  EXPECT_EQ(gridColumnWidth(100, 9.0, 0), 150);  // letters half as wide again
  EXPECT_EQ(gridColumnWidth(116, 4.0, 0), 116);  // a smaller font never narrows a column
  EXPECT_EQ(gridColumnWidth(35, 7.5, 70), 70);   // "00:00:00" in bold needs more
  EXPECT_EQ(gridColumnWidth(32, 0.0, 0), 32);    // no measurement: the design width
}

TEST(SongListDamage, AFailedReadKeepsTheRowsReadAndSaysWhy) {
  TempDataFolder folder;
  const QString path = folder.dataFolder() + QStringLiteral("/worn.db");
  ASSERT_TRUE(makeWornDatabase(path));
  SongTable table(path);
  ASSERT_TRUE(table.open());
  SongListModel model;
  QStringList failures;
  QObject::connect(&model, &SongListModel::readFailed, [&](const QString& error) { failures << error; });
  QString error;
  // The damage may be met by the first page or by a later one. In the first case open() fails and
  // fills the error itself; in the second it comes through the signal, and the rows read before it
  // stay.
  if (model.open(table, {{NodeKind::Database, QStringLiteral("worn")}}, FilterOptions(), QString(), &error)) {
    while (model.canFetchMore()) model.fetchMore();
    ASSERT_EQ(failures.size(), 1);
    error = failures.first();
    EXPECT_GT(model.rowCount(), 0);
  }
  EXPECT_LT(model.rowCount(), 600);
  EXPECT_TRUE(error.contains(QStringLiteral("malformed"))) << error.toStdString();
  EXPECT_EQ(model.readError(), error);
}

TEST(SongListReading, FirstRowsAndCountsComeFromAThreadWhileTheOpenerWaits) {
  BrowseFixture db;
  db.add("Queen", "B", "X", "CD1", 1, "E:\\a.mp3", 100, 2048);
  db.add("Abba", "A", "X", "CD1", 1, "E:\\b.mp3", 20, 1024);
  db.add("Queen", "C", "X", "CD2", 1, "E:\\c.mp3", 3, 512);
  SongListModel model;
  int waits = 0;
  // Stands in for the window's own waiting. It must not return before done() is true, because
  // open() then uses what the thread has read.
  auto wait = [&](const std::function<bool()>& done, const std::function<void()>&) {
    ++waits;
    while (!done()) QThread::msleep(1);
  };
  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node({{'I', "Queen"}}), {},
                         SortClause({{QStringLiteral("skladba"), SortMarker::Up}}), nullptr, wait));
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(column(model, SongListModel::Skladba), (QStringList{"B", "C"}));
  const SongListCounts counts = mainQAfterOpen(model, *db.table);
  EXPECT_EQ(counts.listed, 2);
  EXPECT_EQ(counts.total, 3);
  ASSERT_TRUE(model.songSums().has_value());
  // The sums cover Queen's songs only: 100 + 3 seconds, and 2048 + 512 in size.
  EXPECT_EQ(model.songSums()->first, 103);
  EXPECT_EQ(model.songSums()->second, 2560);

  // Keys that another tool left missing: the counts are read beside the sorting page.
  ASSERT_TRUE(QSqlQuery(db.table->database()).exec(QStringLiteral("update songs set skladba_key = NULL")));
  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node({{'I', "Queen"}}), {},
                         SortClause({{QStringLiteral("skladba"), SortMarker::Down}}), nullptr, wait));
  EXPECT_EQ(column(model, SongListModel::Skladba), (QStringList{"C", "B"}));
  EXPECT_EQ(mainQAfterOpen(model, *db.table).listed, 2);
  ASSERT_TRUE(model.songSums().has_value());
  EXPECT_EQ(model.songSums()->second, 2560);

  // Rows written and not yet committed on the table's own connection are listed too.
  ASSERT_TRUE(db.table->transaction());
  // SQLite shows uncommitted rows only to the connection that wrote them, so reading this list on
  // a separate connection would give 2 songs.
  db.add("Queen", "D", "X", "CD2", 1, "E:\\d.mp3");
  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node({{'I', "Queen"}}), {}, QString(), nullptr, wait));
  EXPECT_EQ(model.songCount(), 3);
  db.table->rollback();

  // Closed while it was read: the reading is dropped and the list stays closed.
  QString error;
  auto closeMeanwhile = [&](const std::function<bool()>& done, const std::function<void()>&) {
    // Closes the list from inside open(), as a user could while the window waits, and then still
    // waits for the thread to finish. open() has to notice this and not fill a list that was
    // closed.
    model.close();
    while (!done()) QThread::msleep(1);
  };
  EXPECT_FALSE(model.open(*db.table, BrowseFixture::node(), {}, QString(), &error, closeMeanwhile));
  EXPECT_EQ(error, QStringLiteral("superseded"));
  EXPECT_FALSE(model.isOpen());
}

// With the keys missing the first page comes from a statement limited to it and the
// rest from the whole one, read on after the first page shows: together they list every
// song once, in order, also among equal artists.
TEST(SongListReading, AFirstPageSortedByKeysMadeOnTheFlyIsFollowedByEveryOtherSongOnce) {
  BrowseFixture db;
  ASSERT_TRUE(db.table->transaction());
  // Sorting by bytes would give Zuzana, abba, Čechomor, since capitals come before small letters
  // and the accented letter after both. The expected order therefore shows that real sort keys
  // were used.
  const QStringList artists{QStringLiteral("Čechomor"), QStringLiteral("abba"), QStringLiteral("Zuzana")};
  for (int i = 0; i < 700; ++i)
    db.add(artists.at(i % 3), QStringLiteral("Song %1").arg(i), QStringLiteral("X"), QStringLiteral("CD1"), 1,
           QStringLiteral("E:\\%1.mp3").arg(i));
  ASSERT_TRUE(db.table->commit());
  ASSERT_TRUE(QSqlQuery(db.table->database()).exec(QStringLiteral("update songs set interpret_key = NULL")));
  // abba, Čechomor, Zuzana; equal artists by id.
  QList<int> expected;
  // Ids start at 1 and the artists repeat every three songs, so abba has 2, 5, 8 and so on,
  // Čechomor 1, 4, 7 and Zuzana 3, 6, 9. Together that is 233 + 234 + 233 = 700 ids.
  for (const int first : {2, 1, 3})
    for (int id = first; id <= 700; id += 3) expected << id;
  const QString byArtist = SortClause({{QStringLiteral("interpret"), SortMarker::Up}});

  auto listed = [](SongListModel& model) {
    while (model.canFetchMore()) model.fetchMore();
    QList<int> ids;
    for (int row = 0; row < model.rowCount(); ++row) ids << model.songId(row);
    return ids;
  };
  {
    SongListModel model;
    ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {}, byArtist));
    // Exactly one page is there, so comparing the full list below also tests the seam where the
    // second statement takes over.
    EXPECT_EQ(model.rowCount(), SongListModel::kPageSize);
    EXPECT_EQ(model.songCount(), 700);
    EXPECT_EQ(listed(model), expected);
  }
  {
    // Waited for in an event loop: the rows after the first page come in by themselves.
    SongListModel model;
    auto wait = [](const std::function<bool()>& done, const std::function<void()>&) {
      while (!done()) QThread::msleep(1);
    };
    ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {}, byArtist, nullptr, wait));
    QElapsedTimer waited;
    waited.start();
    // The rest arrives through the event loop, so events must be processed here. The loop ends
    // when more rows can be fetched or have come in, and the time limit stops a failure from
    // hanging the test.
    while (!model.canFetchMore() && model.rowCount() == SongListModel::kPageSize && waited.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(listed(model), expected);
    // Opened again at once: the reading still at work is let go.
    ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {}, byArtist, nullptr, wait));
    // Closes while the rest may still be being read, and the model is destroyed right after.
    // Neither may hang or touch a list that is gone.
    model.close();
  }
}

TEST(SongListReading, AStopEndsTheWaitForAnotherProgramsLock) {
  TempDataFolder folder;
  const QString path = folder.dataFolder() + QStringLiteral("/locked.db");
  // In WAL mode a reader would not wait for a writer, so the rollback journal is chosen to make
  // the lock block it.
  makeRawTable(path, {"PRAGMA journal_mode=DELETE", "create table songs(x)", "insert into songs values(1)"});
  {
    // Another program writes in the rollback journal's way: readers must wait for it.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    other.setDatabaseName(path);
    ASSERT_TRUE(other.open());
    QSqlQuery query(other);
    ASSERT_TRUE(query.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    SideConnection connection(path);
    ASSERT_TRUE(connection.isOpen()) << connection.error().toStdString();
    QElapsedTimer timer;
    timer.start();
    QString error;
    // The thread works on the raw SQLite handle, as Qt allows a QSqlDatabase only in the thread
    // that created it. No ASSERT may stand between here and join(): an early return would destroy
    // a running std::thread and end the program.
    std::thread reading([&] {
      SqliteRows rows(connection.handle(), Statement(QStringLiteral("select count(*) from songs")));
      EXPECT_FALSE(rows.next());
      error = rows.error();
    });
    // Gives the reader time to reach the lock and start waiting before it is stopped.
    QThread::msleep(50);
    connection.stop();
    // The error text is written by the thread and must not be read before this join.
    reading.join();
    // Finishing in under half the busy timeout shows that stop() ended the wait and the timeout
    // did not.
    EXPECT_LT(timer.elapsed(), SongTable::kBusyTimeoutMs / 2);
    EXPECT_TRUE(error.contains(QStringLiteral("locked"))) << error.toStdString();
    EXPECT_TRUE(connection.stopped());
    query.exec(QStringLiteral("ROLLBACK"));
  }
  QSqlDatabase::removeDatabase(QStringLiteral("other"));
}
