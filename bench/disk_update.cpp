// Keeping the catalogue true: updating a disk of 5,000 files against a bare walk of its
// folders with one stat per file (the least any update must do), and finding the songs
// kept more than once among a million.
//
// The million-song database is generated once into the program's folder and reused.
#include "import/disk_update.h"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "browse/duplicate_songs.h"
#include "core/song_table.h"
#include "import/volumes.h"
#include "support/mp3_maker.h"

namespace {

constexpr int kFiles = 5000;
constexpr int kPerFolder = 100;
constexpr int kNewFiles = 100;
constexpr qint32 kSerial = 0x1A2B3C4D;

// The song bytes are kept because all the files share them, including those the new-files
// benchmark adds later.
struct Disk {
  QTemporaryDir dir;
  QString root;
  QByteArray song;
  Volumes volumes;
  std::unique_ptr<SongTable> table;
};

// File 4321 lands in d4/s3/song4321.mp3: the thousands choose the outer folder and the hundreds
// the inner one, which gives 5 times 10 folders of 100 files.
QString relativePath(int i) {
  return QStringLiteral("d%1/s%2/song%3.mp3")
      .arg(i / 1000)
      .arg((i / kPerFolder) % 10)
      .arg(i, 4, 10, QLatin1Char('0'));
}

// 5,000 files in 50 folders two levels deep, and a database that holds them as imported.
Disk& disk() {
  static Disk* made = [] {
    auto* d = new Disk;
    d->root = d->dir.filePath(QStringLiteral("disk"));
    d->song = encodeMp3(Mp3Recipe{0.2});
    for (int i = 0; i < kFiles; ++i) {
      const QString path = d->root + QLatin1Char('/') + relativePath(i);
      QDir().mkpath(QFileInfo(path).path());
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly) || file.write(d->song) != d->song.size()) std::abort();
    }
    // The drive's letter, label and serial are the ones the rows below carry. They must agree, or
    // the update would not take the rows and the files for the same disk.
    d->volumes =
        Volumes({Drive{QLatin1Char('E'), d->root, QStringLiteral("CD07"), kSerial, DriveType::CdRom, true}});
    const QString file = d->dir.filePath(QStringLiteral("rock.db"));
    if (!SongTable::CreateSongTable(file)) std::abort();
    d->table = std::make_unique<SongTable>(file);
    // One transaction covers all the inserts; otherwise each row would be committed by itself,
    // which is far slower.
    if (!d->table->open() || !d->table->transaction()) std::abort();
    for (int i = 0; i < kFiles; ++i) {
      TSongInfo song;
      song.skladba = QStringLiteral("Song %1").arg(i);
      song.interpret = QStringLiteral("Artist %1").arg(i / 10);
      song.album = QStringLiteral("?");
      song.serial = kSerial;
      song.disklab = QStringLiteral("CD07");
      song.subor = QStringLiteral("E:\\") + relativePath(i).replace(QLatin1Char('/'), QLatin1Char('\\'));
      // The size is stored in whole kilobytes, rounded down. The unchanged benchmark fails unless
      // the update finds every row in agreement with its file.
      song.velkost = qint32(d->song.size() / 1024);
      if (!d->table->InsertSong(song)) std::abort();
    }
    if (!d->table->commit()) std::abort();
    return d;
  }();
  return *made;
}

// The least an update does: every folder listed, one stat per MP3 file.
int bareWalk(const QByteArray& folder) {
  DIR* dir = ::opendir(folder.constData());
  // A folder that cannot be opened counts as empty, and the caller's comparison with kFiles then
  // reports the shortfall.
  if (!dir) return 0;
  int files = 0;
  // Subfolders are noted and walked only after this one is closed, so a single directory is open
  // at a time however deep the tree is.
  std::vector<QByteArray> below;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    // Besides "." and "..", this passes over every hidden entry.
    if (name[0] == '.') continue;
    // The entry type comes with the listing and saves a stat on folders. The walk relies on a file
    // system that supplies it.
    if (entry->d_type == DT_DIR) {
      below.push_back(folder + '/' + name);
      continue;
    }
    struct stat st;
    if (::fstatat(::dirfd(dir), name, &st, 0) == 0 && S_ISREG(st.st_mode)) ++files;
  }
  ::closedir(dir);
  for (const QByteArray& sub : below) files += bareWalk(sub);
  return files;
}

void BM_BareWalk(benchmark::State& state) {
  const QByteArray root = QFile::encodeName(disk().root);
  for (auto _ : state) {
    if (bareWalk(root) != kFiles) state.SkipWithError("walk");
  }
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);

void BM_UpdateUnchangedDisk(benchmark::State& state) {
  Disk& d = disk();
  for (auto _ : state) {
    const DiskUpdateResult result = UpdateDisk(*d.table, d.volumes, QStringLiteral("E:\\"));
    if (result.unchanged != kFiles || result.added != 0) state.SkipWithError("update");
  }
}
BENCHMARK(BM_UpdateUnchangedDisk)->Unit(benchmark::kMillisecond);

