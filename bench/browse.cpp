// Browsing a catalogue of a million songs: each step through the program's logic (Qt SQL)
// and the same statement on the raw SQLite C API, on the same file. At the end a table
// gives each step's ratio to its raw figure.
//
// The database (5,000 artists, 50,000 albums, 1,000 disks) is generated once into the
// program's folder and reused by later runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "browse/filter_tree.h"
#include "browse/node_filter.h"
#include "browse/song_list_model.h"
#include "browse/sort_columns.h"
#include "browse/statement.h"
#include "core/song_table.h"
#include "core/sort_keys.h"

namespace {

// A change to any of these counts shows only after browse_bench_1m.db has been deleted, because
// databasePath() reuses an existing file without looking at its rows.
constexpr int kSongs = 1000000;
constexpr int kArtists = 5000;
constexpr int kAlbumsPerArtist = 10;
// The division has to come out even. With a remainder, the last songs would fall into albums and
// artists beyond the counts above.
constexpr int kSongsPerAlbum = kSongs / (kArtists * kAlbumsPerArtist);  // 20
// A million songs make disks 0 to 999. hundredDisks() counts up to that bound and diskLabel() pads
// to four digits, so both depend on this value.
constexpr int kSongsPerDisk = 1000;
// Disk n carries the serial kSerialBase + n. generate() writes it into the rows and hundredDisks()
// builds its drive list from it, so the two must go on sharing the base.
constexpr qint32 kSerialBase = 0x1A2B0000;
constexpr int kFirstScreen = 256;

// The name functions index this list modulo 50 and the next one modulo 100, as literal numbers. A
// word added is never picked and a word removed makes them read past the end, unless those numbers
// change too. The words with letters outside ASCII give the sort keys and the Unicode upper-casing
// real work.
const char* const kFirstWords[] = {
    "Beat",     "The",      "Black",  "Silver", "Red",      "Blue",     "Golden",  "Iron",    "Crystal",
    "Midnight", "Electric", "Velvet", "Stone",  "Wild",     "Lonely",   "Happy",   "Dark",    "Bright",
    "Sonic",    "Cosmic",   "Čierna", "Biela",  "Zlatá",    "Modrá",    "Tichá",   "Veľká",   "Malá",
    "Stará",    "Nová",     "Ľadová", "Neon",   "Paper",    "Glass",    "Steel",   "Rolling", "Flying",
    "Broken",   "Secret",   "Royal",  "Urban",  "Northern", "Southern", "Eastern", "Western", "Little",
    "Big",      "Young",    "Old",    "Lost",   "Final"};
const char* const kSecondWords[] = {
    "Beatles",   "Beats",   "Hearts",  "Riders",    "Kings",   "Queens",     "Dogs",     "Cats",    "Birds",
    "Wolves",    "Stones",  "Roses",   "Angels",    "Devils",  "Ghosts",     "Lights",   "Shadows", "Rivers",
    "Mountains", "Waves",   "Band",    "Orchestra", "Trio",    "Quartet",    "Brothers", "Sisters", "Boys",
    "Girls",     "Men",     "Women",   "Machines",  "Robots",  "Pilots",     "Sailors",  "Drivers", "Dancers",
    "Singers",   "Players", "Makers",  "Breakers",  "Skupina", "Kapela",     "Pesničky", "Ľudia",   "Deti",
    "Vtáky",     "Hviezdy", "Mestá",   "Lesy",      "Rieky",   "Echoes",     "Voices",   "Dreams",  "Storms",
    "Flames",    "Sparks",  "Clouds",  "Tides",     "Winds",   "Seeds",      "Hammers",  "Arrows",  "Crowns",
    "Swords",    "Shields", "Towers",  "Bridges",   "Gates",   "Roads",      "Trains",   "Engines", "Wheels",
    "Signals",   "Circles", "Squares", "Lines",     "Points",  "Colors",     "Sounds",   "Tones",   "Nights",
    "Days",      "Years",   "Hours",   "Minutes",   "Seconds", "Moments",    "Ages",     "Eras",    "Times",
    "Club",      "Society", "Union",   "Company",   "Project", "Collective", "Crew",     "Gang",    "Family",
    "Choir"};

// The first word changes with each artist and the second after every 50, so all 5,000 names
// differ: artist 51 is "The Beats". A hundred names begin with "Beat", and "Beatles" and "Beats"
// turn up as second words, which gives the two beat searches something to find.
QString artistName(int artist) {
  return QString::fromUtf8(kFirstWords[artist % 50]) + QLatin1Char(' ') +
         QString::fromUtf8(kSecondWords[(artist / 50) % 100]);
}

// The factors 7 and 13 share no divisor with the list lengths, so neighbouring albums get unlike
// words while every word is still used. Album 1 becomes "Cats Wild (1961)". The pattern repeats
// after 300 albums, so many artists share an album name.
QString albumName(int album) {
  return QString::fromUtf8(kSecondWords[(album * 7) % 100]) + QLatin1Char(' ') +
         QString::fromUtf8(kFirstWords[(album * 13) % 50]) + QStringLiteral(" (%1)").arg(1960 + album % 60);
}

// The words repeat after 100 songs and the number after 97, which leaves 9,700 different titles,
// each borne by about a hundred songs. Song 1 is "Paper Rivers 1". A sort by title therefore meets
// long runs of equal values.
QString titleName(int song) {
  return QString::fromUtf8(kFirstWords[(song * 31) % 50]) + QLatin1Char(' ') +
         QString::fromUtf8(kSecondWords[(song * 17) % 100]) + QStringLiteral(" %1").arg(song % 97);
}

// Padding to four digits makes the order of the texts the same as the order of the numbers: disk
// 437 is "CD0437".
QString diskLabel(int disk) { return QStringLiteral("CD%1").arg(disk, 4, 10, QLatin1Char('0')); }

// Parameter indexes count from 1. SQLITE_TRANSIENT makes SQLite take its own copy, which it needs
// because the UTF-8 bytes are gone when this function returns.
void bindText(sqlite3_stmt* statement, int index, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Songs are stored album by album, as an import of disk after disk leaves them.
bool generate(const QString& path) {
  // The rows go into a file of another name, which gets its final name only after the checks at
  // the end. A run broken off halfway thus leaves nothing that databasePath() would take for a
  // finished database.
  const QString building = path + QStringLiteral(".building");
  QFile::remove(building);
  if (!SongTable::CreateSongTable(building)) return false;
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(building).constData(), &db) != SQLITE_OK) return false;
  // The indexes are made again after the rows are in (SongTable::open), which is faster.
  sqlite3_exec(db,
               "PRAGMA synchronous=OFF; DROP INDEX songs_interpret; DROP INDEX songs_album;"
               " DROP INDEX songs_disklab; DROP INDEX songs_serial; BEGIN",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(
      db,
      "insert into songs( serial, disklab, skladba, interpret, album, velkost, sekundy, track, subor)"
      " values(?, ?, ?, ?, ?, ?, ?, ?, ?)",
      -1, &insert, nullptr);
  for (int song = 0; song < kSongs; ++song) {
    // Integer divisions place the song. Song 123,456 is on album 6,172 by artist 617, on disk 123,
    // as track 17, since 123,456 % 20 is 16 and tracks count from 1.
    const int album = song / kSongsPerAlbum;
    const int artist = album / kAlbumsPerArtist;
    const int disk = song / kSongsPerDisk;
    const int track = song % kSongsPerAlbum + 1;
    const QString artistText = artistName(artist);
    const QString albumText = albumName(album);
    const QString title = titleName(song);
    // The drive letter goes round E, F, G, H with the disk, so disk 123 has its paths on H.
    const QChar letter = QLatin1Char(char('E' + disk % 4));
    // Each arg() call fills the lowest-numbered marker left, so the calls must keep the order of
    // the markers. Song 0 gets E:\Beat Beatles\Beatles Beat (1960)\01 - Beat Beatles 0.mp3.
    const QString subor = QStringLiteral("%1:\\%2\\%3\\%4 - %5.mp3")
                              .arg(letter)
                              .arg(artistText, albumText)
                              .arg(track, 2, 10, QLatin1Char('0'))
                              .arg(title);
    sqlite3_bind_int(insert, 1, kSerialBase + disk);
    bindText(insert, 2, diskLabel(disk));
    bindText(insert, 3, title);
    bindText(insert, 4, artistText);
    bindText(insert, 5, albumText);
    // Sizes run from 2,000 to 9,999 and lengths, in the next line, from 90 to 489 seconds. The
    // products stay far below the limit of an int for a million songs.
    sqlite3_bind_int(insert, 6, 2000 + (song * 37) % 8000);
    sqlite3_bind_int(insert, 7, 90 + (song * 53) % 400);
    sqlite3_bind_int(insert, 8, track);
    bindText(insert, 9, subor);
    // A failed insert only ends the loop. The rows so far are still committed, and the count check
    // further down then turns the short file away.
    if (sqlite3_step(insert) != SQLITE_DONE) break;
    // A reset keeps the old bindings, which does no harm here because every round binds all nine
    // parameters again.
    sqlite3_reset(insert);
  }
  // The statement has to be finalized before the connection is closed, since sqlite3_close()
  // refuses while a statement is still open.
  sqlite3_finalize(insert);
  const bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  if (!committed) return false;
  {
    // Opening through the program's own class brings the indexes back and checks the row count.
    // The inner block ends the table's life before the file is renamed.
    SongTable table(building);
    if (!table.open() || table.CountSongs() != kSongs) return false;
  }
  // QFile::rename() does not overwrite, so a file already standing under the final name has to go
  // first.
  QFile::remove(path);
  return QFile::rename(building, path);
}

QString databasePath() {
  // The lambda runs at the first call only, so the file is looked for, and generated if need be,
  // once in a run. applicationDirPath() needs the QCoreApplication to exist by then.
  static const QString path = [] {
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/browse_bench_1m.db");
    if (!QFileInfo::exists(file)) {
      std::fprintf(stderr, "generating %s ...\n", qPrintable(file));
      if (!generate(file)) std::fprintf(stderr, "could not generate the database\n");
    }
    return file;
  }();
  return path;
}

// The program's connection, opened once.
SongTable& songTable() {
  // The table is never deleted, so its destructor does not run after the QCoreApplication in
  // main() is gone.
  static SongTable* table = [] {
    auto* t = new SongTable(databasePath());
    QElapsedTimer timer;
    timer.start();
    t->open();
    // Sort keys are filled in rounds until a round answers zero. They are stored before any step
    // is timed, so the sorted lists do not pay for them, and the raw connection reads the same
    // file.
    while (fillSortKeys(t->database(), 10000) > 0) {
    }
    std::fprintf(stderr, "opening the table and filling missing sort keys: %.1f s\n",
                 timer.elapsed() / 1000.0);
    return t;
  }();
  return *table;
}

// Upper-casing as the program's connections do it (Unicode-aware), for the raw ones.
void rawUnicodeUpper(sqlite3_context* context, int argc, sqlite3_value** argv) {
  // NULL stays NULL, as with SQLite's built-in upper().
  if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  // The text is fetched before its length is asked for. That order matters, because
  // sqlite3_value_text() may convert the value, and the byte count must be that of the UTF-8 form.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const QByteArray upper = QString::fromUtf8(text, sqlite3_value_bytes(argv[0])).toUpper().toUtf8();
  sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

sqlite3* rawDatabase() {
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    // Opened as Qt opens its connections: SQLite's default (serialized) threading mode.
    sqlite3_open_v2(QFile::encodeName(databasePath()).constData(), &d, SQLITE_OPEN_READWRITE, nullptr);
    // This replaces the built-in upper(), which changes ASCII letters only, so that statements
    // with accented text get the same answers on both connections. The deterministic flag lets
    // SQLite work out a call with constant arguments once instead of for every row.
    sqlite3_create_function_v2(d, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, rawUnicodeUpper,
                               nullptr, nullptr, nullptr);
    return d;
  }();
  return db;
}

// Prepares the statement's text on the raw connection and binds its parameters.
sqlite3_stmt* rawPrepare(const Statement& statement) {
  // The caller owns the statement and must finalize it. After a failed prepare the answer is null
  // and the reason is on stderr.
  sqlite3_stmt* prepared = nullptr;
  const QByteArray text = statement.text().toUtf8();
  if (sqlite3_prepare_v2(rawDatabase(), text.constData(), int(text.size()), &prepared, nullptr) !=
      SQLITE_OK) {
    std::fprintf(stderr, "raw prepare: %s\n", sqlite3_errmsg(rawDatabase()));
    return nullptr;
  }
  for (const auto& [placeholder, value] : statement.params()) {
    // SQLite looks a parameter up by its full name, including the leading character such as the
    // colon, so the placeholder must be spelled as it stands in the text.
    const int index = sqlite3_bind_parameter_index(prepared, placeholder.toUtf8().constData());
    // Only these two types are bound as numbers; a value of any other type goes in as text.
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
      sqlite3_bind_int64(prepared, index, value.toLongLong());
    } else {
      bindText(prepared, index, value.toString());
    }
  }
  return prepared;
}

