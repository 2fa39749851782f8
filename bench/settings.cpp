// The settings file at start-up: reading a file of every key into the program's values,
// LoadSettings on the program's windows, and the whole start of the program (main window,
// the other windows, LoadSettings, the first show with the tree's databases) beside a
// database of 1,000,000 songs, then the first screen of that database's songs.
//
// The database is the one bench_browse generates into this folder (browse_bench_1m.db);
// run bench_browse once first. Runs on the offscreen platform.
#include "settings/settings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <memory>

#include "browse/grid_design.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "core/program_paths.h"
#include "gui/browse/browse_controller.h"
#include "gui/browse/grid_columns.h"
#include "gui/main/main_form.h"
#include "gui/settings/settings_controller.h"
#include "listing/list_settings.h"
#include "settings/program_settings.h"

namespace {

constexpr int kSongs = 1000000;

// No message box ever waits for an answer here.
class SilentDialogs : public Dialogs {
 public:
  void showMessage(const QString& text, const QString&, Icon) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  }
  bool askYesNo(const QString&, const QString&) override { return false; }
  bool promptName(const QString&, const QString&, int, QString&) override { return false; }
  QStringList chooseOpenFiles(const QString&, const QString&, const QString&) override { return {}; }
  QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};

// A program folder with a settings file of every key; its data folder holds the bench's
// database of a million songs when bench_browse has made one.
class Program {
 public:
  Program() {
    m_paths = ProgramPaths::forProgramFolder(m_dir.path());
    m_paths.machineRoot = m_dir.path();
    QDir().mkpath(m_paths.dataFolder);
    const QString database = QCoreApplication::applicationDirPath() + QStringLiteral("/browse_bench_1m.db");
    m_hasSongs = QFile::link(database, m_paths.dataFolder + QStringLiteral("/songs.db")) &&
                 QFileInfo::exists(database);
    QDir().mkpath(m_dir.path() + QStringLiteral("/lang"));
    QFile language(m_dir.path() + QStringLiteral("/lang/english.lng"));
    language.open(QIODevice::WriteOnly);
    writeEveryKey();
  }

  const ProgramPaths& paths() const { return m_paths; }
  bool hasSongs() const { return m_hasSongs; }

 private:
  void writeEveryKey() const {
    Settings settings(m_paths.settingsFile);
    ProgramSettings values;
    for (const GridDesignColumn& column : GridDesignColumns())
      values.mainWindow.columns.append({column.field, column.field == QLatin1String("album") ? 2 : 0, 130});
    values.options.showWindows = true;
    values.editWindow = {100, 100, 1, 0, true};
    values.editTemplate = QStringLiteral("?:\\%1 - %3\\??_%2.mp3");
    for (int n = 0; n < ProgramSettings::kTemplateKeys; ++n)
      values.editTemplates << QStringLiteral("?:\\%1\\%3\\%2 (%4).mp3").arg(n);
    values.editTemplatesStored = true;
    values.searchWindow = {200, 100, 1, 0, true};
    values.playlistWindow = {300, 100, 1, 0, false};
    Settings::Batch batch(settings);
    writeProgramSettings(settings, values);
    writeListSettings(settings, ListSettings());
    writeToolWindowSettings(settings, values);
    settings.writeString(QStringLiteral("Drives"), QStringLiteral("E"),
                         m_dir.path() + QStringLiteral(";CD07"));
    batch.commit();
  }

  QTemporaryDir m_dir;
  ProgramPaths m_paths;
  bool m_hasSongs = false;
};

Program& program() {
  static Program* shared = new Program;
  return *shared;
}

QStringList gridFields() {
  QStringList fields;
  for (const GridDesignColumn& column : GridDesignColumns()) fields << column.field;
  return fields;
}

void BM_ReadEveryKey(benchmark::State& state) {
  const QString path = program().paths().settingsFile;
  for (auto _ : state) {
    const Settings settings(path);
    benchmark::DoNotOptimize(readProgramSettings(settings, gridFields()));
  }
}
BENCHMARK(BM_ReadEveryKey)->Unit(benchmark::kMillisecond);

// LoadSettings on the program's windows, the file read included.
void BM_LoadSettings(benchmark::State& state) {
  SilentDialogs dialogs;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<TMainForm>(program().paths(), &dialogs);
    form->CreateOtherWindows();
    state.ResumeTiming();
    form->catalogue().openSettings(program().paths().settingsFile);
    form->LoadSettings();
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond)->Iterations(20);

void waitUntil(const std::function<bool()>& done) {
  while (!done()) QTest::qWait(1);
}

// From the program entry to the first screen: the main window and its tree of databases.
// With arg 1, on to the first screen of the database's million songs.
void BM_StartUp(benchmark::State& state) {
  if (!program().hasSongs()) {
    state.SkipWithError("no browse_bench_1m.db here: run bench_browse first");
    return;
  }
  const bool openSongs = state.range(0) == 1;
  SilentDialogs dialogs;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    auto form = std::make_unique<TMainForm>(program().paths(), &dialogs);
    form->CreateOtherWindows();
    form->LoadSettings();
    form->show();
    auto* tree = form->findChild<QTreeWidget*>(QStringLiteral("Tree"));
    waitUntil([&] { return tree->topLevelItemCount() > 0; });
    if (openSongs) {
      tree->setCurrentItem(tree->topLevelItem(0));
      waitUntil([&] { return form->browse().gridColumns()->rowCount() > 0; });
      QTest::qWait(0);  // the first rows painted
    }
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    form.reset();
  }
  state.counters["songs"] = kSongs;
}
BENCHMARK(BM_StartUp)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
