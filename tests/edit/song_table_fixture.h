/*
 * Gives tests a real song table in a database file of its own and lets them compare stored rows
 * with expected ones. The constructor creates and opens the table, add() fills it, and stored()
 * reads a row back over the table's own connection. The two free functions let googletest compare
 * such values and print them when they differ.
 */
#pragma once

#include <QSqlQuery>
#include <QVariant>
#include <memory>

#include "core/song_table.h"
#include "edit/edit_fields.h"
#include "support/temp_data_folder.h"

// A database "rock" in a temporary data folder with the songs a test adds.
class SongTableFixture {
 public:
  SongTableFixture() {
    path = folder.dataFolder() + QStringLiteral("/rock.db");
    SongTable::CreateSongTable(path);
    table = std::make_unique<SongTable>(path);
    table->open();
  }

  // Inserts a song and answers its id.
  int add(const char* artist, const char* title, const char* album, const char* subor, int track = 3,
          int seconds = 180) {
    TSongInfo song;
    song.interpret = QString::fromUtf8(artist);
    song.skladba = QString::fromUtf8(title);
    song.album = QString::fromUtf8(album);
    song.subor = QString::fromUtf8(subor);
    song.disklab = QStringLiteral("CD07");
    song.serial = 7;
    song.track = track;
    song.sekundy = seconds;
    song.velkost = 3000;
    table->InsertSong(song);
    // The id is counted, not read back, so it matches skladba_id only while every insert goes
    // through add().
    return ++inserted;
  }

  // The stored values of a song as the edit window shows them.
  EditFields stored(int id) {
    QSqlQuery query(table->database());
    query.prepare(
        QStringLiteral("select skladba, interpret, album, track, sekundy from songs where skladba_id = ?"));
    query.addBindValue(id);
    // A failed query and an unknown id both give default EditFields instead of a test failure.
    if (!query.exec() || !query.next()) return {};
    // The length is the plain number of seconds as text: 180 reads "180".
    return {query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toString(), query.value(4).toString()};
  }

  // Members are destroyed from the bottom up, so the table goes before the folder that holds its
  // file.
  TempDataFolder folder;
  QString path;
  std::unique_ptr<SongTable> table;
  int inserted = 0;
};

inline bool operator==(const EditFields& a, const EditFields& b) {
  return a.title == b.title && a.artist == b.artist && a.album == b.album && a.track == b.track &&
         a.length == b.length;
}

inline void PrintTo(const EditFields& f, std::ostream* os) {
  *os << '{' << f.title.toStdString() << " | " << f.artist.toStdString() << " | " << f.album.toStdString()
      << " | " << f.track.toStdString() << " | " << f.length.toStdString() << '}';
}
