/*
 * Runs SongTable against real SQLite files, in a temporary folder or on a small mounted disk. The
 * usual path is that CreateSongTable makes the file, a SongTable is built on it, and open() must
 * succeed before songs are inserted, counted or deleted. Raw queries on the table's own connection
 * check the stored values, so the tests don't rest on the class's return values alone. Files that
 * hold no song table are compared byte for byte before and after, because refusing them must leave
 * no trace. Query objects are emptied before a connection is closed or written to again.
 */
#include "core/song_table.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <memory>

#include "support/small_disk.h"
#include "support/temp_data_folder.h"

namespace {

// Gives the numeric fields different values (200, 3, 4000 and 7 by default), so a value bound to
// the wrong column shows when the row is read back. The title also becomes the file name: "one"
// gives E:\Rock\one.mp3.
TSongInfo song(const QString& title, qint32 serial = 7) {
  TSongInfo s;
  s.skladba = title;
  s.interpret = QStringLiteral("Artist");
  s.album = QStringLiteral("Album");
  s.sekundy = 200;
  s.track = 3;
  s.velkost = 4000;
  s.serial = serial;
  s.disklab = QStringLiteral("CD07");
  s.subor = QStringLiteral("E:\\Rock\\") + title + QStringLiteral(".mp3");
  return s;
}

// Makes a table file by hand, the way an older version of the program left it.
void makeRawTable(const QString& path, const QString& createStatement, const QString& insertStatement = {}) {
  {
    // The inner block ends the life of the handle and its query before removeDatabase below, since
    // Qt warns about a connection that is still in use. Removing it frees the name "raw" for the
    // next call in the same test.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    // ASSERT macros need a function that returns void. A failure here leaves this helper alone,
    // and the calling test goes on.
    ASSERT_TRUE(q.exec(createStatement));
    if (!insertStatement.isEmpty()) {
      ASSERT_TRUE(q.exec(insertStatement));
    }
    // Assigning an empty query finalizes the last statement, so the connection closes with nothing
    // pending.
    q = QSqlQuery();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// A file that cannot be opened gives a marker instead of an empty array. Otherwise a file that had
// vanished would compare equal to the zero-length one in the test of foreign files.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

TEST(SongTable, CreateInsertCountDelete) {
  TempDataFolder folder;
  const QString path = folder.dataFolder() + QStringLiteral("/rock.db");
  ASSERT_TRUE(SongTable::CreateSongTable(path));
  SongTable table(path);
  ASSERT_TRUE(table.open());
  EXPECT_EQ(table.textWidth(), 128);
  EXPECT_TRUE(table.hasTrack());
  // AUTOINCREMENT in a new table hands out the ids 1 to 9 here, which the deletion by id below
  // relies on.
  for (int i = 1; i <= 9; ++i) ASSERT_TRUE(table.InsertSong(song(QString::number(i))));
  EXPECT_EQ(table.CountSongs(), 9);

  // The argument is matched against skladba_id. song() gives each of the nine rows serial 7, so
  // deleting by serial would leave 0 rows instead of 8.
  EXPECT_TRUE(table.DeleteSongs(7));
  EXPECT_EQ(table.CountSongs(), 8);
  QSqlQuery q(table.database());
  ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from songs where skladba_id = 7")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 0);
  // Drops the select, so no read stays active on this connection when the next delete runs.
  q = QSqlQuery();

  // -1 stands for the whole table, not for an id.
  EXPECT_TRUE(table.DeleteSongs(-1));
  EXPECT_EQ(table.CountSongs(), 0);
}

TEST(SongTable, StoresEveryFieldAndCutsLongTexts) {
  TempDataFolder folder;
  const QString path = folder.dataFolder() + QStringLiteral("/cut.db");
  ASSERT_TRUE(SongTable::CreateSongTable(path));
  SongTable table(path);
  ASSERT_TRUE(table.open());
  // The letter takes two bytes in UTF-8, so finding exactly 128 of the 200 shows that the cut
  // counts characters and not bytes.
  TSongInfo s = song(QString(200, QChar(u'č')));
  s.interpret = QString(255, QLatin1Char('a'));
  s.album = QString(130, QLatin1Char('b'));
  // The disk label has its own limit of 15 characters: these 20 end after "Twenty chars di".
  s.disklab = QStringLiteral("Twenty chars disk!!!");
  // At 403 characters the path is longer than the limit for the other texts, yet it must come back
  // unchanged, as a shortened path would no longer lead to the song.
  s.subor = QStringLiteral("E:\\") + QString(400, QLatin1Char('x'));
  ASSERT_TRUE(table.InsertSong(s));

  QSqlQuery q(table.database());
  ASSERT_TRUE(q.exec(QStringLiteral(
      "select skladba, interpret, album, disklab, subor, serial, velkost, sekundy, track from songs")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QString(128, QChar(u'č')));
  EXPECT_EQ(q.value(1).toString().size(), 128);
  EXPECT_EQ(q.value(2).toString().size(), 128);
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("Twenty chars di"));
  EXPECT_EQ(q.value(4).toString(), s.subor);  // a path is kept whole
  EXPECT_EQ(q.value(5).toInt(), 7);
  EXPECT_EQ(q.value(6).toInt(), 4000);
  EXPECT_EQ(q.value(7).toInt(), 200);
  EXPECT_EQ(q.value(8).toInt(), 3);
}

TEST(SongTable, CreatingAnExistingTableFailsAndLeavesItAlone) {
  TempDataFolder folder;
  const QString path = folder.dataFolder() + QStringLiteral("/rock.db");
  ASSERT_TRUE(SongTable::CreateSongTable(path));
  {
    // This table object ends with the block, so the second creation meets a file that is no longer
    // in use by the test.
    SongTable table(path);
    ASSERT_TRUE(table.open());
    ASSERT_TRUE(table.InsertSong(song(QStringLiteral("kept"))));
  }
  EXPECT_FALSE(SongTable::CreateSongTable(path));
  SongTable table(path);
  ASSERT_TRUE(table.open());
  // A count of 1 shows that the refused creation neither emptied nor replaced the table.
  EXPECT_EQ(table.CountSongs(), 1);
}

TEST(SongTable, OlderFormsOpen) {
  TempDataFolder folder;
  const QString narrow = folder.dataFolder() + QStringLiteral("/narrow.db");
  makeRawTable(narrow, QStringLiteral(
                           "CREATE TABLE songs( skladba_id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " serial INTEGER, disklab CHAR(15), interpret CHAR(50), skladba CHAR(50),"
                           " album CHAR(50), velkost INTEGER, sekundy INTEGER, track INTEGER, subor TEXT)"));
  SongTable narrowTable(narrow);
  ASSERT_TRUE(narrowTable.open());
  // The width follows the columns declared in the file, CHAR(50) here, and not the 128 of new
  // tables.
  EXPECT_EQ(narrowTable.textWidth(), 50);
  // SQLite does not enforce the length in CHAR(50), so it would store all 60 characters. The cut
  // to 50 has to come from InsertSong.
  TSongInfo s = song(QString(60, QLatin1Char('t')));
  ASSERT_TRUE(narrowTable.InsertSong(s));
  QSqlQuery q(narrowTable.database());
  ASSERT_TRUE(q.exec(QStringLiteral("select skladba from songs")) && q.next());
  EXPECT_EQ(q.value(0).toString().size(), 50);  // a 50-wide table stays 50 wide
  q = QSqlQuery();

  const QString noTrack = folder.dataFolder() + QStringLiteral("/notrack.db");
  makeRawTable(noTrack,
               QStringLiteral("CREATE TABLE songs( skladba_id INTEGER PRIMARY KEY AUTOINCREMENT,"
                              " serial INTEGER, disklab CHAR(15), interpret CHAR(128), skladba CHAR(128),"
                              " album CHAR(128), velkost INTEGER, sekundy INTEGER, subor TEXT)"),
               QStringLiteral("insert into songs(serial, disklab, interpret, skladba, album, velkost,"
                              " sekundy, subor) values(1, 'CD', 'A', 'S', 'L', 10, 20, 'E:\\a.mp3')"));
  SongTable oldTable(noTrack);
  ASSERT_TRUE(oldTable.open());
  // A table without the track column still opens; hasTrack() tells the caller that the column has
  // to be added.
  EXPECT_FALSE(oldTable.hasTrack());
  ASSERT_TRUE(oldTable.AddTrackField());
  // The flag changes on the open object, without opening the file again.
  EXPECT_TRUE(oldTable.hasTrack());
  ASSERT_TRUE(oldTable.InsertSong(song(QStringLiteral("new"))));
  // The row written by hand survives the added column: 1 old song and 1 new one make 2.
  EXPECT_EQ(oldTable.CountSongs(), 2);
}

TEST(SongTable, ForeignFilesStayUntouched) {
  TempDataFolder folder;
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"garbage.db", QByteArray("this is no database at all, just some text\n").repeated(40)},
      {"empty.db", QByteArray()},
      {"paradox.db", QByteArray::fromHex("00080000020000") + QByteArray(2041, '\x01')},
  };
  for (const auto& f : files) {
    // The bytes are written afresh under a separate name, so the final comparison has an exact
    // original to hold the file against.
    const QString path = folder.writeFile(QStringLiteral("data/") + QLatin1String(f.name), f.bytes);
    {
      SongTable table(path);
      EXPECT_FALSE(table.open()) << f.name;
      // After a failed open the other methods must still be callable: changes report failure and
      // the count is 0.
      EXPECT_FALSE(table.InsertSong(song(QStringLiteral("x")))) << f.name;
      EXPECT_EQ(table.CountSongs(), 0) << f.name;
      EXPECT_FALSE(table.DeleteSongs(-1)) << f.name;
    }
    // Creation refuses a path that exists, whatever it holds. This matters for the zero-length
    // file, which SQLite itself would accept as a new, empty database.
    EXPECT_FALSE(SongTable::CreateSongTable(path)) << f.name;
    EXPECT_EQ(contents(path), f.bytes) << f.name;
    // A leftover -wal file would mean that the file had been opened as a database in WAL mode and
    // written beside.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal"))) << f.name;
  }
  // A missing file is not created by opening it.
  SongTable missing(folder.dataFolder() + QStringLiteral("/missing.db"));
  // SQLite by default creates a file that is not there, so open() has to prevent that for a
  // mistyped or deleted path.
  EXPECT_FALSE(missing.open());
  EXPECT_FALSE(QFile::exists(folder.dataFolder() + QStringLiteral("/missing.db")));
}

TEST(SongTable, ReadOnlyDatabaseRefusesInsertsQuietly) {
  TempDataFolder folder;
  const QString path = folder.dataFolder() + QStringLiteral("/ro.db");
  ASSERT_TRUE(SongTable::CreateSongTable(path));
  {
    SongTable table(path);
    ASSERT_TRUE(table.open());
    ASSERT_TRUE(table.InsertSong(song(QStringLiteral("one"))));
  }
  SongTable table(path);
  // Qt reads the connect options when the connection opens, so they must be set before open().
  table.database().setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  ASSERT_TRUE(table.open());
  EXPECT_FALSE(table.InsertSong(song(QStringLiteral("two"))));
  EXPECT_FALSE(table.DeleteSongs(-1));
  // Reading still works on the read-only connection, and the song from the block above is still
  // there after both refusals.
  EXPECT_EQ(table.CountSongs(), 1);
}

TEST(SongTable, UpperFoldsEveryLetter) {
  TempDataFolder folder;
  const QString path = folder.dataFolder() + QStringLiteral("/u.db");
  ASSERT_TRUE(SongTable::CreateSongTable(path));
  SongTable table(path);
  ASSERT_TRUE(table.open());
  QSqlQuery q(table.database());
  // SQLite's built-in upper() changes ASCII letters alone unless it is built with ICU. Accented
  // letters therefore need a function that the opened connection supplies.
  ASSERT_TRUE(q.exec(QStringLiteral("select upper('čľáôä beatles')")) && q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("ČĽÁÔÄ BEATLES"));
  ASSERT_TRUE(q.exec(QStringLiteral("select upper('The Beatles {1965}'), upper(''), upper(NULL) is null")) &&
              q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("THE BEATLES {1965}"));
  EXPECT_EQ(q.value(1).toString(), QString());
  // NULL has to stay NULL and not turn into an empty text, as with SQLite's own upper().
  EXPECT_TRUE(q.value(2).toBool());
}

// Another program's database whose last changes wait in its -wal file (the program is
// still running, or died): neither the file nor its -wal nor its -shm may change.
TEST(SongTable, AForeignDatabaseWithAPendingWalStaysAsItWas) {
  TempDataFolder folder;
  const QString live = folder.dataFolder() + QStringLiteral("/live.sqlite");
  const QString path = folder.dataFolder() + QStringLiteral("/foreign.db");
  const QStringList suffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
    db.setDatabaseName(live);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    // Switching off the automatic checkpoint keeps the new tables in the -wal file instead of
    // letting SQLite move them into the main file. The last statement adds a table called songs
    // with a single column, so its name alone must not be enough to pass as a song table.
    for (const char* statement :
         {"PRAGMA journal_mode=WAL", "PRAGMA wal_autocheckpoint=0",
          "create table accounts(id integer primary key, owner text)",
          "insert into accounts(owner) values('someone')", "create table songs(title text)"}) {
      ASSERT_TRUE(q.exec(QString::fromLatin1(statement))) << statement;
    }
    // The files as the running program has them: copied while its connection is open.
    for (const QString& suffix : suffixes) ASSERT_TRUE(QFile::copy(live + suffix, path + suffix));
    // Closing the last connection normally checkpoints and deletes the -wal file of the live
    // database. The copies are already made by then and keep theirs.
    q = QSqlQuery();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
  QList<QByteArray> before;
  for (const QString& suffix : suffixes) before << contents(path + suffix);
  // Index 1 is the -wal copy. If it were empty, nothing would be pending and the test would prove
  // nothing.
  ASSERT_GT(before.at(1).size(), 0);

  {
    SongTable table(path);
    EXPECT_FALSE(table.open());
    // A readable database that is simply not a song table is refused without an error text. The
    // text is kept for files that could not be read.
    EXPECT_TRUE(table.openError().isEmpty()) << table.openError().toStdString();
  }
  EXPECT_FALSE(SongTable::CreateSongTable(path));
  for (int i = 0; i < suffixes.size(); ++i)
    EXPECT_EQ(contents(path + suffixes.at(i)), before.at(i)) << suffixes.at(i).toStdString();
}

// Our database on a disk that has become read-only without its -shm file: it cannot be
// read, and that is what is said, not that it holds no song table.
TEST(SongTable, ADatabaseWhoseCompanionFilesCannotBeMadeSaysSo) {
  SmallDisk disk(4 << 20);
  // Mounting depends on the rights of the user who runs the tests, so a refusal skips the test
  // instead of failing it.
  if (!disk.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
  const QString path = disk.path() + QStringLiteral("/rock.db");
  ASSERT_TRUE(SongTable::CreateSongTable(path));
  {
    SongTable table(path);
    ASSERT_TRUE(table.open());
    ASSERT_TRUE(table.InsertSong(song(QStringLiteral("one"))));
  }
  // Checks the starting point: closing the table must have removed the -shm file, and once the
  // disk is read-only SQLite cannot make a new one.
  ASSERT_FALSE(QFile::exists(path + QStringLiteral("-shm")));
  ASSERT_TRUE(disk.makeReadOnly());
  SongTable table(path);
  EXPECT_FALSE(table.open());
  EXPECT_FALSE(table.openError().isEmpty());
}

// Another program holds the write lock for a while: the insert waits for it.
TEST(SongTable, ALockHeldForAWhileIsWaitedFor) {
  TempDataFolder folder;
  const QString path = folder.dataFolder() + QStringLiteral("/rock.db");
  ASSERT_TRUE(SongTable::CreateSongTable(path));
  SongTable holder(path);
  ASSERT_TRUE(holder.open());
  QSqlQuery lock(holder.database());
  // BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first write,
  // and the insert below would meet no lock.
  ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
  SongTable table(path);
  ASSERT_TRUE(table.open());
  // The insert waits on a thread of its own while this one holds the lock, then lets go.
  InsertResult result;
  // The lambda uses result and table by reference, so both must outlive the thread, and the result
  // may be read only after wait().
  std::unique_ptr<QThread> inserter(
      QThread::create([&] { result = table.InsertSong(song(QStringLiteral("late"))); }));
  inserter->start();
  // Holds the lock for 1.5 seconds, so an insert that gave up at once or after a short wait would
  // report failure.
  QThread::msleep(1500);
  ASSERT_TRUE(lock.exec(QStringLiteral("COMMIT")));
  inserter->wait();
  EXPECT_TRUE(result.stored) << result.error.toStdString();
}
