// A grouped song listing of 100,000 songs by 5,000 artists (artist headers, numbered
// titles with sizes and lengths, group sums, totals), as text and as HTML, beside raw
// SQLite running the same outer and inner statements and writing nothing. The listings
// report their output in bytes per second.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "core/long_command.h"
#include "core/song_table.h"
#include "listing/listing_statements.h"
#include "listing/listing_writer.h"

namespace {

// These two set the group size: 100,000 songs over 5,000 artists gives 20 songs per artist. Both
// benchmarks compare their result with kSongs, so a short run is reported as an error, not as a
// fast time.
constexpr int kSongs = 100000;
constexpr int kArtists = 5000;

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

QString databasePath() { return folder().path() + QStringLiteral("/rock.db"); }

// Artists in scattered table order, so each group's songs are spread over the table.
bool makeDatabase() {
  if (!SongTable::CreateSongTable(databasePath())) return false;
  SongTable table(databasePath());
  if (!table.open()) return false;
  // One transaction spans the inserts, because SQLite would otherwise commit every row on its own.
  ScopedTransaction transaction(table);
  for (int i = 0; i < kSongs; ++i) {
    // 7919 shares no factor with 5,000, so 5,000 songs in a row hit every artist once: songs 0, 1
    // and 2 go to artists 0, 2919 and 838. The 64-bit product keeps this right should kSongs grow
    // past about 271,000.
    const int artist = int((qint64(i) * 7919) % kArtists);
    TSongInfo song;
    // Padding to four digits makes the text order of the artists equal their number order.
    song.interpret = QStringLiteral("Artist %1 Čierna").arg(artist, 4, 10, QLatin1Char('0'));
    song.skladba = QStringLiteral("Song %1 of the catalogue & more").arg(i);
    // Songs of one artist lie 5,000 apart and so share i % 10, which puts them on one album: songs
    // 1 and 5001 are both on album 29191.
    song.album = QStringLiteral("Album %1").arg(artist * 10 + i % 10);
    song.disklab = QStringLiteral("CD%1").arg(i / 1000);
    // Label and serial change together every 1,000 songs, giving 100 disks.
    song.serial = 0x1A2B0000 + i / 1000;
    song.subor = QStringLiteral("E:\\Music\\%1.mp3").arg(i);
    song.velkost = 3000 + i % 5000;
    song.sekundy = 120 + i % 300;
    song.track = 1 + i % 20;
    if (!table.InsertSong(song)) return false;
  }
  return transaction.commit();
}

// Both benchmarks take their request from here, so the raw queries are built from the same shape,
// options and source as the listing.
ListingRequest groupedRequest(ListingFormat format) {
  ListingRequest request;
  request.format = format;
  request.shape = *listingShape(*arrangementOrder(3));  // artist headers over titles
  request.options.number = request.options.size = request.options.length = true;
  request.options.sectionSize = request.options.sectionLength = true;
  request.options.count = request.options.totalSize = request.options.totalLength = true;
  request.source.path = {{NodeKind::Database, QStringLiteral("rock")}};
  return request;
}

void BM_Listing(benchmark::State& state) {
  const ListingFormat format = state.range(0) == 0 ? ListingFormat::Text : ListingFormat::Html;
  state.SetLabel(format == ListingFormat::Text ? "txt" : "html");
  SongTable table(databasePath());
  if (!table.open()) {
    state.SkipWithError("no database");
    return;
  }
  const ListingRequest request = groupedRequest(format);
  const QString out = folder().path() + QStringLiteral("/listing.out");
  qint64 bytes = 0;
  for (auto _ : state) {
    LongCommand command;
    const ListingResult result = WriteListingFile(table, request, out, command);
    // Leaving the function at once is needed, since SkipWithError does not itself end the loop
    // body.
    if (!result.ok() || result.songs != kSongs) {
      state.SkipWithError("listing failed");
      return;
    }
    bytes += QFileInfo(out).size();
  }
  state.SetBytesProcessed(bytes);
  state.counters["songs"] = kSongs;
}

// The same two statements through the SQLite C API: every outer row re-binds the one
// prepared inner statement and steps through its rows, reading every column.
void BM_RawListingQueries(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(databasePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    state.SkipWithError("no database");
    return;
  }
  const ListingRequest request = groupedRequest(ListingFormat::Text);
  const QByteArray outerText =
      outerListingStatement(request.shape, request.options, request.source).text().toUtf8();
  const QByteArray innerText =
      innerListingStatement(request.shape, request.options, request.source).text().toUtf8();
  sqlite3_stmt* outer = nullptr;
  sqlite3_stmt* inner = nullptr;
  // The return codes are not needed here: a failed prepare leaves its statement null, which the
  // next test catches.
  sqlite3_prepare_v2(db, outerText.constData(), -1, &outer, nullptr);
  sqlite3_prepare_v2(db, innerText.constData(), -1, &inner, nullptr);
  if (!outer || !inner) {
    state.SkipWithError(sqlite3_errmsg(db));
    return;
  }
  for (auto _ : state) {
    qint64 rows = 0;
    qint64 sum = 0;
    sqlite3_reset(outer);
    while (sqlite3_step(outer) == SQLITE_ROW) {
      // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
      // comes before the bind.
      sqlite3_reset(inner);
      // SQLITE_TRANSIENT makes SQLite copy the artist, as the column's pointer belongs to the
      // outer statement.
      sqlite3_bind_text(inner, 1, reinterpret_cast<const char*>(sqlite3_column_text(outer, 0)),
                        sqlite3_column_bytes(outer, 0), SQLITE_TRANSIENT);
      while (sqlite3_step(inner) == SQLITE_ROW) {
        for (int column = 0; column < 4; ++column)
          benchmark::DoNotOptimize(sqlite3_column_text(inner, column));
        sum += sqlite3_column_int64(inner, 2) + sqlite3_column_int64(inner, 3);
        ++rows;
      }
    }
    benchmark::DoNotOptimize(sum);
    // The inner rows over all artists must add up to the whole table, 5,000 times 20. A break, not
    // a return, lets the statements be finalized below.
    if (rows != kSongs) {
      state.SkipWithError("wrong row count");
      break;
    }
  }
  // sqlite3_close fails while a statement is still open, so both go first.
  sqlite3_finalize(outer);
  sqlite3_finalize(inner);
  sqlite3_close(db);
}

BENCHMARK(BM_Listing)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawListingQueries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (!folder().isValid() || !makeDatabase()) {
    std::fprintf(stderr, "cannot make the benchmark database\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
