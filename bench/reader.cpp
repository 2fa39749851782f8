// ReadSongInfo over a tree of small MP3 files of mixed kinds, beside the floor of
// touching each file at all: open it, read its first 4 KiB and its last 128 bytes, close.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "import/song_reader.h"
#include "support/mp3_maker.h"

namespace {

constexpr int kFiles = 2400;

// Both lists hold the same files in the same order: paths for ReadSongInfo, nativePaths already
// encoded for open(). The files live in dir, so it must last as long as the lists are used.
struct Tree {
  QTemporaryDir dir;
  QStringList paths;
  std::vector<QByteArray> nativePaths;
};

// Ten encodings (CBR and VBR, with and without a Xing header, MPEG-1 and 2, mono and
// stereo) under five ways of tagging, spread over 24 folders.
const Tree& tree() {
  static Tree* made = [] {
    auto* tree = new Tree;
    const Mp3Recipe recipes[] = {{1.0, 44100, 2, 128, -1, true},  {2.0, 44100, 2, 192, -1, false},
                             {1.5, 44100, 2, 128, 4, true},   {2.5, 44100, 2, 128, 2, false},
                             {1.0, 22050, 1, 32, -1, true},   {2.0, 22050, 1, 48, 5, false},
                             {3.0, 48000, 2, 256, -1, false}, {1.2, 32000, 1, 64, 7, true},
                             {0.5, 16000, 1, 24, -1, false},  {2.0, 11025, 1, 16, 6, false}};
    // The encoder runs once per recipe; the 2,400 files are then put together from these ten
    // streams.
    std::vector<QByteArray> audio;
    for (const Mp3Recipe& recipe : recipes) audio.push_back(encodeMp3(recipe));
    for (int i = 0; i < kFiles; ++i) {
      // Neighbouring files fall in different folders, 100 files to each: file 25 is disk/1/25.mp3.
      // Reading in list order therefore changes folder at every file.
      const QString folder = tree->dir.filePath(QStringLiteral("disk/%1").arg(i % 24));
      QDir().mkpath(folder);
      const QByteArray bytes = mixedSongBytes(audio, i);
      const QString path = folder + QStringLiteral("/%1.mp3").arg(i);
      QFile file(path);
      // An incomplete tree would make the rates meaningless, so a failed write ends the program.
      if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
      tree->paths << path;
      tree->nativePaths.push_back(QFile::encodeName(path));
    }
    return tree;
  }();
  return *made;
}

// The second number in statm is the resident size in pages; with 4 KiB pages, 5,000 pages give
// 20,000 KiB. A file that cannot be opened or parsed gives 0.
long residentKiB() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Each is set by its benchmark and read by main at the end. The library may call a benchmark
// several times while it settles the iteration count, and the last call's rate stays. Zero means
// that the benchmark did not run.
double g_readRate = 0;
double g_floorRate = 0;

void BM_ReadSongInfo(benchmark::State& state) {
  const Tree& files = tree();
  // One read before the baseline keeps memory that is set up on first use out of rss_growth_kib.
  ReadSongInfo(SongSource{files.paths.first(), QStringLiteral("D:\\a.mp3"), 1, QStringLiteral("D")});
  const long before = residentKiB();
  int64_t read = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const QString& path : files.paths) {
      std::optional<TSongInfo> song =
          ReadSongInfo(SongSource{path, QStringLiteral("D:\\a.mp3"), 1, QStringLiteral("D")});
      if (!song) state.SkipWithError("a file was not read");
      benchmark::DoNotOptimize(song);
    }
    // Counts files, not iterations: one pass over the tree adds 2,400.
    read += files.paths.size();
  }
  state.SetItemsProcessed(read);
  state.counters["files_per_s"] = benchmark::Counter(double(read), benchmark::Counter::kIsRate);
  state.counters["rss_growth_kib"] = double(residentKiB() - before);
  g_readRate = double(read) / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OpenReadClose(benchmark::State& state) {
  const Tree& files = tree();
  char head[4096];
  char tail[128];
  int64_t read = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const QByteArray& path : files.nativePaths) {
      const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) state.SkipWithError("open failed");
      // Seeking to the end yields the size; pread takes its own offset, so the moved position does
      // not matter.
      const off_t size = ::lseek(fd, 0, SEEK_END);
      benchmark::DoNotOptimize(::pread(fd, head, sizeof head, 0));
      // A file of 5,000 bytes is read from offset 4,872; one of 128 bytes or fewer is read from
      // its start, as the offset must not be negative.
      benchmark::DoNotOptimize(::pread(fd, tail, sizeof tail, size > 128 ? size - 128 : 0));
      ::close(fd);
    }
    read += files.nativePaths.size();
  }
  state.SetItemsProcessed(read);
  state.counters["files_per_s"] = benchmark::Counter(double(read), benchmark::Counter::kIsRate);
  g_floorRate =
      double(read) / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Real time is used because waiting for the disk does not count as processor time. It also puts
// files_per_s on the same basis as the rates that main prints.
BENCHMARK(BM_ReadSongInfo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenReadClose)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // A mistyped option stops the program here, before the tree is made.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tree();  // made (and so in the page cache) before anything is timed
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // With a filter that picks one benchmark the other rate stays 0, and there is no ratio to print.
  // A ratio of 0.5 means that ReadSongInfo takes twice as long per file as the floor.
  if (g_readRate > 0 && g_floorRate > 0)
    std::printf("ReadSongInfo %.0f files/s, floor %.0f files/s, ratio %.3f\n", g_readRate, g_floorRate,
                g_readRate / g_floorRate);
  return 0;
}
