/*
 * Writes Paradox tables through pxlib for tests. writeVersion1Table and writeVersion2Table turn
 * songs, such as those from numberedSongs, into a column list and rows of encoded values, and
 * writeParadoxTable puts these into the file. Columns and row values are matched by position
 * alone, so both lists have to be built in the same order. Failures to create a file, insert a row
 * or encode a text are thrown as std::runtime_error.
 */
#include "paradox_tables.h"

#include <iconv.h>

#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern "C" {
#include <paradox.h>
}

namespace {

// Replaces only the last suffix: songs.old.db gives songs.old.mb in the same directory.
QString memoPathFor(const QString& path) {
  const QFileInfo info(path);
  return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".mb");
}

}  // namespace

// Throws for an unknown page and for text the page cannot hold, so no row gets silently altered
// text. A single-byte page never needs more bytes than UTF-8, and truncate() drops the unused end:
// "č" is two bytes in UTF-8, the buffer has three, and one remains for CP1250.
QByteArray encodeCodePage(const QString& text, const char* codePage) {
  const iconv_t cd = iconv_open(codePage, "UTF-8");
  if (cd == iconv_t(-1)) throw std::runtime_error("iconv does not know the code page");
  QByteArray utf8 = text.toUtf8();
  QByteArray out(utf8.size() + 1, '\0');
  char* in = utf8.data();
  size_t inLeft = size_t(utf8.size());
  char* outPtr = out.data();
  size_t outLeft = size_t(out.size());
  const size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == size_t(-1)) throw std::runtime_error("text not in the code page");
  out.truncate(out.size() - qsizetype(outLeft));
  return out;
}

void writeParadoxTable(const QString& path, const QList<ParadoxColumn>& columns,
                       const QList<QList<ParadoxValue>>& rows, int codePage) {
  QFile::remove(path);
  pxdoc_t* doc = PX_new();
  auto* fields =
      static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * size_t(columns.size()), "fields"));
  bool hasMemo = false;
  for (int i = 0; i < columns.size(); ++i) {
    fields[i].px_fname = PX_strdup(doc, columns.at(i).name.constData());
    fields[i].px_ftype = char(columns.at(i).type);
    fields[i].px_flen = columns.at(i).width;
    fields[i].px_fdc = 0;
    hasMemo = hasMemo || columns.at(i).type == kParadoxMemo;
  }
  if (PX_create_file(doc, fields, int(columns.size()), QFile::encodeName(path).constData(),
                     pxfFileTypNonIndexDB) < 0)
    throw std::runtime_error("pxlib cannot create the table");
  // This only labels the table. Nothing in this function converts text, so the caller must have
  // encoded it in the same page.
  doc->px_head->px_doscodepage = codePage;
  if (hasMemo && PX_set_blob_file(doc, QFile::encodeName(memoPathFor(path)).constData()) < 0)
    throw std::runtime_error("pxlib cannot create the memo file");

  for (const QList<ParadoxValue>& row : rows) {
    std::vector<pxval_t*> values(size_t(columns.size()));
    // Owns the text bytes that the pxval_t entries point to, and has to live until
    // PX_insert_record has run. The pointer is not taken from given, because given ends with each
    // turn of the inner loop.
    std::vector<QByteArray> texts(size_t(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
      pxval_t* value = nullptr;
      MAKE_PXVAL(doc, value);
      value->type = columns.at(i).type;
      // A row shorter than the column list is filled up with nulls.
      const ParadoxValue given = i < row.size() ? row.at(i) : ParadoxValue{};
      if (std::holds_alternative<std::monostate>(given)) {
        value->isnull = 1;
      } else if (const auto* number = std::get_if<qint64>(&given)) {
        value->value.lval = long(*number);
      } else {
        texts[size_t(i)] = std::get<QByteArray>(given);
        value->value.str.val = texts[size_t(i)].data();
        value->value.str.len = int(texts[size_t(i)].size());
        // Empty text is marked as null, just like a value that was not given.
        value->isnull = texts[size_t(i)].isEmpty() ? 1 : 0;
      }
      values[size_t(i)] = value;
    }
    if (PX_insert_record(doc, values.data()) < 0) throw std::runtime_error("pxlib cannot insert a row");
    for (pxval_t* value : values) FREE_PXVAL(doc, value);
  }
  PX_close(doc);
  PX_delete(doc);
}

