// A whole folder import (scan, tag reading, inserts into a new database) beside
// ReadSongInfo alone on one thread over the same files. The import should be at least as
// fast as the reader alone: its reading runs on worker threads while the inserts go in
// batches on the calling thread.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/catalogue.h"
#include "core/dialogs.h"
#include "core/song_table.h"
#include "import/disk_identity.h"
#include "import/import_session.h"
#include "import/ordered_song_reader.h"
#include "import/song_reader.h"
#include "import/volumes.h"
#include "support/mp3_maker.h"

namespace {

constexpr int kFiles = 5000;
constexpr int kPerFolder = 100;

struct Tree {
  QTemporaryDir dir;
  QString root;
  QStringList paths;
  QStringList cataloguePaths;
};

// Five encodings under five ways of tagging, 100 files to a folder.
const Tree& tree() {
  static Tree* made = [] {
    auto* tree = new Tree;
    tree->root = tree->dir.filePath(QStringLiteral("disk"));
    const Mp3Recipe recipes[] = {{1.0, 44100, 2, 128, -1, true},
                                 {1.5, 44100, 2, 128, 4, true},
                                 {1.0, 22050, 1, 32, -1, false},
                                 {2.0, 22050, 1, 48, 5, false},
                                 {0.5, 32000, 1, 64, -1, true}};
    std::vector<QByteArray> audio;
    for (const Mp3Recipe& recipe : recipes) audio.push_back(encodeMp3(recipe));
    for (int i = 0; i < kFiles; ++i) {
      const QString folder = QStringLiteral("%1/%2/%3").arg(tree->root).arg(i / 1000).arg(i / kPerFolder);
      QDir().mkpath(folder);
      const QByteArray bytes = mixedSongBytes(audio, i);
      const QString path = folder + QStringLiteral("/%1.mp3").arg(i);
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
      tree->paths << path;
      tree->cataloguePaths << QStringLiteral("E:\\%1\\%2\\%3.mp3").arg(i / 1000).arg(i / kPerFolder).arg(i);
    }
    return tree;
  }();
  return *made;
}

class NoDialogs : public Dialogs {
 public:
  void showMessage(const QString&, const QString&, Icon) override {}
  bool askYesNo(const QString&, const QString&) override { return false; }
  bool promptName(const QString&, const QString&, int, QString&) override { return false; }
  QStringList chooseOpenFiles(const QString&, const QString&, const QString&) override { return {}; }
  QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool readAllOnce() {
  const Tree& files = tree();
  bool all = true;
  for (int i = 0; i < files.paths.size(); ++i) {
    std::optional<TSongInfo> song = ReadSongInfo(
        SongSource{files.paths.at(i), files.cataloguePaths.at(i), 0x1A2B3C4D, QStringLiteral("CD07")});
    all = all && song.has_value();
    benchmark::DoNotOptimize(song);
  }
  return all;
}

std::optional<TSongInfo> sameRecord(const SongSource& source) {
  TSongInfo song;
  song.subor = source.cataloguePath;
  song.skladba = QStringLiteral("Song");
  song.interpret = QStringLiteral("Artist");
  song.album = QStringLiteral("Album");
  song.serial = source.serial;
  song.disklab = source.disklab;
  return song;
}

// "Prehľadaj adresár" into the database `tableFile`: opening it, the disk identity, the
// scan, reading on worker threads and the batched inserts. Without `reading` every file
// gives the same record unread. Answers ImportCount.
// A new, empty database in `dataFolder`; answers its table file's name. Made apart from
// the import, as "Nová databáza" makes it (its creation waits for the disk).
QString newDatabase(const QString& dataFolder) {
  static int run = 0;
  const QString name = QStringLiteral("run%1.db").arg(run++);
  return SongTable::CreateSongTable(dataFolder + QLatin1Char('/') + name) ? name : QString();
}

int importOnce(const QString& dataFolder, const QString& tableFile, bool reading) {
  static NoDialogs dialogs;
  const Tree& files = tree();
  const Volumes volumes(
      {Drive{QLatin1Char('E'), files.root, QStringLiteral("CD07"), 0x1A2B3C4D, DriveType::CdRom, true}});
  Catalogue catalogue(dialogs);
  catalogue.DataFolder = dataFolder;
  catalogue.setCurrentTable(tableFile);
  SongTable* table = catalogue.table();
  if (!table) return -1;
  ImportHooks hooks;
  hooks.diskIdentity = [&](QChar letter) -> std::optional<TVolumeInfo> {
    return AskDiskName(catalogue, volumes, letter);
  };
  ImportOptions options;
  if (!reading) options.reader = sameRecord;
  ImportSession session(*table, volumes, hooks, options);
  session.importFolder(files.root, QStringLiteral(".mp3"));
  session.finish();
  return session.ImportCount();
}

void BM_ReaderOneThread(benchmark::State& state) {
  for (auto _ : state) {
    if (!readAllOnce()) state.SkipWithError("a file was not read");
  }
  state.counters["files_per_s"] =
      benchmark::Counter(double(kFiles), benchmark::Counter::kIsIterationInvariantRate);
}

// The same files through the import's ordered reader (worker threads, batches), without
// scan and database: how far reading alone gains from the workers here.
void BM_OrderedReader(benchmark::State& state) {
  const Tree& files = tree();
  for (auto _ : state) {
    OrderedSongReader reader(int(state.range(0)), 128, {}, 16, state.range(1) != 0);
    for (int i = 0; i < files.paths.size(); ++i) {
      reader.submit(
          SongSource{files.paths.at(i), files.cataloguePaths.at(i), 0x1A2B3C4D, QStringLiteral("CD07")});
      while (reader.frontReady()) benchmark::DoNotOptimize(reader.takeFront());
      while (reader.isFull()) benchmark::DoNotOptimize(reader.takeFront());
    }
    while (!reader.isEmpty()) benchmark::DoNotOptimize(reader.takeFront());
  }
  state.counters["files_per_s"] =
      benchmark::Counter(double(kFiles), benchmark::Counter::kIsIterationInvariantRate);
}

// The whole import; with argument 0 the files are not read (what the import adds to
// reading: scan, database, hand-over between threads).
void BM_ImportFolder(benchmark::State& state) {
  QTemporaryDir data;
  for (auto _ : state) {
    state.PauseTiming();
    const QString table = newDatabase(data.path());
    state.ResumeTiming();
    if (importOnce(data.path(), table, state.range(0) != 0) != kFiles)
      state.SkipWithError("not every file went in");
  }
  state.counters["files_per_s"] =
      benchmark::Counter(double(kFiles), benchmark::Counter::kIsIterationInvariantRate);
}

// The reader alone and the whole import one right after the other, again and again, so
// that both see the same load on the machine; the median of the ratios of their times.
double g_readerSeconds = 0;
double g_importSeconds = 0;
double g_ratio = 0;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_ImportAgainstReader(benchmark::State& state) {
  QTemporaryDir data;
  std::vector<double> readerTimes;
  std::vector<double> importTimes;
  std::vector<double> ratios;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!readAllOnce()) state.SkipWithError("a file was not read");
    readerTimes.push_back(secondsSince(start));
    const QString table = newDatabase(data.path());
    start = std::chrono::steady_clock::now();
    if (importOnce(data.path(), table, true) != kFiles) state.SkipWithError("not every file went in");
    importTimes.push_back(secondsSince(start));
    ratios.push_back(readerTimes.back() / importTimes.back());
  }
  g_readerSeconds = median(readerTimes);
  g_importSeconds = median(importTimes);
  g_ratio = median(ratios);
  state.counters["reader_ms"] = g_readerSeconds * 1000;
  state.counters["import_ms"] = g_importSeconds * 1000;
  state.counters["ratio"] = g_ratio;
}

BENCHMARK(BM_ReaderOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_OrderedReader)
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_ImportFolder)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ImportAgainstReader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tree();  // made (and so in the page cache) before anything is timed
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_ratio > 0)
    std::printf("%d files: reader alone on one thread %.0f files/s, whole import %.0f files/s; ratio %.3f\n",
                kFiles, kFiles / g_readerSeconds, kFiles / g_importSeconds, g_ratio);
  return 0;
}
