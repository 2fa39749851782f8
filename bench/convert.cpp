// Taking an old catalogue of 100,000 rows over into a new database, beside pxlib reading
// the same rows alone (every record, every column through pxlib's own getters), from
// memory as the conversion feeds it, and from the file. The
// conversion adds decoding, the disk names and the inserts; it should stay within 1.5
// times the reading alone.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "convert/conversion.h"
#include "convert/disk_name_file.h"
#include "convert/paradox_table.h"
#include "core/song_table.h"
#include "support/paradox_tables.h"

extern "C" {
#include <paradox.h>
}

namespace {

constexpr int kRows = 100000;

struct OldCatalogue {
  QString table;
};

// A first-version catalogue with 100,000 rows on 50 disks, and its disk names. pxlib
// writes it slowly (minutes), so it is kept in the temporary folder for later runs.
const OldCatalogue& catalogue() {
  static OldCatalogue* made = [] {
    auto* old = new OldCatalogue;
    const QString folder = QDir::temp().filePath(QStringLiteral("sonarch-bench-convert-%1").arg(kRows));
    old->table = folder + QStringLiteral("/zbierka.db");
    const QString names = folder + QStringLiteral("/zbierka.dat");
    if (QFile::exists(names)) return old;
    QDir().mkpath(folder);
    QList<OldSong> songs = numberedSongs(kRows);
    QByteArray text = "[MP3 Disky]\n";
    for (int disk = 0; disk < 50; ++disk)
      text += QByteArray::number(0x1A2B0000 + disk, 16).toUpper() + "=CD " + QByteArray::number(disk) + "\n";
    for (int i = 0; i < kRows; ++i) songs[i].disk = QString::number(0x1A2B0000 + i % 50, 16).toUpper();
    writeVersion1Table(old->table, songs);
    QFile dat(names);  // written last: its presence says the table is whole
    if (!dat.open(QIODevice::WriteOnly) || dat.write(text) != text.size()) std::abort();
    return old;
  }();
  return *made;
}

void BM_PxlibReadsTheRows(benchmark::State& state) {
  const QByteArray path = QFile::encodeName(catalogue().table);
  QFile mapped(catalogue().table);
  if (!mapped.open(QIODevice::ReadOnly)) std::abort();
  uchar* memory = mapped.map(0, mapped.size());
  for (auto _ : state) {
    // Arg 1: pxlib reads from memory, as the conversion gives it the table; 0: from the file.
    FILE* file =
        state.range(0) ? fmemopen(memory, size_t(mapped.size()), "rb") : std::fopen(path.constData(), "rb");
    pxdoc_t* doc = PX_new();
    if (!file || PX_open_fp(doc, file) < 0) std::abort();
    const int count = PX_get_num_records(doc);
    const int fields = PX_get_num_fields(doc);
    std::vector<char> record(size_t(PX_get_recordsize(doc)));
    long sum = 0;
    for (int row = 0; row < count; ++row) {
      if (!PX_get_record(doc, row, record.data())) std::abort();
      char* at = record.data();
      for (int i = 0; i < fields; ++i) {
        const pxfield_t* field = PX_get_field(doc, i);
        if (field->px_ftype == pxfAlpha) {
          char* text = nullptr;
          if (PX_get_data_alpha(doc, at, field->px_flen, &text) > 0) {
            sum += long(std::strlen(text));
            doc->free(doc, text);
          }
        } else if (field->px_ftype == pxfLong || field->px_ftype == pxfAutoInc) {
          long value = 0;
          PX_get_data_long(doc, at, field->px_flen, &value);
          sum += value;
        } else if (field->px_ftype == pxfMemoBLOb) {
          sum += at[0];
        }
        at += field->px_flen;
      }
    }
    benchmark::DoNotOptimize(sum);
    PX_close(doc);
    PX_delete(doc);
    std::fclose(file);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ConvertTheRows(benchmark::State& state) {
  const QString table = catalogue().table;
  QTemporaryDir data;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString path = data.filePath(QStringLiteral("new%1.db").arg(run++));
    if (!SongTable::CreateSongTable(path)) std::abort();
    {
      SongTable target(path);
      if (!target.open()) std::abort();
      state.ResumeTiming();
      ParadoxTable old(table);
      if (!old.open()) std::abort();
      const DiskNameFile names(table);
      const ConvertResult result = ConvertOldTable(old, OldForm::Version1, names, target, {});
      if (result.converted != kRows) std::abort();
      state.PauseTiming();
    }
    for (const QString& file : QDir(data.path()).entryList(QDir::Files)) QFile::remove(data.filePath(file));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_PxlibReadsTheRows)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ConvertTheRows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  catalogue();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
