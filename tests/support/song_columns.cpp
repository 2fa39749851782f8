/*
 * Reads three columns of the songs table into one text line per song, so that a test can compare
 * the whole table as a string list.
 */
#include "support/song_columns.h"

#include <QSqlQuery>

#include "core/song_table.h"

QStringList artistAlbumDisk(SongTable& table) {
  QSqlQuery query(table.database());
  query.exec(QStringLiteral("select interpret, album, disklab from songs order by skladba_id"));
  QStringList rows;
  // A null column reads as empty text but keeps its bar, as in "A||D".
  while (query.next())
    rows << query.value(0).toString() + QLatin1Char('|') + query.value(1).toString() + QLatin1Char('|') +
                query.value(2).toString();
  return rows;
}

QStringList artistAlbumDisk(const QString& file) {
  SongTable table(file);
  if (!table.open()) return {QStringLiteral("unreadable")};
  return artistAlbumDisk(table);
}