// Steps up to `limit` rows reading every column as the grid would (numbers and texts);
// answers the rows read.
int rawRead(sqlite3_stmt* prepared, int limit = -1) {
  // A negative limit, the default, reads to the end of the result.
  int rows = 0;
  const int columns = sqlite3_column_count(prepared);
  size_t bytes = 0;
  // The limit is tested before the step, so SQLite is never asked to find a row beyond it. For a
  // first screen that spares the work on the rest of the list.
  while ((limit < 0 || rows < limit) && sqlite3_step(prepared) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(prepared, c) == SQLITE_TEXT) {
        // Touching the text pointer as well as the length makes SQLite hand over the text itself.
        // The sum has no meaning of its own; it gives the compiler a reason to keep the reads.
        bytes += size_t(sqlite3_column_bytes(prepared, c)) + (sqlite3_column_text(prepared, c) != nullptr);
      } else {
        bytes += size_t(sqlite3_column_int(prepared, c));
      }
    }
    ++rows;
  }
  benchmark::DoNotOptimize(bytes);
  return rows;
}

qint64 rawScalar(const Statement& statement) {
  sqlite3_stmt* prepared = rawPrepare(statement);
  qint64 value = 0;
  // A failed prepare and an empty result both give 0. Finalizing a null pointer does nothing, so
  // the cleanup needs no test.
  if (prepared && sqlite3_step(prepared) == SQLITE_ROW) value = sqlite3_column_int64(prepared, 0);
  sqlite3_finalize(prepared);
  return value;
}

