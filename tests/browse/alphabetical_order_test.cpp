/*
 * Checks the Slovak order of songs at three levels: the titles a SongListModel returns, the SQL
 * order lines that use the stored key columns, and the sort key function inside SQLite. The list
 * tests fill a BrowseFixture either through our own connection, which makes the keys with the row,
 * or through a plain one, which leaves them missing. The keys are then filled, or left missing on
 * purpose, and the list must come out in the same order either way.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <random>

#include "browse/song_list_model.h"
#include "browse/sort_columns.h"
#include "browse_fixture.h"
#include "core/side_connection.h"
#include "core/sort_keys.h"

namespace {

// In Slovak alphabetical order: Č after every C, CH after H, Š after S, Ž after Z; a
// letter with an acute or a caron only breaks ties (Lalia, Ľalia, Lúka); capitals beside
// their small letters.
const QStringList kSlovakTitles = {"Cesta",  "cestou", "Cyklus", "Čaj",   "čas",   "Dom",  "Hora", "hrad",
                                   "Chata",  "chlieb", "Ihla",   "Lalia", "Ľalia", "Lúka", "Sova", "Syr",
                                   "Šarkan", "šatka",  "Tma",    "Zima",  "zvon",  "Žaba"};

// Fetches to the end before reading, since a model that loads in steps counts only the rows it has
// so far.
QStringList titles(SongListModel& model) {
  while (model.canFetchMore()) model.fetchMore();
  QStringList values;
  for (int row = 0; row < model.rowCount(); ++row)
    values << model.data(model.index(row, SongListModel::Skladba)).toString();
  return values;
}

QString sortedBy(const char* field, SortMarker marker) {
  return SortClause({{QLatin1String(field), marker}});
}

// Another program's connection: plain SQLite, none of our functions.
template <typename Work>
void withPlainConnection(const QString& path, Work work) {
  {
    // The inner scope destroys the query and the database handle before removeDatabase, which
    // needs the connection to be out of use. A failed ASSERT_ leaves only this helper or the work
    // passed in, not the calling test, which goes on.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery query(db);
    work(query);
  }
  QSqlDatabase::removeDatabase(QStringLiteral("plain"));
}

}  // namespace

TEST(AlphabeticalOrder, SlovakTitlesSortAsPeopleReadThem) {
  BrowseFixture db;
  QStringList shuffled = kSlovakTitles;
  // Shuffled rows keep the test from passing by the order of insertion alone; the fixed seed
  // repeats the same shuffle at every run.
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  for (const QString& title : shuffled)
    db.add(QStringLiteral("a"), title, QStringLiteral("b"), "CD", 1, "E:\\a.mp3");

  SongListModel model;
  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {}, sortedBy("skladba", SortMarker::Up)));
  EXPECT_EQ(titles(model), kSlovakTitles);
  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {}, sortedBy("skladba", SortMarker::Down)));
  // The mirrored list is the right answer only while no two titles compare equal, so a title added
  // to kSlovakTitles must differ from the others in its key.
  QStringList reversed = kSlovakTitles;
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(titles(model), reversed);
}

TEST(AlphabeticalOrder, RowsThatOtherToolsWriteTakeTheirPlace) {
  BrowseFixture db;
  db.add("a", "Čaj", "b", "CD", 1, "E:\\a.mp3");
  db.add("a", "Zima", "b", "CD", 1, "E:\\b.mp3");
  db.add("a", "Hora", "b", "CD", 1, "E:\\c.mp3");
  SongListModel model;
  const QString byTitle = sortedBy("skladba", SortMarker::Up);
  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {}, byTitle));
  EXPECT_EQ(titles(model), (QStringList{"Čaj", "Hora", "Zima"}));
  model.close();

  // One new row and one changed row, because both must lose or lack their key: a changed title
  // that kept the key of Zima would sort last instead of first.
  withPlainConnection(db.path, [](QSqlQuery& query) {
    EXPECT_TRUE(
        query.exec(QStringLiteral("insert into songs(serial, disklab, skladba, interpret, album, subor)"
                                  " values(1, 'CD', 'Chata', 'a', 'b', 'E:\\d.mp3')")))
        << query.lastError().text().toStdString();
    EXPECT_TRUE(query.exec(QStringLiteral("update songs set skladba = 'Cesta' where skladba = 'Zima'")))
        << query.lastError().text().toStdString();
  });
  // Sorted by keys made on the fly while the stored ones are missing, then by the keys
  // that the batches fill.
  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {}, byTitle));
  EXPECT_EQ(model.sortKeyState(), SortKeyState::Missing);
  EXPECT_EQ(titles(model), (QStringList{"Cesta", "Čaj", "Hora", "Chata"}));
  model.close();
  const QSqlDatabase connection = db.table->database();
  // The two are the inserted Chata and the row changed from Zima to Cesta; Čaj and Hora still have
  // the keys made when the fixture added them.
  EXPECT_EQ(countMissingSortKeys(connection), 2);
  // The second argument limits the batch and the answer is the number of keys made: 1 of the 2,
  // then the 1 left although 100 are allowed, then 0, which tells a caller that the work is done.
  EXPECT_EQ(fillSortKeys(connection, 1), 1);
  EXPECT_EQ(fillSortKeys(connection, 100), 1);
  EXPECT_EQ(fillSortKeys(connection, 100), 0);
  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {}, byTitle));
  EXPECT_EQ(model.sortKeyState(), SortKeyState::Complete);
  EXPECT_EQ(titles(model), (QStringList{"Cesta", "Čaj", "Hora", "Chata"}));
}

// Changes rows with plain SQL on the table's own connection, bypassing InsertSong. The state must
// stay Complete although nothing here calls fillSortKeys.
TEST(AlphabeticalOrder, OurOwnWritesMakeTheirKeysAtOnce) {
  BrowseFixture db;
  db.add("Zoe", "Zima", "b", "CD", 1, "E:\\a.mp3");
  db.add("Čechomor", "Čaj", "b", "CD", 1, "E:\\b.mp3");
  const QSqlDatabase connection = db.table->database();
  EXPECT_EQ(sortKeyState(connection), SortKeyState::Complete);
  // Any statement of our connection that changes a text, keys or not in it.
  QSqlQuery query(connection);
  ASSERT_TRUE(query.exec(QStringLiteral("update songs set skladba = 'Cesta' where skladba = 'Zima'")));
  ASSERT_TRUE(
      query.exec(QStringLiteral("insert into songs(serial, disklab, skladba, interpret, album, subor)"
                                " values(1, 'CD', 'Chata', 'Hudba', 'b', 'E:\\d.mp3')")));
  EXPECT_EQ(sortKeyState(connection), SortKeyState::Complete);
  // Complete says only that no key is missing. Comparing the stored key with a fresh one shows
  // that it also belongs to the new title and is not the old key of Zima.
  ASSERT_TRUE(query.exec(QStringLiteral("select skladba_key = sonarch_sort_key(skladba) from songs"
                                        " where skladba = 'Cesta'")) &&
              query.next());
  EXPECT_TRUE(query.value(0).toBool());
  // Ends the select, so that it is not still reading while the list is opened.
  query.finish();

  SongListModel model;
  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {}, sortedBy("skladba", SortMarker::Up)));
  EXPECT_EQ(titles(model), (QStringList{"Cesta", "Čaj", "Chata"}));
}

// Opens a list while keys are missing and cannot be stored, because another connection holds the
// write lock. Opening must still succeed, and the order must still be right.
TEST(AlphabeticalOrder, AnotherProgramsWriteLockLeavesTheOrderAsItIs) {
  BrowseFixture db;
  db.add("a", "Zima", "b", "CD", 1, "E:\\a.mp3");
  withPlainConnection(db.path, [](QSqlQuery& query) {
    ASSERT_TRUE(
        query.exec(QStringLiteral("insert into songs(serial, disklab, skladba, interpret, album, subor)"
                                  " values(1, 'CD', 'Čaj', 'a', 'b', 'E:\\d.mp3')")));
  });
  {
    // The other program holds an uncommitted change while the list opens.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
    other.setDatabaseName(db.path);
    ASSERT_TRUE(other.open());
    QSqlQuery lock(other);
    // An immediate transaction takes SQLite's write lock at once, and the update after it makes
    // the change that stays uncommitted.
    ASSERT_TRUE(lock.exec(QStringLiteral("begin immediate")));
    ASSERT_TRUE(lock.exec(QStringLiteral("update songs set disklab = 'CD2'")));
    SongListModel model;
    ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {}, sortedBy("skladba", SortMarker::Up)));
    // Čaj came through the plain connection and has no stored key, yet it must stand before Zima,
    // which has one.
    EXPECT_EQ(titles(model), (QStringList{"Čaj", "Zima"}));
    model.close();
    ASSERT_TRUE(lock.exec(QStringLiteral("rollback")));
  }
  // Comes after the scope, when both the query and the handle on this connection are gone.
  QSqlDatabase::removeDatabase(QStringLiteral("locker"));
}

TEST(AlphabeticalOrder, OrderingLinesNameTheKeysOfTextColumnsOnly) {
  EXPECT_EQ(sortKeyColumn(QStringLiteral("interpret")), QStringLiteral("interpret_key"));
  // A column without a key comes back unchanged, so callers may pass any of these field names.
  EXPECT_EQ(sortKeyColumn(QStringLiteral("sekundy")), QStringLiteral("sekundy"));
  EXPECT_EQ(withoutSortKeys(QStringLiteral(" order by track DESC, skladba_key ASC, album_key DESC")),
            QStringLiteral(" order by track DESC, skladba ASC, album DESC"));
  const QString ordering = QStringLiteral(" order by track DESC, skladba_key ASC, album_key DESC");
  EXPECT_EQ(orderingFor(ordering, SortKeyState::Complete), ordering);
  // With some keys missing, coalesce takes the stored key where there is one and makes it on the
  // fly elsewhere. In the Absent state the line must not name a key column at all, so each key is
  // made from its text.
  EXPECT_EQ(orderingFor(ordering, SortKeyState::Missing),
            QStringLiteral(" order by track DESC, coalesce(skladba_key, sonarch_sort_key(skladba)) ASC,"
                           " coalesce(album_key, sonarch_sort_key(album)) DESC"));
  EXPECT_EQ(
      orderingFor(ordering, SortKeyState::Absent),
      QStringLiteral(" order by track DESC, sonarch_sort_key(skladba) ASC, sonarch_sort_key(album) DESC"));
  // An accent on L only breaks ties, so the second letter decides, a before u. Ž is a letter of
  // its own, so Zima comes first although its second letter, i, is after a.
  EXPECT_LT(sortKey(QStringLiteral("Ľalia")), sortKey(QStringLiteral("Lúka")));
  EXPECT_LT(sortKey(QStringLiteral("Zima")), sortKey(QStringLiteral("Žaba")));
}

// Fills a large table through a second connection, first told to stop at once and then allowed to
// finish. The results are checked through the fixture's connection, so they must be visible
// outside the one that made them.
TEST(AlphabeticalOrder, AFillOnASideConnectionMakesEveryKeyAndKeepsTheIndexes) {
  BrowseFixture db;
  constexpr int kRows = 20001;  // enough to make the key indexes again rather than keep them up
  // Rows written by a plain connection have no keys, so all 20001 are left to the fill. One
  // transaction spares a commit for each row.
  withPlainConnection(db.path, [](QSqlQuery& query) {
    ASSERT_TRUE(query.exec(QStringLiteral("begin")));
    query.prepare(
        QStringLiteral("insert into songs(serial, disklab, skladba, interpret, album, subor)"
                       " values(1, 'CD', ?, 'a', 'b', 'E:\\a.mp3')"));
    for (int i = 0; i < kRows; ++i) {
      // Only the first two rows differ from Zima, and they sort before it, so the first two titles
      // of the list are enough to check the order at the end.
      query.bindValue(0, i == 0   ? QStringLiteral("Čaj")
                         : i == 1 ? QStringLiteral("Chata")
                                  : QStringLiteral("Zima"));
      ASSERT_TRUE(query.exec());
    }
    ASSERT_TRUE(query.exec(QStringLiteral("commit")));
  });
  // Answers -1 when the query gives no row, so that a failure cannot pass for a count of indexes.
  auto indexes = [&db] {
    QSqlQuery query(db.table->database());
    query.exec(QStringLiteral(
        "select count(*) from sqlite_master where type = 'index' and name like 'songs_%_key'"));
    return query.next() ? query.value(0).toInt() : -1;
  };
  ASSERT_EQ(indexes(), 3);

  SideConnection side(db.path);
  ASSERT_TRUE(side.isOpen()) << side.error().toStdString();
  std::atomic<int> filled{0};
  std::atomic<int> missing{0};
  // Stopped before the first range: nothing filled, the indexes back.
  SortKeyFill fill = fillAllSortKeys(
      side.handle(), [] { return true; }, filled, missing);
  EXPECT_TRUE(fill.stopped);
  EXPECT_EQ(fill.filled, 0);
  // The total is known even though the fill stopped before making a key.
  EXPECT_EQ(missing, kRows);
  EXPECT_EQ(indexes(), 3);

  // The same connection and counters serve again: a stopped fill must leave a state from which the
  // next one can do all the work.
  fill = fillAllSortKeys(
      side.handle(), [] { return false; }, filled, missing);
  EXPECT_FALSE(fill.stopped);
  EXPECT_TRUE(fill.error.isEmpty()) << fill.error.toStdString();
  EXPECT_EQ(fill.filled, kRows);
  EXPECT_EQ(indexes(), 3);
  EXPECT_EQ(countMissingSortKeys(db.table->database()), 0);

  SongListModel model;
  ASSERT_TRUE(model.open(*db.table, BrowseFixture::node(), {}, sortedBy("skladba", SortMarker::Up)));
  EXPECT_EQ(model.sortKeyState(), SortKeyState::Complete);
  EXPECT_EQ(titles(model).mid(0, 2), (QStringList{"Čaj", "Chata"}));
}

// The function keeps the keys of texts that repeat; a key found again must be the key of
// that very text, whether the texts repeat (artists) or mostly not (titles).
TEST(AlphabeticalOrder, KeysMadeInSqlAreTheKeysOfTheirTextsWhetherTextsRepeatOrNot) {
  // Uses the SQLite interface directly, without Qt's driver, so the function has to be registered
  // on this connection by hand before a statement can name it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  ASSERT_TRUE(registerSortKeyFunction(db));
  ASSERT_EQ(sqlite3_exec(db, "create table t(n integer primary key, x text)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  QStringList texts;
  // Few texts over and over, then a long run of texts that never repeat (the cache
  // rests), then the few again.
  for (int i = 0; i < 5000; ++i) texts << QStringLiteral("Ľudo %1").arg(i % 7);
  for (int i = 0; i < 80000; ++i) texts << QStringLiteral("Čas %1").arg(i);
  // Starts with a small ľ, unlike the first run, so a key kept from Ľudo must not be given out for
  // ľudo if the two differ.
  for (int i = 0; i < 5000; ++i) texts << QStringLiteral("ľudo %1").arg(i % 7);
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "insert into t(x) values(?)", -1, &insert, nullptr), SQLITE_OK);
  sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
  for (const QString& text : texts) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is gone after this pass while the
    // binding stays until the next one.
    sqlite3_bind_text(insert, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    // A statement that has been stepped must be reset before a new value can be bound to it.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
  sqlite3_stmt* keys = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "select n, sonarch_sort_key(x) from t order by n", -1, &keys, nullptr),
            SQLITE_OK);
  int wrong = 0;
  while (sqlite3_step(keys) == SQLITE_ROW) {
    // The table started empty, so n counts from 1 in the order of insertion and row n holds
    // texts[n - 1].
    const QString& text = texts.at(sqlite3_column_int(keys, 0) - 1);
    const QByteArray key(static_cast<const char*>(sqlite3_column_blob(keys, 1)),
                         sqlite3_column_bytes(keys, 1));
    // Each mismatch is counted, but only the first four are printed, lest a broken cache flood the
    // output with up to 90000 lines.
    if (key != sortKey(text) && ++wrong < 5) ADD_FAILURE() << text.toStdString();
  }
  sqlite3_finalize(keys);
  EXPECT_EQ(wrong, 0);
  sqlite3_close(db);
}
