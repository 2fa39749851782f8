// Editing from the tree on a catalogue of a million songs: renaming an artist of 1,000
// songs, and copying a disk of 100,000 songs into another database, each through the
// program's logic and as the same work on the raw SQLite C API.
//
// The database (1,000 artists of 1,000 songs, 10 disks of 100,000 songs) is generated once
// into the program's folder and reused by later runs.
#include "browse/tree_edit.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <memory>
#include <string>

#include "browse/song_copy.h"
#include "core/song_table.h"

namespace {

// These shape the generated file and are also what the benchmarks check their counts against. A
// file made earlier is reused as it is, so after changing one of them the old file must be
// deleted.
constexpr int kSongs = 1000000;
constexpr int kSongsPerArtist = 1000;
constexpr int kSongsPerDisk = 100000;

// Needs the QCoreApplication to exist, as the program's folder is asked from it; main therefore
// creates that first.
QString benchFile(const char* name) {
  return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

// Padded with zeros to a fixed width: 7 gives "Artist 0007", and disk 3 below gives "CD03". The
// generator and the benchmarks both take their names from here, so they always agree.
QString artistName(int n) { return QStringLiteral("Artist %1").arg(n, 4, 10, QLatin1Char('0')); }
QString diskName(int n) { return QStringLiteral("CD%1").arg(n, 2, 10, QLatin1Char('0')); }

// The caller owns the handle and closes it. It waits for a locked database as long as SongTable's
// own constant says.
sqlite3* openRaw(const QString& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.toUtf8().constData(), &db);
  sqlite3_busy_timeout(db, SongTable::kBusyTimeoutMs);
  return db;
}

void execRaw(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The million-song source, made once.
const QString& sourceFile() {
  // The static makes this run once per process; later calls just return the path.
  static const QString file = [] {
    const QString path = benchFile("tree_edit_bench_1m.db");
    if (QFile::exists(path)) return path;
    // Filled under another name and renamed only when complete: a run broken off halfway leaves a
    // ".new" file, which the exists() test above doesn't take for a finished source and the next
    // run removes.
    const QString building = path + QStringLiteral(".new");
    QFile::remove(building);
    SongTable::CreateSongTable(building);
    sqlite3* db = openRaw(building);
    // One transaction for all rows; otherwise SQLite would commit each of the million inserts by
    // itself.
    execRaw(db, "begin");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(
        db,
        "insert into songs(serial, disklab, skladba, interpret, album, velkost, sekundy, track, subor)"
        " values(?, ?, ?, ?, ?, ?, ?, ?, ?)",
        -1, &insert, nullptr);
    // For i = 250007: disk 2 ("CD02"), "Artist 0007", "Album 10007", folder 757, size 5007, length
    // 157, track 8. A disk's songs lie in one unbroken run of ids, while an artist's are 1,000
    // rows apart, 100 on each disk.
    for (int i = 0; i < kSongs; ++i) {
      const int disk = i / kSongsPerDisk;
      const QByteArray label = diskName(disk).toUtf8();
      const QByteArray title = QStringLiteral("Song %1").arg(i).toUtf8();
      const QByteArray artist = artistName(i % (kSongs / kSongsPerArtist)).toUtf8();
      const QByteArray album = QStringLiteral("Album %1").arg(i % 20000).toUtf8();
      const QByteArray subor = QStringLiteral("E:\\Music\\%1\\%2.mp3").arg(i % 997).arg(i).toUtf8();
      sqlite3_bind_int(insert, 1, 0x1A2B0000 + disk);
      sqlite3_bind_text(insert, 2, label.constData(), int(label.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, title.constData(), int(title.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 4, artist.constData(), int(artist.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 5, album.constData(), int(album.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(insert, 6, 4000 + i % 3000);
      sqlite3_bind_int(insert, 7, 150 + i % 200);
      sqlite3_bind_int(insert, 8, i % 20 + 1);
      sqlite3_bind_text(insert, 9, subor.constData(), int(subor.size()), SQLITE_TRANSIENT);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    execRaw(db, "commit");
    sqlite3_close(db);
    // After the close, so the connection no longer holds the file when its name changes.
    QFile::rename(building, path);
    return path;
  }();
  return file;
}

// ---- Renaming an artist of 1,000 songs --------------------------------------------------

// Each run gives the artist the other of two names, so every run renames 1,000 songs.
void BM_RenameArtist(benchmark::State& state) {
  SongTable table(sourceFile());
  table.open();
  const QString names[] = {artistName(7), artistName(7) + QStringLiteral(" (renamed)")};
  // Index of the name the artist bears now; 1 - from is the one it gets next.
  int from = 0;
  for (auto _ : state) {
    const NodePath node{{NodeKind::Database, QStringLiteral("rock")}, {NodeKind::Artist, names[from]}};
    const NodeRenameOutcome outcome = RenameLevelNode(table, node, names[1 - from], FilterOptions());
    // A wrong count marks the whole benchmark as failed, so a rename that touched too few songs
    // can't pass as a fast one.
    if (outcome.renamed != kSongsPerArtist) state.SkipWithError("not every song renamed");
    from = 1 - from;
  }
  // After an odd number of runs the artist still bears the second name. It is put back because the
  // file is kept, and each call of this function starts by looking for names[0].
  if (from)
    RenameLevelNode(table, {{NodeKind::Database, QString()}, {NodeKind::Artist, names[1]}}, names[0], {});
}

void BM_RawRenameArtist(benchmark::State& state) {
  sqlite3* db = openRaw(sourceFile());
  // Artist 8, where the other benchmark renames artist 7, so neither disturbs the other's songs.
  // The arrays outlive both statements, which is why SQLITE_STATIC, binding without a copy, is
  // enough below.
  const QByteArray names[] = {artistName(8).toUtf8(),
                              (artistName(8) + QStringLiteral(" (renamed)")).toUtf8()};
  int from = 0;
  sqlite3_stmt* exists = nullptr;
  // Both statements are compiled once, ahead of the loop, so only running them is timed.
  sqlite3_prepare_v2(db, "select skladba_id from songs where interpret = ? limit 1", -1, &exists, nullptr);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db, "update songs set interpret = ? where interpret = ?", -1, &update, nullptr);
  for (auto _ : state) {
    // The same work: is the new name taken, then the update in a transaction.
    sqlite3_bind_text(exists, 1, names[1 - from].constData(), int(names[1 - from].size()), SQLITE_STATIC);
    // The answer isn't looked at: the step is here for its cost. The reset ends the read and lets
    // the next run bind again.
    sqlite3_step(exists);
    sqlite3_reset(exists);
    execRaw(db, "begin");
    sqlite3_bind_text(update, 1, names[1 - from].constData(), int(names[1 - from].size()), SQLITE_STATIC);
    sqlite3_bind_text(update, 2, names[from].constData(), int(names[from].size()), SQLITE_STATIC);
    sqlite3_step(update);
    // Counts the rows of the update just finished, so it is read before another statement changes
    // anything.
    if (sqlite3_changes(db) != kSongsPerArtist) state.SkipWithError("not every song renamed");
    sqlite3_reset(update);
    execRaw(db, "commit");
    from = 1 - from;
  }
  // Puts the first name back, as above. The update was reset at the end of the last run, so it can
  // be bound; with no "begin" it commits by itself.
  if (from) {
    sqlite3_bind_text(update, 1, names[0].constData(), int(names[0].size()), SQLITE_STATIC);
    sqlite3_bind_text(update, 2, names[1].constData(), int(names[1].size()), SQLITE_STATIC);
    sqlite3_step(update);
  }
  sqlite3_finalize(exists);
  sqlite3_finalize(update);
  sqlite3_close(db);
}

// ---- Copying a disk of 100,000 songs into another database ------------------------------

QString freshTarget() {
  // The side files go too: SQLite could take a leftover write-ahead log for the new database's
  // own. The connection to the previous target must be closed by now.
  const QString target = benchFile("tree_edit_bench_target.db");
  for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(target + QLatin1String(suffix));
  SongTable::CreateSongTable(target);
  return target;
}

void BM_CopyDisk(benchmark::State& state) {
  SongTable source(sourceFile());
  source.open();
  SongCopyRequest request;
  // Disk 3 holds the songs with i from 300000 to 399999.
  request.node = {{NodeKind::Database, QStringLiteral("rock")}, {NodeKind::Disk, diskName(3)}};
  for (auto _ : state) {
    state.PauseTiming();
    // Destroyed at the end of each iteration, so this connection is gone before the next
    // freshTarget deletes its file.
    auto target = std::make_unique<SongTable>(freshTarget());
    target->open();
    state.ResumeTiming();
    const SongCopyResult result = CopySongs(source, *target, request, nullptr, nullptr);
    if (result.copied != kSongsPerDisk) state.SkipWithError("not every song copied");
  }
  state.SetItemsProcessed(state.iterations() * kSongsPerDisk);
}

void BM_RawCopyDisk(benchmark::State& state) {
  sqlite3* source = openRaw(sourceFile());
  // Bound below without a copy, so it has to outlive every select made in the loop.
  const QByteArray disk = diskName(3).toUtf8();
  for (auto _ : state) {
    state.PauseTiming();
    const QString file = freshTarget();
    sqlite3* target = openRaw(file);
    execRaw(target, "pragma journal_mode=wal");
    execRaw(target, "pragma synchronous=normal");
    state.ResumeTiming();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(
        source,
        "select serial, disklab, skladba, interpret, album, velkost, sekundy, track, subor from songs"
        " where disklab = ? order by skladba_id",
        -1, &select, nullptr);
    sqlite3_bind_text(select, 1, disk.constData(), int(disk.size()), SQLITE_STATIC);
    // Prepared anew in each iteration, because a statement belongs to its connection and the
    // target is a new one each time.
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(
        target,
        "insert into songs(serial, disklab, skladba, interpret, album, velkost, sekundy, track, subor)"
        " values(?, ?, ?, ?, ?, ?, ?, ?, ?)",
        -1, &insert, nullptr);
    execRaw(target, "begin");
    int copied = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
      // Both statements name the same nine columns in the same order. Result columns count from 0
      // and parameters from 1, hence column + 1.
      for (int column = 0; column < 9; ++column) {
        // Integers stay integers and the rest goes over as text. A null column gives a null
        // pointer, which SQLite binds as null.
        if (sqlite3_column_type(select, column) == SQLITE_INTEGER)
          sqlite3_bind_int64(insert, column + 1, sqlite3_column_int64(select, column));
        else
          sqlite3_bind_text(insert, column + 1,
                            reinterpret_cast<const char*>(sqlite3_column_text(select, column)),
                            sqlite3_column_bytes(select, column), SQLITE_TRANSIENT);
      }
      // Only a row that was really inserted counts, so a failed insert shows up in the check
      // below.
      if (sqlite3_step(insert) == SQLITE_DONE) ++copied;
      sqlite3_reset(insert);
    }
    execRaw(target, "commit");
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    state.PauseTiming();
    sqlite3_close(target);
    state.ResumeTiming();
    if (copied != kSongsPerDisk) state.SkipWithError("not every song copied");
  }
  sqlite3_close(source);
  state.SetItemsProcessed(state.iterations() * kSongsPerDisk);
}

BENCHMARK(BM_RenameArtist)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRenameArtist)->Unit(benchmark::kMillisecond);
// Exactly three copies, 300,000 songs, instead of a count the library chooses.
BENCHMARK(BM_CopyDisk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawCopyDisk)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Called ahead of the benchmarks, so that generating the million songs falls into none of their
  // times.
  sourceFile();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Only the target is removed; the source stays for later runs.
  for (const char* suffix : {"", "-wal", "-shm"})
    QFile::remove(benchFile("tree_edit_bench_target.db") + QLatin1String(suffix));
  return 0;
}
