/*
 * Fills a new song table, asks SQLite which pages hold its rows, and then overwrites one of them
 * through plain file access. The order matters: the rows must be committed before the pages are
 * looked up.
 */
#include "support/worn_database.h"

#include <QFile>
#include <QSqlQuery>
#include <QVariant>

#include "core/song_table.h"

bool makeWornDatabase(const QString& path, int songs) {
  if (!SongTable::CreateSongTable(path)) return false;
  qint64 damagedPage = 0;  // numbered from 1, as SQLite does
  {
    SongTable table(path);
    if (!table.open()) return false;
    ScopedTransaction transaction(table);
    for (int i = 0; i < songs; ++i) {
      TSongInfo song;
      // The padding makes each row over 100 bytes, so the songs spread over many pages.
      song.skladba = QStringLiteral("Song %1 ").arg(i) + QString(100, QLatin1Char('x'));
      song.interpret = QStringLiteral("Artist %1").arg(i % 7);
      song.album = QStringLiteral("Album");
      song.subor = QStringLiteral("E:\\%1.mp3").arg(i);
      if (!table.InsertSong(song)) return false;
    }
    if (!transaction.commit()) return false;
    // A leaf page of the song rows themselves, not of an index: a read of the list meets it.
    QSqlQuery pages(table.database());
    if (pages.exec(QStringLiteral("select pageno from dbstat where name = 'songs' and pagetype = 'leaf'"
                                  " order by pageno"))) {
      QList<qint64> leaves;
      while (pages.next()) leaves << pages.value(0).toLongLong();
      // The middle one: of 9 leaves, the fifth.
      if (!leaves.isEmpty()) damagedPage = leaves.at(leaves.size() / 2);
    }
  }
  constexpr qint64 kPage = 4096;
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  const qint64 pages = file.size() / kPage;
  if (pages < 8) return false;
  // Used when dbstat, an optional part of SQLite, gave no page: in a file of 40 pages this picks
  // page 21, at byte 81920.
  if (damagedPage < 1) damagedPage = pages / 2 + 1;
  return file.seek((damagedPage - 1) * kPage) && file.write(QByteArray(kPage, '\x5a')) == kPage;
}
