#include "support/worn_database.h"

#include <QFile>

#include "core/song_table.h"

bool makeWornDatabase(const QString& path, int songs) {
  if (!SongTable::CreateSongTable(path)) return false;
  {
    SongTable table(path);
    if (!table.open()) return false;
    ScopedTransaction transaction(table);
    for (int i = 0; i < songs; ++i) {
      TSongInfo song;
      song.skladba = QStringLiteral("Song %1 ").arg(i) + QString(100, QLatin1Char('x'));
      song.interpret = QStringLiteral("Artist %1").arg(i % 7);
      song.album = QStringLiteral("Album");
      song.subor = QStringLiteral("E:\\%1.mp3").arg(i);
      if (!table.InsertSong(song)) return false;
    }
    if (!transaction.commit()) return false;
  }
  constexpr qint64 kPage = 4096;
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  const qint64 pages = file.size() / kPage;
  if (pages < 8) return false;
  return file.seek((pages / 2) * kPage) && file.write(QByteArray(kPage, '\x5a')) == kPage;
}