void BM_UpdateWithHundredNewFiles(benchmark::State& state) {
  Disk& d = disk();
  // The new files get a folder of their own, so that one removal restores the disk for the next
  // round.
  const QString folder = d.root + QStringLiteral("/new");
  for (auto _ : state) {
    state.PauseTiming();
    QDir().mkpath(folder);
    for (int i = 0; i < kNewFiles; ++i) {
      QFile file(folder + QStringLiteral("/n%1.mp3").arg(i));
      if (!file.open(QIODevice::WriteOnly)) std::abort();
      file.write(d.song);
    }
    state.ResumeTiming();
    const DiskUpdateResult result = UpdateDisk(*d.table, d.volumes, QStringLiteral("E:\\"));
    state.PauseTiming();
    if (result.added != kNewFiles) state.SkipWithError("update");
    QDir(folder).removeRecursively();
    // The rows must go as well as the files, or the next round would not find a hundred new songs.
    // A backslash is an ordinary character in SQLite's LIKE, so the pattern covers just this
    // folder.
    QSqlQuery(d.table->database()).exec(QStringLiteral("delete from songs where subor like 'E:\\new\\%'"));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UpdateWithHundredNewFiles)->Unit(benchmark::kMillisecond);

// A million songs: 40,000 songs twice with the title in another letter case and accents,
// and the same length or one second more; 20,000 copies of the same file on another disk.
constexpr int kSongs = 1000000;

SongTable& million() {
  static SongTable* made = [] {
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_duplicates_1m.db");
    const bool fresh = !QFileInfo::exists(file);
    if (fresh && !SongTable::CreateSongTable(file)) std::abort();
    auto* table = new SongTable(file);
    if (!table->open()) std::abort();
    if (fresh) {
      // The indexes are dropped for the raw inserts and made again from this list afterwards,
      // which is quicker than keeping them up to date row by row.
      const QStringList drop = table->dropIndexes();
      sqlite3* db = nullptr;
      if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK) std::abort();
      sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
      sqlite3_stmt* insert = nullptr;
      sqlite3_prepare_v2(
          db,
          "insert into songs(serial, disklab, interpret, skladba, album, velkost, sekundy, track, subor)"
          " values(?, ?, ?, ?, '?', ?, ?, 0, ?)",
          -1, &insert, nullptr);
      // Rows below 940,000 are the originals, the next 20,000 are copies on another disk and the
      // last 40,000 are the rewritten songs. For both later groups n becomes the number of the
      // original, so the artist computed from it matches too.
      for (int i = 0; i < kSongs; ++i) {
        int n = i;
        QString title = QStringLiteral("Pieseň %1").arg(n);
        int seconds = 120 + n % 300;
        int kb = 2000 + n % 5000 + (n / 5000) * 7;
        if (i >= kSongs - 40000) {  // the same song again, written otherwise
          n = i - (kSongs - 40000);
          title = QStringLiteral("PIESEN %1").arg(n);
          // Odd songs are one second longer than their original: row 960,001 repeats song 1 with
          // 122 seconds instead of 121.
          seconds = 120 + n % 300 + n % 2;
          // The ordinary sizes end at 8,308, and these start at 100,000 and are all different, so
          // no rewritten song shares its size with another row.
          kb = 100000 + n;
        } else if (i >= kSongs - 60000) {  // the same file on another disk
          // The copies repeat every third song from 100,000 to 159,997, clear of the first 40,000
          // that the rewritten rows repeat, so no song occurs three times. Row 940,001 copies song
          // 100,003, with 223 seconds and size 2,143.
          n = (i - (kSongs - 60000)) * 3 + 100000;
          title = QStringLiteral("Pieseň %1").arg(n);
          seconds = 120 + n % 300;
          kb = 2000 + n % 5000 + (n / 5000) * 7;
        }
        const QByteArray artist = QStringLiteral("Interpret %1").arg(n / 10).toUtf8();
        const QByteArray titleBytes = title.toUtf8();
        // The path uses the row number and not n, so a copy still has a path of its own.
        const QByteArray path = QStringLiteral("E:\\hudba\\%1.mp3").arg(i).toUtf8();
        // A thousand rows share a serial, which puts the copy in row 940,001 on disk 940 and its
        // original on disk 100.
        sqlite3_bind_int(insert, 1, i / 1000);
        sqlite3_bind_text(insert, 2, "DISK", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, artist.constData(), int(artist.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, titleBytes.constData(), int(titleBytes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 5, kb);
        sqlite3_bind_int(insert, 6, seconds);
        sqlite3_bind_text(insert, 7, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
      }
      sqlite3_finalize(insert);
      sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      table->createIndexes(drop);
    }
    return table;
  }();
  return *made;
}

void BM_DuplicatesOfAMillion(benchmark::State& state) {
  // Called before the timed loop, so a first run's generation is not counted.
  SongTable& table = million();
  const NodePath database{{NodeKind::Database, QStringLiteral("m")}};
  const DuplicateMode mode = state.range(0) == 0 ? DuplicateMode::Tags : DuplicateMode::Size;
  qsizetype groups = 0;
  for (auto _ : state) {
    const DuplicateSearch search = FindDuplicateSongs(table, database, FilterOptions(), mode);
    if (!search.ok()) state.SkipWithError("search");
    groups = search.groups.size();
  }
  state.counters["groups"] = double(groups);
}
// Argument 0 compares by tags and 1 by size. The number of rounds is fixed at three, so the
// library does not search for a count of its own.
BENCHMARK(BM_DuplicatesOfAMillion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The goals are only printed for the reader to compare; the exit code does not depend on them.
  std::printf("Goals: BM_UpdateUnchangedDisk <= 1.5 x BM_BareWalk; BM_DuplicatesOfAMillion < 2000 ms.\n");
  return 0;
}
