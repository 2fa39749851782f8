#pragma once

#include <QStringList>
#include <memory>

#include "browse/node_path.h"
#include "core/song_table.h"
#include "support/temp_data_folder.h"

// A database "rock" in a temporary data folder, filled by the test.
class BrowseFixture {
 public:
  BrowseFixture() {
    path = folder.dataFolder() + QStringLiteral("/rock.db");
    SongTable::CreateSongTable(path);
    table = std::make_unique<SongTable>(path);
    table->open();
  }

  // Inserts a song and answers its id.
  int add(const QString& artist, const QString& title, const QString& album, const QString& disk,
          qint32 serial, const QString& subor, qint32 seconds = 180, qint32 kb = 3000) {
    TSongInfo song;
    song.interpret = artist;
    song.skladba = title;
    song.album = album;
    song.disklab = disk;
    song.serial = serial;
    song.subor = subor;
    song.sekundy = seconds;
    song.velkost = kb;
    table->InsertSong(song);
    return ++inserted;
  }

  // The database node followed by (kind, text) pairs: node({{'L', "CD07"}, {'D', "Rock"}}).
  static NodePath node(std::initializer_list<std::pair<char, const char*>> below = {}) {
    NodePath path{{NodeKind::Database, QStringLiteral("rock")}};
    for (const auto& [kind, text] : below)
      path.append({nodeKindFromChar(QLatin1Char(kind)), QString::fromUtf8(text)});
    return path;
  }

  TempDataFolder folder;
  QString path;
  std::unique_ptr<SongTable> table;
  int inserted = 0;
};
