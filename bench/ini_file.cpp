// Reading INI-style files of many keys: a settings file of 100,000 [Drives] lines read as
// the program reads it at start-up (every drive key, then the usual keys), a language file
// of 100,000 keys read and checked as `language-check` does, and a first-version
// catalogue's disk-name file of 100,000 disks. Each is measured at 10,000 and 100,000
// lines, so that the time per line shows whether reading stays linear.
#include "settings/ini_file.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "convert/disk_name_file.h"
#include "settings/language_check.h"
#include "settings/language_file.h"

namespace {

QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
  const QString path = folder.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
  return path;
}

QByteArray manyLines(const char* section, const char* format, int lines) {
  QByteArray bytes = QByteArrayLiteral("[") + section + "]\n";
  bytes.reserve(lines * 48);
  for (int i = 0; i < lines; ++i) bytes += QByteArray(format).replace("%1", QByteArray::number(i, 16)) + '\n';
  return bytes;
}

void BM_SettingsWithManyDrives(benchmark::State& state) {
  const int lines = int(state.range(0));
  QTemporaryDir folder;
  const QString path = writeFile(folder, QStringLiteral("sonarch.ini"),
                                 manyLines("Drives", "K%1=/media/disk%1;CD%1;1A2B%1;cdrom", lines) +
                                     "\n[Settings]\nUseWinamp=1\nCDDrive=E\n[MainWindow]\nWidth=800\n");
  for (auto _ : state) {
    const IniFile file(path);
    int found = 0;
    for (const QString& key : file.keys(QStringLiteral("Drives")))
      found += file.readString(QStringLiteral("Drives"), key).isEmpty() ? 0 : 1;
    found += file.readInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), 0);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_SettingsWithManyDrives)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LanguageFileWithManyKeys(benchmark::State& state) {
  const int lines = int(state.range(0));
  QTemporaryDir folder;
  const QString path =
      writeFile(folder, QStringLiteral("many.lng"), manyLines("Main", "x%1=Text number %1", lines));
  for (auto _ : state) {
    const LanguageFile language(path);
    const LanguageCheck check = CheckLanguageFile(language);
    benchmark::DoNotOptimize(check.unknown.size());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_LanguageFileWithManyKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DiskNameFileWithManyDisks(benchmark::State& state) {
  const int lines = int(state.range(0));
  QTemporaryDir folder;
  writeFile(folder, QStringLiteral("old.db"), QByteArray());
  writeFile(folder, QStringLiteral("old.dat"), manyLines("MP3 Disky", "%1=Disk %1", lines));
  for (auto _ : state) {
    const DiskNameFile names(folder.filePath(QStringLiteral("old.db")));
    benchmark::DoNotOptimize(names.size());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_DiskNameFileWithManyDisks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
