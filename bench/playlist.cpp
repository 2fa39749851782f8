// The playlist with 100,000 songs on one disk: adding the database's node (one statement,
// a file check per song), saving it as M3U, loading that file, and removing the entries
// whose file is missing (every tenth). Beside them the floors: raw SQLite stepping
// through the same rows, writing and reading the same bytes, and one stat() per file.
#include "playback/playlist.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/song_table.h"
#include "import/volumes.h"
#include "playback/m3u_file.h"
#include "playback/playlist_songs.h"

namespace {

constexpr int kSongs = 100000;
// Song i lies in folder i / 1000, which makes 100 folders.
constexpr int kPerFolder = 1000;
constexpr qint32 kSerial = 0x1A2B3C4D;

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

QString databasePath() { return folder().path() + QStringLiteral("/rock.db"); }
QString diskRoot() { return folder().path() + QStringLiteral("/disk"); }
// The list lies inside the disk's own Music folder, which makeSongs creates along with the song
// folders, so it has to run before anything is saved here.
QString listPath() { return diskRoot() + QStringLiteral("/Music/list.m3u"); }

// The single drive, E, has the temporary disk folder as its root and the same serial and label as
// the songs. It is built on first use and then shared, so the paths made by makeSongs and those
// checked by the benchmarks agree.
const Volumes& volumes() {
  static const Volumes table = [] {
    Drive e;
    e.letter = QLatin1Char('E');
    e.root = diskRoot();
    e.label = QStringLiteral("CD07");
    e.serial = kSerial;
    e.type = DriveType::Fixed;
    e.ready = true;
    return Volumes({e});
  }();
  return table;
}

// Song 12345 becomes E:\Music\12\Song 12345.mp3. The database rows, the files on disk and the stat
// floor all take their paths from here.
QString songPath(int i) { return QStringLiteral("E:\\Music\\%1\\Song %2.mp3").arg(i / kPerFolder).arg(i); }

// Stores a row and creates a file for every song, so that the file check in BM_AddNode finds them
// all. Any failure ends it with false, and main then stops before a benchmark runs.
bool makeSongs() {
  if (!SongTable::CreateSongTable(databasePath())) return false;
  SongTable table(databasePath());
  if (!table.open()) return false;
  ScopedTransaction transaction(table);
  for (int i = 0; i < kSongs; ++i) {
    TSongInfo song;
    song.interpret = QStringLiteral("Artist %1 Čierna").arg(i % 5000);
    song.skladba = QStringLiteral("Song %1 of the catalogue").arg(i);
    song.album = QStringLiteral("Album %1").arg(i % 700);
    song.disklab = QStringLiteral("CD07");
    song.serial = kSerial;
    song.subor = songPath(i);
    song.sekundy = 120 + i % 300;
    if (!table.InsertSong(song)) return false;
    // The first song of every thousand makes the folder for the rest, and must do so before its
    // file is opened. The section call drops the file name from the native path.
    if (i % kPerFolder == 0 &&
        !QDir().mkpath(volumes().toNativePath(songPath(i)).section(QLatin1Char('/'), 0, -2)))
      return false;
    QFile file(volumes().toNativePath(songPath(i)));
    // Opening for writing is enough to create the file; it stays empty, since the benchmarks here
    // test song files for existence and do not read them.
    if (!file.open(QIODevice::WriteOnly)) return false;
  }
  return transaction.commit();
}

PlaylistSongRules rules() {
  PlaylistSongRules r;
  r.onlyExistFiles = true;
  r.drives.cdDriveLetter = QLatin1Char('?');
  // The entry pairs the serial, in decimal, with the drive letter: 439041101=E. It must match the
  // serial stored with the songs and the letter in volumes().
  r.drives.driveList = {QString::number(kSerial) + QStringLiteral("=E")};
  r.drives.exists = volumeFileExists(volumes());
  return r;
}

const NodePath& databaseNode() {
  static const NodePath node{{NodeKind::Database, QStringLiteral("rock")}};
  return node;
}

void BM_AddNode(benchmark::State& state) {
  SongTable table(databasePath());
  if (!table.open()) return state.SkipWithError("no database");
  const PlaylistSongRules songRules = rules();
  for (auto _ : state) {
    Playlist playlist;
    const PlaylistSongs songs = ReadNodeSongs(table, databaseNode(), {}, QString(), songRules);
    playlist.append(songs.entries);
    // A song whose file was not found would be left out, so a full count shows that every check
    // succeeded. The playlist is new in each iteration, and freeing it is part of the measured
    // time.
    if (playlist.count() != kSongs) return state.SkipWithError("songs missing");
  }
  state.SetItemsProcessed(state.iterations() * kSongs);
}

// The same statement stepped by SQLite alone, each text read as UTF-8.
void BM_Floor_SqliteRows(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(databasePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return state.SkipWithError("no database");
  for (auto _ : state) {
    sqlite3_stmt* statement = nullptr;
    // The statement is prepared and finalized inside the loop, so its compilation is timed too.
    // The eight columns named here must match the bound of the loop below.
    sqlite3_prepare_v2(
        db, "select skladba_id, serial, disklab, skladba, interpret, album, sekundy, subor from songs d", -1,
        &statement, nullptr);
    qint64 bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int column = 0; column < 8; ++column) {
        // Asking for the bytes turns a number into text first, so the serial 439041101 counts as 9
        // bytes.
        bytes += sqlite3_column_bytes(statement, column);
        benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
      }
    }
    sqlite3_finalize(statement);
    benchmark::DoNotOptimize(bytes);
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kSongs);
}

