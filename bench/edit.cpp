// "Aplikuj na všetky" / `sonarch-cli retag` on 100,000 songs (reading them, matching the
// template, re-casing, saving through one prepared statement in one transaction) against
// the raw SQLite C API updating the same rows with values worked out beforehand, also in
// one transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "browse/statement.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "edit/retag.h"

namespace {

constexpr int kRows = 100000;
// Every path written by the Songs constructor has this shape, so the template can find a value for
// each placeholder in every row.
const QString kTemplate = QStringLiteral("?:\\%1\\%3\\%4 - %2.mp3");

// A table of kRows songs whose data the template takes anew from their paths.
class Songs {
 public:
  Songs() {
    m_original = m_dir.filePath(QStringLiteral("original.db"));
    SongTable::CreateSongTable(m_original);
    SongTable table(m_original);
    table.open();
    ScopedTransaction transaction(table);
    for (int i = 0; i < kRows; ++i) {
      TSongInfo s;
      // Title, artist and album start as a bare question mark, so the values taken from the path
      // differ from the stored ones.
      s.interpret = QStringLiteral("?");
      s.album = QStringLiteral("?");
      s.skladba = QStringLiteral("?");
      s.sekundy = 120 + i % 300;
      s.track = 1;
      s.velkost = 3000 + i % 5000;
      s.serial = 0x1A2B0000 + i % 1000;
      s.disklab = QStringLiteral("CD%1").arg(i % 1000, 4, 10, QLatin1Char('0'));
      // For i = 12345 this gives E:\artist 2345\album 12345\6 - song title number 12345.mp3, since
      // 12345 % 5000 = 2345 and 12345 % 20 + 1 = 6.
      s.subor = QStringLiteral("E:\\artist %1\\album %2\\%3 - song title number %4.mp3")
                    .arg(i % 5000)
                    .arg(i % 50000)
                    .arg(i % 20 + 1)
                    .arg(i);
      table.InsertSong(s);
    }
    transaction.commit();
  }

  // A fresh copy of the table for one run.
  QString copy() {
    const QString path = m_dir.filePath(QStringLiteral("run.db"));
    // QFile::copy does not overwrite an existing file, so the last run's copy must go first. All
    // runs share this one path, so the previous database has to be closed by then.
    QFile::remove(path);
    QFile::copy(m_original, path);
    return path;
  }

 private:
  QTemporaryDir m_dir;
  QString m_original;
};

Songs& songs() {
  // Built on the first call, which both benchmarks make outside their timed part.
  static Songs all;
  return all;
}

RetagRequest request() {
  RetagRequest r;
  r.pattern.pathTemplate = kTemplate;
  r.pattern.modes = {2, 2, 4};
  return r;
}

void BM_Retag(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const QString path = songs().copy();
    {
      SongTable table(path);
      table.open();
      state.ResumeTiming();
      // The timing covers reading as well as saving, from building the select to the return of
      // RetagSongs.
      Statement all(RetagSelect(table));
      all.addLine(QStringLiteral(" order by skladba_id"));
      std::vector<RetagSong> list;
      ReadRetagSongs(table, all, list);
      LongCommand command;
      const RetagOutcome outcome = RetagSongs(table, list, request(), command);
      if (outcome.updated != kRows) state.SkipWithError("not every song was saved");
      // Stopped inside the block, so that destroying the table, the list and the command is not
      // timed.
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void bindText(sqlite3_stmt* statement, int index, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // SQLITE_TRANSIENT makes SQLite take its own copy: utf8 is gone when this function returns,
  // before sqlite3_step reads the value. The length is in bytes, not characters.
  sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void BM_RawSqliteUpdate(benchmark::State& state) {
  // The values that the retag writes, worked out once outside the timing.
  std::vector<RetagSong> updates;
  {
    const QString path = songs().copy();
    SongTable table(path);
    table.open();
    Statement all(RetagSelect(table));
    all.addLine(QStringLiteral(" order by skladba_id"));
    ReadRetagSongs(table, all, updates);
    for (RetagSong& song : updates) {
      // The same pattern as in BM_Retag, so both benchmarks write values worked out by the same
      // rules.
      ApplyTemplate(request().pattern, song.path, song.fields);
      FillDefaults(song.fields);
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    const QString path = songs().copy();
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    // Without an open transaction each update would commit by itself, and the commits would
    // outweigh the updates.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db,
                       "update songs set track = ?, skladba = ?, interpret = ?, album = ?, sekundy = ?"
                       " where skladba_id = ?",
                       -1, &update, nullptr);
    for (const RetagSong& song : updates) {
      sqlite3_bind_int(update, 1, song.fields.track.toInt());
      bindText(update, 2, song.fields.title);
      bindText(update, 3, song.fields.artist);
      bindText(update, 4, song.fields.album);
      sqlite3_bind_int(update, 5, song.fields.length.toInt());
      // Parameters count from 1 in the order of the question marks, so the sixth is the id in the
      // where clause.
      sqlite3_bind_int(update, 6, song.id);
      sqlite3_step(update);
      // A stepped statement must be reset before new values can be bound to it.
      sqlite3_reset(update);
    }
    // sqlite3_close refuses to close a connection that still has an unfinalized statement.
    sqlite3_finalize(update);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_Retag)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RawSqliteUpdate)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
