// InsertSong against the raw SQLite C API with one prepared statement, both inside one
// transaction, on the same rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <vector>

#include "core/song_table.h"

namespace {

constexpr int kRows = 100000;

// Built on the first call and kept; both benchmarks ask for it ahead of their loops, so making the
// rows is not timed. Each field follows from i alone: rows 5000 and 55000 are both by "Artist 0"
// on "Album 5000", and serial and disklab repeat together every 1,000 rows.
const std::vector<TSongInfo>& rows() {
  static const std::vector<TSongInfo> all = [] {
    std::vector<TSongInfo> songs;
    songs.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
      TSongInfo s;
      s.interpret = QStringLiteral("Artist %1").arg(i % 5000);
      s.album = QStringLiteral("Album %1").arg(i % 50000);
      s.skladba = QStringLiteral("Song title number %1").arg(i);
      s.sekundy = 120 + i % 300;
      s.track = i % 20 + 1;
      s.velkost = 3000 + i % 5000;
      s.serial = 0x1A2B0000 + i % 1000;
      s.disklab = QStringLiteral("CD%1").arg(i % 1000, 4, 10, QLatin1Char('0'));
      s.subor = QStringLiteral("E:\\Artist %1\\Album %2\\%3 - Song title number %4.mp3")
                    .arg(i % 5000).arg(i % 50000).arg(i % 20 + 1).arg(i);
      songs.push_back(s);
    }
    return songs;
  }();
  return all;
}

void BM_InsertSong(benchmark::State& state) {
  const auto& songs = rows();
  for (auto _ : state) {
    // A new folder and database for each iteration, made with the clock stopped, so no iteration
    // inserts into a table already holding these rows.
    state.PauseTiming();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    SongTable::CreateSongTable(path);
    {
      SongTable table(path);
      table.open();
      state.ResumeTiming();
      ScopedTransaction transaction(table);
      for (const TSongInfo& s : songs) table.InsertSong(s);
      transaction.commit();
      // Stopped inside the block, so that the end of the transaction object and of the table,
      // which comes at the brace, stays out of the time; the commit above is in it.
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  // Both benchmarks count rows the same way, so their items per second can be compared directly:
  // two iterations count as 200,000.
  state.SetItemsProcessed(state.iterations() * kRows);
}

void bindText(sqlite3_stmt* statement, int index, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once: utf8 is gone when this returns, before
  // the statement is stepped.
  sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void BM_RawSqliteInsert(benchmark::State& state) {
  const auto& songs = rows();
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    SongTable::CreateSongTable(path);  // the same schema and indexes
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // Set ahead of "BEGIN", since SQLite can't switch to WAL inside a transaction.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into songs( serial, disklab, skladba, interpret, album, velkost, sekundy,"
                       " track, subor) values(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    for (const TSongInfo& s : songs) {
      sqlite3_bind_int(insert, 1, s.serial);
      // These cuts leave the generated rows whole: a label such as "CD0007" has 6 characters and
      // the longest title, "Song title number 99999", has 23.
      bindText(insert, 2, s.disklab.left(15));
      bindText(insert, 3, s.skladba.left(128));
      bindText(insert, 4, s.interpret.left(128));
      bindText(insert, 5, s.album.left(128));
      sqlite3_bind_int(insert, 6, s.velkost);
      sqlite3_bind_int(insert, 7, s.sekundy);
      sqlite3_bind_int(insert, 8, s.track);
      bindText(insert, 9, s.subor);
      sqlite3_step(insert);
      // Rewinds the statement for the next row; SQLite refuses to bind to one that is still
      // running.
      sqlite3_reset(insert);
    }
    // Has to come before sqlite3_close, which refuses with SQLITE_BUSY while a statement is left.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_InsertSong)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawSqliteInsert)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
