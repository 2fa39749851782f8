#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

// Alphabetical order of the song texts, as people of the interface language read them
// (Slovak: C < Č < D, H < CH < I, L < Ľ, S < Š; capitals beside their small letters).
//
// Each sortable text column (skladba, interpret, album) has a companion column
// <column>_key holding the collation sort key of its text as a BLOB, with a plain index;
// BLOBs compare byte by byte, so "order by skladba_key" is the alphabetical order and
// any SQLite tool can read, insert and update rows. Our code fills a key that is NULL:
// rows that another tool or an older version inserted, and rows whose text changed (a
// plain trigger puts NULL into the key of a changed text).

// The column that orders a text column alphabetically ("skladba" -> "skladba_key"), or
// the column itself when it has no key.
QString sortKeyColumn(const QString& column);
// An ordering line with every key column replaced by its text column: for a table
// whose keys cannot be kept (a file we may not write).
QString withoutSortKeys(const QString& orderBy);

// The sort key of one text in the interface language's collation.
QByteArray sortKey(const QString& text);

// On our connection to a recognised song table: registers sonarch_sort_key(), adds the
// key columns, their indexes and triggers when missing, and drops the keys made under
// another collation. False when the file cannot take them (read-only).
bool prepareSortKeys(QSqlDatabase db);
// Fills every NULL key; cheap when none is missing (one index probe per column).
// False when the keys could not be written.
bool fillMissingSortKeys(QSqlDatabase db);
