// Copying 2,000 songs (about 200 MB in 20 folders) into a folder with their folders
// kept, beside `cp -r` of the same tree in the same run. The source files stay in the
// page cache for both, so the figures compare the copying itself.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "copy/copy_songs.h"
#include "core/long_command.h"

namespace {

constexpr int kSongs = 2000;
constexpr int kFolders = 20;
constexpr int kFileSize = 100 * 1024;

QTemporaryDir& folder() {
  // Made at the first call and removed with all its contents when the program ends.
  static QTemporaryDir dir;
  return dir;
}

QString sourceRoot() { return folder().path() + QStringLiteral("/disk"); }
QString targetRoot() { return folder().path() + QStringLiteral("/target"); }

// makeTree() fills the list once, and every round of BM_CopySongs copies the same songs.
QList<CopySong>& songs() {
  static QList<CopySong> list;
  return list;
}

bool makeTree() {
  QByteArray bytes(kFileSize, '\0');
  for (int i = 0; i < kFileSize; ++i) bytes[i] = char((i * 131) ^ (i >> 7));
  for (int i = 0; i < kSongs; ++i) {
    const QString relative =
        QStringLiteral("music/f%1/song%2.mp3").arg(i % kFolders, 2, 10, QLatin1Char('0')).arg(i);
    const QString path = sourceRoot() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Files differ in their first byte only, and that value comes round again after 256 files.
    bytes[0] = char(i);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    CopySong song;
    song.id = i + 1;
    song.serial = 7;
    song.disklab = QStringLiteral("CD07");
    song.subor = QStringLiteral("E:\\") + QString(relative).replace(QLatin1Char('/'), QLatin1Char('\\'));
    song.fields = {QStringLiteral("Queen"), QStringLiteral("Song %1").arg(i), QStringLiteral("Jazz"), i};
    songs() << song;
  }
  return true;
}

void BM_CopySongs(benchmark::State& state) {
  CopyOptions options;
  options.target = targetRoot();
  options.keepFolders = true;
  options.keepNames = true;
  CopyHooks hooks;
  hooks.locate = [](const CopySong& song) {
    // This undoes the path made in makeTree(): mid(3) drops the drive, colon and backslash, and
    // the rest is looked up below the source folder.
    return SongLocation{
        sourceRoot() + QLatin1Char('/') + QString(song.subor).mid(3).replace(QLatin1Char('\\'), '/'), true};
  };
  hooks.rebuildDrives = [] {};
  hooks.askForDisk = [](const CopySong&, const SongLocation&) { return DiskAnswer::Abort; };
  hooks.showFile = [](const QString&) {};
  for (auto _ : state) {
    // Emptying the target is not timed. BM_CpR does the same, so both start from an empty folder.
    state.PauseTiming();
    QDir(targetRoot()).removeRecursively();
    QDir().mkpath(targetRoot());
    state.ResumeTiming();
    LongCommand command;
    const CopySummary summary = copySongs(songs(), options, hooks, command);
    // A short copy would look fast, so it ends the benchmark with an error.
    if (summary.copied != kSongs) {
      state.SkipWithError("copy failed");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * qint64(kSongs) * kFileSize);
}

void BM_CpR(benchmark::State& state) {
  // The figure for cp includes starting a shell and the cp process in every round.
  const QByteArray command =
      QStringLiteral("cp -r '%1/music' '%2/'").arg(sourceRoot(), targetRoot()).toLocal8Bit();
  for (auto _ : state) {
    state.PauseTiming();
    QDir(targetRoot()).removeRecursively();
    QDir().mkpath(targetRoot());
    state.ResumeTiming();
    if (std::system(command.constData()) != 0) {
      state.SkipWithError("cp failed");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * qint64(kSongs) * kFileSize);
}

// Wall time is needed for a fair pairing, since the work of cp happens in another process and does
// not show in this one's CPU time.
BENCHMARK(BM_CopySongs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpR)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (!folder().isValid() || !makeTree()) {
    std::fprintf(stderr, "cannot make the benchmark tree\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  QDir(targetRoot()).removeRecursively();
  return 0;
}