// ---- The nodes and options the steps work on -----------------------------------------

NodePath databaseNode() { return {{NodeKind::Database, QStringLiteral("browse_bench_1m")}}; }
NodePath diskNode() {
  NodePath path = databaseNode();
  // Disk 437 holds songs 437,000 to 437,999, which are 50 albums by five artists, so the disk
  // steps work on 1,000 rows.
  path.append({NodeKind::Disk, diskLabel(437)});
  return path;
}

FilterOptions searchOptions(const char* artistPattern) {
  FilterOptions options;
  options.searchActive = true;
  options.search.artist = QString::fromUtf8(artistPattern);
  return options;
}

// 100 disks in the drives: 100,000 songs.
FilterOptions hundredDisks() {
  FilterOptions options;
  options.onlyExistingDisks = true;
  // Every tenth disk is taken, from 0 to 990. The serials are written in decimal, so the list runs
  // from "439025664=E" to "439026654=E".
  for (int disk = 0; disk < 1000; disk += 10) {
    options.driveList << QStringLiteral("%1=E").arg(kSerialBase + disk);
  }
  return options;
}

// Ascending by one column, in alphabetical order (the grid's) or in the order of the
// texts' bytes (the grid's before sort keys, for comparison).
QString ascendingSort(const char* field) { return SortClause({{QLatin1String(field), SortMarker::Up}}); }
QString byteOrderSort(const char* field) { return withoutSortKeys(ascendingSort(field)); }

