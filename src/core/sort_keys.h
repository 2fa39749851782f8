#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <functional>

struct sqlite3;

// Alphabetical order of the song texts, as people of the interface language read them
// (Slovak: C < Č < D, H < CH < I, L < Ľ, S < Š; capitals beside their small letters).
//
// Each sortable text column (skladba, interpret, album) has a companion column
// <column>_key holding the collation sort key of its text as a BLOB, with a plain index;
// BLOBs compare byte by byte, so "order by skladba_key" is the alphabetical order and
// any SQLite tool can read, insert and update rows. Our connection makes a row's keys as
// it writes the row: InsertSong binds them, and temporary triggers of our connection
// make the key of every text that our statements change. A plain trigger in the file
// puts NULL into the key of a text that another tool changes without its key; those
// rows, and rows that another tool or an older version inserted, are filled in batches
// (fillSortKeys). While some keys are missing, orderings compute them on the fly, so the
// order never depends on whether the keys could be written.

// The column that orders a text column alphabetically ("skladba" -> "skladba_key"), or
// the column itself when it has no key.
QString sortKeyColumn(const QString& column);
// An ordering line with every key column replaced by its text column.
QString withoutSortKeys(const QString& orderBy);

// What a table's keys are like at the moment.
enum class SortKeyState {
  Complete,  // every row has its keys: orderings use the key columns and their indexes
  Missing,   // some keys are NULL: orderings use the key where it exists, else compute it
  Absent,    // no key columns (a file we may not write): orderings compute every key
};
// One index probe per key column. Needs sonarch_sort_key() on the connection for any
// state but Complete (prepareSortKeys registers it).
SortKeyState sortKeyState(QSqlDatabase db);
// The expression that orders a text column in this state ("skladba" with Missing:
// "coalesce(skladba_key, sonarch_sort_key(skladba))"); other columns stay as they are.
QString sortKeyExpression(const QString& column, SortKeyState state);
// An ordering line written with key columns (SortClause), rewritten for this state.
QString orderingFor(const QString& orderBy, SortKeyState state);

// The sort key of one text in the interface language's collation.
QByteArray sortKey(const QString& text);

// Registers sonarch_sort_key() on a connection opened without Qt SQL.
bool registerSortKeyFunction(sqlite3* connection);

// On our connection to a recognised song table: registers sonarch_sort_key(), adds the
// key columns, their indexes and triggers when missing, drops the keys made under
// another collation (left NULL for fillSortKeys, so opening stays quick), and makes the
// connection's temporary triggers that keep the keys of its own writes. False when the
// file cannot take them (read-only); the function is registered even then.
bool prepareSortKeys(QSqlDatabase db);
// Whether the song table has the key columns.
bool hasSortKeyColumns(QSqlDatabase db);
// Rows missing a key, at least: the most of any one key column (a count over its index).
int countMissingSortKeys(QSqlDatabase db);
// Fills the keys of at most `limit` rows that miss one, in one statement (its own
// transaction unless one is open). The rows filled, or -1 when they could not be
// written (another program's lock, a read-only file).
int fillSortKeys(QSqlDatabase db, int limit);
// The rows missing a key, counted up to `limit` (a quick look: fill at once, or in the
// background); -1 when the table cannot be read.
int countMissingSortKeysUpTo(QSqlDatabase db, int limit);

// What a fill of every missing key did.
struct SortKeyFill {
  int filled = 0;
  bool stopped = false;
  QString error;  // SQLite's reason when it failed
};
// Fills the keys of every row missing one, on a connection of the calling thread's own
// (a SideConnection), a range of rowids per statement, each committed on its own;
// `missing` gets the rows to fill, `filled` counts them as they are done, `stopped` is
// asked between statements. With many rows to fill, the key indexes are dropped first and
// made again at the end (also after a stop): far less work than keeping them up to date
// row by row.
SortKeyFill fillAllSortKeys(sqlite3* db, const std::function<bool()>& stopped, std::atomic<int>& filled,
                            std::atomic<int>& missing);
