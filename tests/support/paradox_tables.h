#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <variant>

// Paradox tables written with pxlib, in the forms that the program's earlier versions
// kept, so that tests and benchmarks make their own old catalogues.

struct ParadoxColumn {
  QByteArray name;
  int type;   // pxlib's field type: 0x01 text, 0x04 long, 0x0C memo, 0x16 auto-increment
  int width;  // bytes in the row; a memo column keeps width - 10 bytes in the row
};
// Null, an integer, or text bytes in the table's code page.
using ParadoxValue = std::variant<std::monostate, qint64, QByteArray>;

constexpr int kParadoxText = 0x01;
constexpr int kParadoxShort = 0x03;
constexpr int kParadoxLong = 0x04;
constexpr int kParadoxMemo = 0x0C;
constexpr int kParadoxAutoInc = 0x16;

// Writes the table (and its memo file "<name>.mb" when a column is a memo) with
// `codePage` in the header.
void writeParadoxTable(const QString& path, const QList<ParadoxColumn>& columns,
                       const QList<QList<ParadoxValue>>& rows, int codePage = 1250);

// Text in a code page known to iconv ("CP1250").
QByteArray encodeCodePage(const QString& text, const char* codePage = "CP1250");

// One song of an old table. Version 1 tables use `disk`; version 2 tables `serial`,
// `disklab` and `track`.
struct OldSong {
  qint64 id = 0;
  QString skladba, interpret, album;
  qint64 sekundy = 0, velkost = 0;
  QString disk;
  qint64 serial = 0;
  QString disklab;
  qint64 track = 0;
  QString subor;
};

// The first version's table: skladba_id, skladba, interpret, album, sekundy, velkost,
// disk (hexadecimal text) and subor (memo).
void writeVersion1Table(const QString& path, const QList<OldSong>& songs, int codePage = 1250);

// The previous version's table in its current form or one of the older ones.
enum class Version2Shape { Current, Narrow, WithoutTrack };
void writeVersion2Table(const QString& path, const QList<OldSong>& songs, Version2Shape shape,
                        int codePage = 1250);

// `count` songs of the first version, ids 1 to count, disk 1A2B3C4D.
QList<OldSong> numberedSongs(int count);