// codePage goes into the header and also picks the iconv page: CP1252 for 1252, otherwise CP1250.
// The fields serial, disklab and track of a song are not stored in this form.
void writeVersion1Table(const QString& path, const QList<OldSong>& songs, int codePage) {
  const char* cp = codePage == 1252 ? "CP1252" : "CP1250";
  const QList<ParadoxColumn> columns{{"skladba_id", kParadoxAutoInc, 4}, {"skladba", kParadoxText, 50},
                                     {"interpret", kParadoxText, 50},    {"album", kParadoxText, 50},
                                     {"sekundy", kParadoxLong, 4},       {"velkost", kParadoxLong, 4},
                                     {"disk", kParadoxText, 12},         {"subor", kParadoxMemo, 15}};
  QList<QList<ParadoxValue>> rows;
  for (const OldSong& s : songs) {
    rows << QList<ParadoxValue>{s.id,
                                encodeCodePage(s.skladba, cp),
                                encodeCodePage(s.interpret, cp),
                                encodeCodePage(s.album, cp),
                                s.sekundy,
                                s.velkost,
                                encodeCodePage(s.disk, cp),
                                encodeCodePage(s.subor, cp)};
  }
  writeParadoxTable(path, columns, rows, codePage);
}

void writeVersion2Table(const QString& path, const QList<OldSong>& songs, Version2Shape shape, int codePage) {
  const char* cp = codePage == 1252 ? "CP1252" : "CP1250";
  // Narrow differs from Current only in this width and still has a track column; WithoutTrack
  // keeps 128.
  const int width = shape == Version2Shape::Narrow ? 50 : 128;
  // Columns in another order than the program writes them: they are found by name.
  QList<ParadoxColumn> columns{{"skladba_id", kParadoxAutoInc, 4}, {"serial", kParadoxLong, 4},
                               {"disklab", kParadoxText, 15},      {"interpret", kParadoxText, width},
                               {"skladba", kParadoxText, width},   {"album", kParadoxText, width},
                               {"velkost", kParadoxLong, 4},       {"sekundy", kParadoxShort, 2}};
  if (shape != Version2Shape::WithoutTrack) columns << ParadoxColumn{"track", kParadoxLong, 4};
  columns << ParadoxColumn{"subor", kParadoxMemo, 15};
  QList<QList<ParadoxValue>> rows;
  for (const OldSong& s : songs) {
    QList<ParadoxValue> row{s.id,
                            s.serial,
                            encodeCodePage(s.disklab, cp),
                            encodeCodePage(s.interpret, cp),
                            encodeCodePage(s.skladba, cp),
                            encodeCodePage(s.album, cp),
                            s.velkost,
                            s.sekundy};
    // This condition must match the one that adds the column. If only one of them left track out,
    // subor would no longer line up with its column.
    if (shape != Version2Shape::WithoutTrack) row << ParadoxValue{s.track};
    row << ParadoxValue{encodeCodePage(s.subor, cp)};
    rows << row;
  }
  writeParadoxTable(path, columns, rows, codePage);
}

// Gives the same songs on every run. Song 8 is by "Artist 1" on "Album 3", with sekundy 188 and
// velkost 3008, and its file is named "08 - Song 8.mp3". The same pair of artist and album returns
// after 35 songs. A count of 0 gives an empty list.
QList<OldSong> numberedSongs(int count) {
  QList<OldSong> songs;
  for (int i = 1; i <= count; ++i) {
    OldSong song;
    song.id = i;
    song.skladba = QStringLiteral("Song %1").arg(i);
    song.interpret = QStringLiteral("Artist %1").arg(i % 7);
    song.album = QStringLiteral("Album %1").arg(i % 5);
    song.sekundy = 180 + i;
    song.velkost = 3000 + i;
    song.disk = QStringLiteral("1A2B3C4D");
    song.subor = QStringLiteral("E:\\Music\\Album %1\\%2 - Song %3.mp3")
                     .arg(i % 5)
                     .arg(i, 2, 10, QLatin1Char('0'))
                     .arg(i);
    songs << song;
  }
  return songs;
}