// The filter must be added before the sort, as SQL wants the conditions ahead of the ordering. An
// empty sort leaves the rows in whatever order SQLite finds them.
Statement songListStatement(const NodePath& node, const FilterOptions& options, const QString& sort) {
  Statement statement(SongTable::songListSelect());
  AddNodeFilter(node, options, statement);
  statement.addLine(sort);
  return statement;
}

// No sort is passed, because the order of the rows does not change their number.
Statement countStatement(const NodePath& node, const FilterOptions& options) {
  Statement statement(QStringLiteral("select count(*) from songs d"));
  AddNodeFilter(node, options, statement);
  return statement;
}

// ---- Song list: time to the first screen, and to the count ---------------------------

struct ListCase {
  NodePath node;
  FilterOptions options;
  QString sort;
};

// The numbers are the arguments of the benchmarks and also the indexes into kListNames, so a new
// case needs a name at the same place and a wider DenseRange. Cases 5 to 7 come last because the
// counting benchmarks stop at 4.
ListCase listCase(int which) {
  switch (which) {
    case 0:
      return {databaseNode(), {}, {}};
    case 1:
      return {diskNode(), {}, {}};
    case 2:
      return {databaseNode(), {}, ascendingSort("interpret")};
    case 3:
      return {databaseNode(), searchOptions("beat"), {}};
    case 4:
      return {databaseNode(), searchOptions("%beat"), {}};
    case 5:
      return {databaseNode(), {}, byteOrderSort("interpret")};
    case 6:
      return {databaseNode(), {}, ascendingSort("skladba")};
    case 7:
      return {databaseNode(), {}, byteOrderSort("skladba")};
    default:
      return {};
  }
}