// One stat() per song file: the file check that adding and removing cannot avoid.
void BM_Floor_StatFiles(benchmark::State& state) {
  std::vector<QByteArray> paths;
  // The paths are converted ahead of the loop, which leaves just the stat calls to be timed.
  for (int i = 0; i < kSongs; ++i) paths.push_back(QFile::encodeName(volumes().toNativePath(songPath(i))));
  for (auto _ : state) {
    int found = 0;
    struct stat status;
    for (const QByteArray& path : paths) found += ::stat(path.constData(), &status) == 0;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kSongs);
}

// The songs are read from the database at the first call and kept, so callers must come after
// makeSongs. They call it ahead of their timed loops, which keeps that read out of the results.
QList<TPlaylistEntry> allEntries() {
  static const QList<TPlaylistEntry> entries = [] {
    SongTable table(databasePath());
    table.open();
    return ReadNodeSongs(table, databaseNode(), {}, QString(), rules()).entries;
  }();
  return entries;
}

void BM_Save(benchmark::State& state) {
  const QList<TPlaylistEntry> entries = allEntries();
  qint64 bytes = 0;
  for (auto _ : state) {
    QString error;
    if (!SavePlaylist(entries, listPath(), volumes(), &error)) return state.SkipWithError("not written");
    bytes += QFileInfo(listPath()).size();
  }
  state.SetBytesProcessed(bytes);
}

void BM_Floor_WriteBytes(benchmark::State& state) {
  // The bytes are made once before timing, so the loop measures opening, writing and closing
  // alone. The .raw name leaves the real list untouched.
  const QByteArray bytes = PlaylistFileBytes(allEntries(), QFileInfo(listPath()).path(), volumes());
  const QString path = listPath() + QStringLiteral(".raw");
  for (auto _ : state) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      return state.SkipWithError("write");
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Load(benchmark::State& state) {
  // Saving first lets this run alone under a benchmark filter, without BM_Save having written the
  // list.
  SavePlaylist(allEntries(), listPath(), volumes(), nullptr);
  for (auto _ : state) {
    Playlist playlist;
    playlist.append(LoadPlaylist(listPath(), volumes()).entries);
    if (playlist.count() != kSongs) return state.SkipWithError("entries missing");
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(listPath()).size());
}

void BM_Floor_ReadBytes(benchmark::State& state) {
  SavePlaylist(allEntries(), listPath(), volumes(), nullptr);
  for (auto _ : state) {
    QFile file(listPath());
    if (!file.open(QIODevice::ReadOnly)) return state.SkipWithError("read");
    benchmark::DoNotOptimize(file.readAll());
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(listPath()).size());
}

void BM_RemoveMissing(benchmark::State& state) {
  QList<TPlaylistEntry> entries = allEntries();
  // Indexes 0, 10, 20 and so on up to 99,990 get a name that does not exist, 10,000 in all. The
  // change detaches this list from the shared one, which other benchmarks still use.
  for (int i = 0; i < entries.size(); i += 10) entries[i].Path += QStringLiteral(".gone");
  const auto exists = volumeFileExists(volumes());
  for (auto _ : state) {
    // Removal empties out the missing entries, so each iteration needs a fresh playlist, filled
    // while the clock is stopped.
    state.PauseTiming();
    Playlist playlist;
    playlist.append(entries);
    // Index 50,000 is a multiple of ten, so the current entry is itself one of those to be
    // removed.
    playlist.setCurrentIndex(kSongs / 2);
    state.ResumeTiming();
    const Playlist::Removal removal = playlist.RemoveMissing(exists);
    if (removal.removed != kSongs / 10) return state.SkipWithError("wrong removal");
  }
  state.SetItemsProcessed(state.iterations() * kSongs);
}

}  // namespace

// Benchmarks run in the order registered here, which prints the floors just ahead of what they are
// compared with.
BENCHMARK(BM_Floor_SqliteRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_StatFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddNode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_WriteBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveMissing)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The folder is tested first because the database and the disk are both made inside it.
  if (!folder().isValid() || !makeSongs()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
