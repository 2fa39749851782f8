// A whole folder import (scan, tag reading, inserts into a new database) beside
// ReadSongInfo alone on one thread over the same files. The import should be at least as
// fast as the reader alone: its reading runs on worker threads while the inserts go in
// batches on the calling thread.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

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
    const Mp3Spec specs[] = {{1.0, 44100, 2, 128, -1, true},
                             {1.5, 44100, 2, 128, 4, true},
                             {1.0, 22050, 1, 32, -1, false},
                             {2.0, 22050, 1, 48, 5, false},
                             {0.5, 32000, 1, 64, -1, true}};
    std::vector<QByteArray> audio;
    for (const Mp3Spec& spec : specs) audio.push_back(encodeMp3(spec));
    const TagKind kinds[] = {TagKind::Id3v1, TagKind::Id3v23, TagKind::Id3v24, TagKind::Ape};
    for (int i = 0; i < kFiles; ++i) {
      const QString folder = QStringLiteral("%1/%2/%3").arg(tree->root).arg(i / 1000).arg(i / kPerFolder);
      QDir().mkpath(folder);
      QByteArray bytes = audio[size_t(i % 5)];
      if ((i / 5) % 5 != 4) {
        TagSpec tag;
        tag.kind = kinds[(i / 5) % 5];
        tag.title = QStringLiteral("Song %1").arg(i);
        tag.artist = QStringLiteral("Artist %1").arg(i % 37);
        tag.album = QStringLiteral("Album %1").arg(i % 91);
        tag.track = QString::number(i % 20 + 1);
        const QByteArray tagData = tagBytes(tag);
        bytes = tag.kind == TagKind::Id3v1 || tag.kind == TagKind::Ape ? bytes + tagData : tagData + bytes;
      }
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

double g_readerRate = 0;
double g_importRate = 0;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReaderOneThread(benchmark::State& state) {
  const Tree& files = tree();
  int64_t read = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < files.paths.size(); ++i) {
      std::optional<TSongInfo> song = ReadSongInfo(
          SongSource{files.paths.at(i), files.cataloguePaths.at(i), 0x1A2B3C4D, QStringLiteral("CD07")});
      if (!song) state.SkipWithError("a file was not read");
      benchmark::DoNotOptimize(song);
    }
    read += files.paths.size();
  }
  state.counters["files_per_s"] = benchmark::Counter(double(read), benchmark::Counter::kIsRate);
  g_readerRate = double(read) / secondsSince(start);
}

// The same files through the import's ordered reader (worker threads, batches), without
// scan and database: how far reading alone gains from the workers here.
void BM_OrderedReader(benchmark::State& state) {
  const Tree& files = tree();
  int64_t read = 0;
  for (auto _ : state) {
    OrderedSongReader reader(int(state.range(0)), 128, {}, 16, state.range(1) != 0);
    for (int i = 0; i < files.paths.size(); ++i) {
      reader.submit(
          SongSource{files.paths.at(i), files.cataloguePaths.at(i), 0x1A2B3C4D, QStringLiteral("CD07")});
      while (reader.frontReady()) benchmark::DoNotOptimize(reader.takeFront());
      while (reader.isFull()) benchmark::DoNotOptimize(reader.takeFront());
    }
    while (!reader.isEmpty()) benchmark::DoNotOptimize(reader.takeFront());
    read += files.paths.size();
  }
  state.counters["files_per_s"] = benchmark::Counter(double(read), benchmark::Counter::kIsRate);
}

// "Prehľadaj adresár" into a database made for each run: the disk identity, the scan,
// reading on worker threads and the batched inserts. With state.range(0) == 0 the files
// are not read at all (every one gives the same record): what the import adds to reading.
void BM_ImportFolder(benchmark::State& state) {
  const bool reading = state.range(0) != 0;
  const Tree& files = tree();
  QTemporaryDir data;
  const Volumes volumes(
      {Drive{QLatin1Char('E'), files.root, QStringLiteral("CD07"), 0x1A2B3C4D, DriveType::CdRom, true}});
  NoDialogs dialogs;
  int64_t imported = 0;
  int run = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const QString name = QStringLiteral("run%1.db").arg(run++);
    Catalogue catalogue(dialogs);
    catalogue.DataFolder = data.path();
    if (!SongTable::CreateSongTable(data.filePath(name))) state.SkipWithError("no database");
    catalogue.setCurrentTable(name);
    SongTable* table = catalogue.table();
    if (!table) state.SkipWithError("no song table");
    ImportHooks hooks;
    hooks.diskIdentity = [&](QChar letter) -> std::optional<TVolumeInfo> {
      return AskDiskName(catalogue, volumes, letter);
    };
    ImportOptions options;
    if (!reading) {
      options.reader = [](const SongSource& source) {
        TSongInfo song;
        song.subor = source.cataloguePath;
        song.skladba = QStringLiteral("Song");
        song.interpret = QStringLiteral("Artist");
        song.album = QStringLiteral("Album");
        song.serial = source.serial;
        song.disklab = source.disklab;
        return std::optional<TSongInfo>(song);
      };
    }
    ImportSession session(*table, volumes, hooks, options);
    session.importFolder(files.root, QStringLiteral(".mp3"));
    session.finish();
    if (session.ImportCount() != kFiles) state.SkipWithError("not every file went in");
    imported += session.ImportCount();
  }
  state.counters["files_per_s"] = benchmark::Counter(double(imported), benchmark::Counter::kIsRate);
  if (reading) g_importRate = double(imported) / secondsSince(start);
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tree();  // made (and so in the page cache) before anything is timed
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_readerRate > 0 && g_importRate > 0)
    std::printf("reader alone, one thread: %.0f files/s; whole import: %.0f files/s; ratio %.3f\n",
                g_readerRate, g_importRate, g_importRate / g_readerRate);
  return 0;
}