const char* const kListNames[] = {"database node",           "disk node",
                                  "database node by artist", "search artist prefix beat",
                                  "search artist %beat",     "database node by artist, byte order",
                                  "database node by title",  "database node by title, byte order"};

void BM_FirstScreen(benchmark::State& state) {
  const ListCase c = listCase(int(state.range(0)));
  SongTable& table = songTable();
  SongListModel model;
  for (auto _ : state) {
    // The model is opened anew in each round, so the query is run every time and not only
    // scrolled.
    model.open(table, c.node, c.options, c.sort);
    // At most one further fetch is made, and only when the opening brought fewer rows than a
    // screen needs.
    if (model.rowCount() < kFirstScreen && model.canFetchMore()) model.fetchMore();
    // Asking for a cell of the last row makes the measured work reach through to what a view would
    // display.
    benchmark::DoNotOptimize(model.data(model.index(model.rowCount() - 1, SongListModel::Time)));
  }
  state.counters["rows"] = model.rowCount();
  state.SetLabel(kListNames[state.range(0)]);
}

void BM_RawFirstScreen(benchmark::State& state) {
  const ListCase c = listCase(int(state.range(0)));
  int rows = 0;
  for (auto _ : state) {
    // Building the text, preparing and finalizing all happen inside the timed loop, since opening
    // a list in the program includes such work too.
    sqlite3_stmt* prepared = rawPrepare(songListStatement(c.node, c.options, c.sort));
    rows = rawRead(prepared, kFirstScreen);
    sqlite3_finalize(prepared);
  }
  state.counters["rows"] = rows;
  state.SetLabel(kListNames[state.range(0)]);
}

void BM_FirstScreenAndCount(benchmark::State& state) {
  const ListCase c = listCase(int(state.range(0)));
  SongTable& table = songTable();
  SongListModel model;
  int count = 0;
  for (auto _ : state) {
    model.open(table, c.node, c.options, c.sort);
    count = model.songCount();
  }
  state.counters["songs"] = count;
  state.SetLabel(kListNames[state.range(0)]);
}

