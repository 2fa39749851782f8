#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <memory>

#include "core/long_command.h"
#include "core/song_table.h"
#include "listing/listing_writer.h"
#include "support/temp_data_folder.h"

// One song of a test table; NULL columns are null texts.
struct ListedSong {
  QString artist;
  QString title;
  QString album;
  int size = 4000;
  int seconds = 200;
  int track = 0;
};

// A database "rock" with the songs given, in that table order.
class ListingTable {
 public:
  explicit ListingTable(const QList<ListedSong>& songs) {
    const QString path = folder.dataFolder() + QStringLiteral("/rock.db");
    EXPECT_TRUE(SongTable::CreateSongTable(path));
    table = std::make_unique<SongTable>(path);
    EXPECT_TRUE(table->open());
    for (const ListedSong& s : songs) {
      TSongInfo song;
      song.interpret = s.artist;
      song.skladba = s.title;
      song.album = s.album;
      song.velkost = s.size;
      song.sekundy = s.seconds;
      song.track = s.track;
      song.disklab = QStringLiteral("CD01");
      song.serial = 1;
      song.subor = QStringLiteral("E:\\a.mp3");
      EXPECT_TRUE(table->InsertSong(song));
    }
  }

  // A request for the whole database in the arrangement given (0..6).
  static ListingRequest request(int arrangement, ListingFormat format = ListingFormat::Text) {
    ListingRequest request;
    request.format = format;
    request.shape = *listingShape(*arrangementOrder(arrangement));
    request.source.path = {{NodeKind::Database, QStringLiteral("rock")}};
    return request;
  }

  // The listing as text; `command` defaults to one that never stops.
  QString write(const ListingRequest& request, LongCommand* command = nullptr) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    LongCommand own;
    last = writeListing(*table, request, buffer, command ? *command : own);
    EXPECT_TRUE(last.ok()) << last.reason.toStdString();
    return QString::fromUtf8(buffer.data());
  }

  TempDataFolder folder;
  std::unique_ptr<SongTable> table;
  ListingResult last;
};