void BM_RawFirstScreenAndCount(benchmark::State& state) {
  const ListCase c = listCase(int(state.range(0)));
  qint64 count = 0;
  for (auto _ : state) {
    sqlite3_stmt* prepared = rawPrepare(songListStatement(c.node, c.options, c.sort));
    rawRead(prepared, kFirstScreen);
    sqlite3_finalize(prepared);
    // The count is a second statement with the same filter, run after the first screen has been
    // read.
    count = rawScalar(countStatement(c.node, c.options));
  }
  state.counters["songs"] = double(count);
  state.SetLabel(kListNames[state.range(0)]);
}

// ---- Tree levels, folders, totals ----------------------------------------------------

void BM_FillLevelArtists(benchmark::State& state) {
  QStringList values;
  for (auto _ : state) FillLevel(songTable(), databaseNode(), {}, NodeKind::Artist, values);
  state.counters["values"] = values.size();
}

void BM_RawFillLevelArtists(benchmark::State& state) {
  int rows = 0;
  for (auto _ : state) {
    // The lines add up to one select of the distinct artists in ascending order. All of its 5,000
    // rows are read, as a tree level needs the whole list.
    Statement statement(QStringLiteral("select distinct "));
    statement.addLine(QStringLiteral(" interpret "));
    statement.addLine(QStringLiteral(" from songs"));
    AddNodeFilter(databaseNode(), {}, statement);
    statement.addLine(QStringLiteral(" order by "));
    statement.addLine(QStringLiteral(" interpret "));
    statement.addLine(QStringLiteral(" asc "));
    sqlite3_stmt* prepared = rawPrepare(statement);
    rows = rawRead(prepared);
    sqlite3_finalize(prepared);
  }
  state.counters["values"] = rows;
}

void BM_FillFoldersDisk(benchmark::State& state) {
  FolderNode tree;
  for (auto _ : state) FillFolders(songTable(), diskNode(), {}, tree);
  state.counters["top folders"] = double(tree.children.size());
}

void BM_RawFillFoldersDisk(benchmark::State& state) {
  for (auto _ : state) {
    // The raw side only reads the paths of the disk's 1,000 songs. What the program's step takes
    // beyond that includes cutting them into folders.
    Statement statement(QStringLiteral("select subor from songs"));
    AddNodeFilter(diskNode(), {}, statement);
    sqlite3_stmt* prepared = rawPrepare(statement);
    rawRead(prepared);
    sqlite3_finalize(prepared);
  }
}

// Both totals benchmarks choose their node here, so that the same argument means the same songs on
// either side.
NodePath totalsNode(int which) { return which == 0 ? databaseNode() : diskNode(); }

void BM_NodeTotals(benchmark::State& state) {
  NodeTotals totals;
  for (auto _ : state) totals = ShowNodeTotals(songTable(), totalsNode(int(state.range(0))), {});
  // Only the program's side sets a label. That is enough for the closing table, which pairs steps
  // by name and takes the label from this side.
  state.SetLabel(qPrintable(totals.time + QStringLiteral(" ") + totals.size));
}

void BM_RawNodeTotals(benchmark::State& state) {
  for (auto _ : state) {
    Statement statement(
        QStringLiteral("select count(*) as pocet, sum(sekundy) as sek, sum(velkost) as kap  from songs"));
    AddNodeFilter(totalsNode(int(state.range(0))), {}, statement);
    sqlite3_stmt* prepared = rawPrepare(statement);
    rawRead(prepared);
    sqlite3_finalize(prepared);
  }
}

// ---- Marking all songs of a list of 100,000 ------------------------------------------

void BM_MarkAll(benchmark::State& state) {
  SongListModel model;
  // The list is opened once, outside the timed loop, so its query is not part of the figure.
  model.open(songTable(), databaseNode(), hundredDisks(), {});
  for (auto _ : state) {
    // Clearing is timed along with marking. Without it every round after the first would mark
    // songs that are already marked.
    model.clearMarks();
    model.markAll();
  }
  state.counters["marked"] = model.markedCount();
}

void BM_RawMarkAll(benchmark::State& state) {
  std::vector<int> ids;
  for (auto _ : state) {
    // clear() keeps the vector's memory, so only the first round pays for its growth.
    ids.clear();
    Statement statement(QStringLiteral("select skladba_id from songs d"));
    AddNodeFilter(databaseNode(), hundredDisks(), statement);
    sqlite3_stmt* prepared = rawPrepare(statement);
    while (sqlite3_step(prepared) == SQLITE_ROW) ids.push_back(sqlite3_column_int(prepared, 0));
    sqlite3_finalize(prepared);
  }
  state.counters["marked"] = double(ids.size());
}

// The reporter takes each time in its run's own unit and prints it under a heading of
// milliseconds, so every registration has to use this unit.
constexpr auto kUnit = benchmark::kMillisecond;

// DenseRange includes both ends, which makes eight runs. A step and its raw partner need the same
// range, or some runs find no partner and drop out of the closing table.
BENCHMARK(BM_FirstScreen)->DenseRange(0, 7)->Unit(kUnit);
BENCHMARK(BM_RawFirstScreen)->DenseRange(0, 7)->Unit(kUnit);
BENCHMARK(BM_FirstScreenAndCount)->DenseRange(0, 4)->Unit(kUnit);
BENCHMARK(BM_RawFirstScreenAndCount)->DenseRange(0, 4)->Unit(kUnit);
BENCHMARK(BM_FillLevelArtists)->Unit(kUnit);
BENCHMARK(BM_RawFillLevelArtists)->Unit(kUnit);
BENCHMARK(BM_FillFoldersDisk)->Unit(kUnit);
BENCHMARK(BM_RawFillFoldersDisk)->Unit(kUnit);
BENCHMARK(BM_NodeTotals)->DenseRange(0, 1)->Unit(kUnit);
BENCHMARK(BM_RawNodeTotals)->DenseRange(0, 1)->Unit(kUnit);
BENCHMARK(BM_MarkAll)->Unit(kUnit);
BENCHMARK(BM_RawMarkAll)->Unit(kUnit);

// Collects each run's time so that the ratios to the raw figures can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With --benchmark_repetitions the median stands for the step.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      // The key is the run's name with its arguments but without the name of an aggregate, so
      // single runs and their median meet in one entry.
      Times& times = m_times[run.run_name.str()];
      // Once a median is stored, a single run no longer replaces it. Without a median the last run
      // counts.
      if (times.median && !median) continue;
      times = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(), run.report_label, median};
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    // CPU time is the steadier figure on a machine that other work shares.
    std::printf("\n%-52s %10s %10s %6s %10s %10s %6s\n", "step", "wall ms", "raw wall", "ratio", "cpu ms",
                "raw cpu", "ratio");
    for (const auto& [name, time] : m_times) {
      if (name.rfind("BM_Raw", 0) == 0) continue;
      // Dropping the first three characters and putting the raw prefix in front gives the partner:
      // BM_FirstScreen/3 looks for BM_RawFirstScreen/3.
      const auto raw = m_times.find("BM_Raw" + name.substr(3));
      // A partner can be absent, for instance when a filter on the command line left it out; the
      // step then gets no line.
      if (raw == m_times.end()) continue;
      const std::string step = name.substr(3) + (time.label.empty() ? "" : " (" + time.label + ")");
      std::printf("%-52s %10.3f %10.3f %6.2f %10.3f %10.3f %6.2f\n", step.c_str(), time.wall,
                  raw->second.wall, time.wall / raw->second.wall, time.cpu, raw->second.cpu,
                  time.cpu / raw->second.cpu);
    }
  }

 private:
  struct Times {
    double wall;
    double cpu;
    std::string label;
    bool median = false;
  };
  std::map<std::string, Times> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Called ahead of the benchmarks so that generating the file, opening it and filling the sort
  // keys stay out of the first step's time. It must come after the QCoreApplication, which the
  // path depends on.
  songTable();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
