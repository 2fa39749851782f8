// How long the main window's event loop is blocked while commands run on a database of a
// million songs, beside the time the same work takes as plain SQLite statements.
//
// A timer ticks every millisecond on the window thread; the longest gap between two
// ticks while a command runs is the longest time the window could not repaint or take
// "Preruš". Each benchmark reports, for one command:
//   - its time (the benchmark's time),
//   - longest_block_ms: the longest gap of the heartbeat,
//   - raw_ms: the same work done by plain statements on a copy of the same database.
//
// The database (latency_bench_1m.db beside the program) is generated on the first run:
// 1,000,000 songs; the artist "Rename Me" has 10,000 of them, the disk "MARKED" 100,000.
// Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "browse/song_list_model.h"
#include "browse/statement.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "core/program_paths.h"
#include "core/song_table.h"
#include "core/sort_keys.h"
#include "gui/browse/browse_controller.h"
#include "gui/browse/grid_columns.h"
#include "gui/browse/search_form.h"
#include "gui/browse/tree_edit_controller.h"
#include "gui/core/long_command_runner.h"
#include "gui/listing/listing_controller.h"
#include "gui/main/main_form.h"

namespace {

constexpr int kSongs = 1000000;
constexpr int kArtistSongs = 10000;
constexpr int kMarkedSongs = 100000;
const QString kRenamed = QStringLiteral("Rename Me");
const QString kMarkedDisk = QStringLiteral("MARKED");

QString templateFile() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/latency_bench_1m.db");
}

bool generate(const QString& path) {
  QFile::remove(path);
  if (!SongTable::CreateSongTable(path)) return false;
  SongTable table(path);
  if (!table.open()) return false;
  const QStringList indexes = table.dropIndexes();
  ScopedTransaction transaction(table);
  for (int song = 0; song < kSongs; ++song) {
    TSongInfo info;
    // Titles in a scattered order, so that sorting by title has work to do.
    const quint32 scattered = quint32(song) * 2654435761u;
    info.skladba = QStringLiteral("Title %1").arg(scattered % 900000u);
    info.interpret = song < kArtistSongs ? kRenamed : QStringLiteral("Artist %1").arg(song % 5000);
    info.album = QStringLiteral("Album %1").arg(song / 20);
    const bool marked = song >= kArtistSongs && song < kArtistSongs + kMarkedSongs;
    info.disklab = marked ? kMarkedDisk : QStringLiteral("CD%1").arg(song / 1000);
    info.serial = marked ? 4242 : song / 1000;
    info.sekundy = 180 + song % 120;
    info.velkost = 3000 + song % 2000;
    info.track = song % 20 + 1;
    info.subor =
        QStringLiteral("E:\\Music\\Artist %1\\Album %2\\%3.mp3").arg(song % 5000).arg(song / 20).arg(song);
    if (!table.InsertSong(info)) return false;
  }
  return transaction.commit() && table.createIndexes(indexes);
}

bool haveTemplate() {
  static const bool made = [] {
    if (QFileInfo::exists(templateFile())) return true;
    std::fprintf(stderr, "generating %s ...\n", qPrintable(templateFile()));
    return generate(templateFile());
  }();
  return made;
}

// Nothing waits for an answer; the listing goes to the file given.
class BenchDialogs : public Dialogs {
 public:
  QString saveFile;
  void showMessage(const QString& text, const QString&, Icon) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  }
  bool askYesNo(const QString&, const QString&) override { return true; }
  bool promptName(const QString&, const QString&, int, QString&) override { return false; }
  QStringList chooseOpenFiles(const QString&, const QString&, const QString&) override { return {}; }
  QString chooseSaveFile(const QString&, const QString&, const QString&) override { return saveFile; }
  QString chooseSaveFileOfType(const QString&, const QStringList&, const QString&, const QString&,
                               int&) override {
    return saveFile;
  }
};

// The longest time between two ticks of a timer on the window thread.
class Heartbeat {
 public:
  Heartbeat() {
    m_timer.setInterval(1);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer.start();
    m_clock.start();
  }
  void reset() {
    QTest::qWait(20);
    m_last = m_clock.nsecsElapsed();
    m_longest = 0;
  }
  double longestMs() {
    tick();
    return m_longest / 1e6;
  }

 private:
  void tick() {
    const qint64 now = m_clock.nsecsElapsed();
    m_longest = std::max(m_longest, now - m_last);
    m_last = now;
  }
  QTimer m_timer;
  QElapsedTimer m_clock;
  qint64 m_last = 0;
  qint64 m_longest = 0;
};

void waitUntil(const std::function<bool()>& done) {
  while (!done()) QTest::qWait(1);
}

// A program folder whose data folder holds a fresh copy of the database, and the main
// window over it with the database node in the tree.
class Session {
 public:
  explicit Session(bool withoutKeys = false) {
    m_paths = ProgramPaths::forProgramFolder(m_dir.path());
    m_paths.machineRoot = m_dir.path();
    QDir().mkpath(m_paths.dataFolder);
    QDir().mkpath(m_dir.path() + QStringLiteral("/lang"));
    QFile(m_dir.path() + QStringLiteral("/lang/english.lng")).open(QIODevice::WriteOnly);
    file = m_paths.dataFolder + QStringLiteral("/songs.db");
    QFile::copy(templateFile(), file);
    rawFile = m_dir.path() + QStringLiteral("/raw.db");
    QFile::copy(templateFile(), rawFile);
    if (withoutKeys) {
      // As another tool leaves them: every key NULL.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tool"));
      db.setDatabaseName(file);
      if (db.open())
        QSqlQuery(db).exec(
            QStringLiteral("update songs set skladba_key = NULL, interpret_key = NULL, album_key = NULL"));
      db.close();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(QStringLiteral("tool"));
    }
    dialogs.saveFile = m_dir.path() + QStringLiteral("/listing.txt");
    form = std::make_unique<TMainForm>(m_paths, &dialogs);
    form->CreateOtherWindows();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) std::fprintf(stderr, "the window did not show\n");
    tree = form->findChild<QTreeWidget*>(QStringLiteral("Tree"));
    waitUntil([&] { return tree->topLevelItemCount() > 0; });
    database = tree->topLevelItem(0);
  }
  ~Session() {
    form.reset();
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
  }

  void openList() {
    tree->setCurrentItem(database);
    waitUntil([&] { return form->browse().gridColumns()->rowCount() > 0; });
    QTest::qWait(0);
  }
  void waitForRunner() {
    QTest::qWait(0);
    waitUntil([&] { return !form->runner().isRunning(); });
    QTest::qWait(0);
  }

  // Plain statements on the copy: the time of `work` in milliseconds.
  double raw(const std::function<void(QSqlDatabase&)>& work) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
    db.setDatabaseName(rawFile);
    db.open();
    QElapsedTimer timer;
    timer.start();
    work(db);
    const double ms = timer.nsecsElapsed() / 1e6;
    db.close();
    return ms;
  }

  QTemporaryDir m_dir;
  ProgramPaths m_paths;
  BenchDialogs dialogs;
  QString file;
  QString rawFile;
  std::unique_ptr<TMainForm> form;
  QTreeWidget* tree = nullptr;
  QTreeWidgetItem* database = nullptr;
};

// The first page of a list statement and, unless only the order changed, the count and
// totals of its songs that the status bar shows, as the window reads them.
void readFirstPage(QSqlDatabase& db, const QString& statement, bool withTotals = true) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  query.exec(statement);
  for (int row = 0; row < SongListModel::kPageSize && query.next(); ++row)
    benchmark::DoNotOptimize(query.value(3));
  query.finish();
  if (!withTotals) return;
  query.exec(QStringLiteral("select count(*), sum(sekundy), sum(velkost) from songs"));
  query.next();
}

// The time from now until the list shows its first rows of a new opening.
class FirstRows {
 public:
  explicit FirstRows(SongListModel* list) {
    m_clock.start();
    QObject::connect(list, &SongListModel::opened, &m_context, [this] {
      if (m_ms < 0) m_ms = m_clock.nsecsElapsed() / 1e6;
    });
  }
  double ms() const { return m_ms; }

 private:
  QObject m_context;
  QElapsedTimer m_clock;
  double m_ms = -1;
};

const QString kListSelect = QStringLiteral(
    "select skladba_id, serial, disklab, skladba, interpret, album, sekundy, velkost, track from songs d");

void report(benchmark::State& state, double ms, double longest, double raw) {
  state.SetIterationTime(ms / 1000);
  state.counters["longest_block_ms"] = longest;
  state.counters["raw_ms"] = raw;
}

void BM_OpenDatabase(benchmark::State& state) {
  if (!haveTemplate()) return state.SkipWithError("no database");
  const bool withoutKeys = state.range(0) == 1;
  for (auto _ : state) {
    Session session(withoutKeys);
    // Sorted by artist, as a user who left the grid so: the first rows need the order.
    session.form->browse().ToggleSortColumn(QStringLiteral("interpret"));
    Heartbeat heartbeat;
    heartbeat.reset();
    QElapsedTimer timer;
    timer.start();
    FirstRows first(session.form->browse().songList());
    session.openList();
    // The keys that another tool left out are filled after the first rows show.
    QTest::qWait(5);
    session.waitForRunner();
    const double all = timer.nsecsElapsed() / 1e6;
    const double longest = heartbeat.longestMs();
    const double raw = session.raw([](QSqlDatabase& db) {
      readFirstPage(db, kListSelect + QStringLiteral(" order by interpret_key DESC"));
    });
    report(state, first.ms(), longest, raw);
    state.counters["until_keys_filled_ms"] = all;
  }
}
BENCHMARK(BM_OpenDatabase)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SortByTitle(benchmark::State& state) {
  if (!haveTemplate()) return state.SkipWithError("no database");
  for (auto _ : state) {
    Session session;
    session.openList();
    Heartbeat heartbeat;
    heartbeat.reset();
    QElapsedTimer timer;
    timer.start();
    session.form->browse().ToggleSortColumn(QStringLiteral("skladba"));
    waitUntil([&] { return session.form->browse().gridColumns()->rowCount() > 0; });
    QTest::qWait(0);
    const double ms = timer.nsecsElapsed() / 1e6;
    const double longest = heartbeat.longestMs();
    const double raw = session.raw([](QSqlDatabase& db) {
      // The same songs in another order: the window keeps their count and totals.
      readFirstPage(db, kListSelect + QStringLiteral(" order by skladba_key DESC"), false);
    });
    report(state, ms, longest, raw);
  }
}
BENCHMARK(BM_SortByTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Search(benchmark::State& state) {
  if (!haveTemplate()) return state.SkipWithError("no database");
  for (auto _ : state) {
    Session session;
    session.openList();
    auto* search = session.form->findChild<TSearchForm*>();
    search->cbAktiv->setChecked(false);
    search->ebSkl->setText(QStringLiteral("%12345%"));
    search->show();
    QTest::qWait(50);
    Heartbeat heartbeat;
    heartbeat.reset();
    QElapsedTimer timer;
    timer.start();
    search->cbAktiv->click();
    waitUntil([&] { return session.form->browse().songList()->isOpen(); });
    QTest::qWait(0);
    const double ms = timer.nsecsElapsed() / 1e6;
    const double longest = heartbeat.longestMs();
    const Statement statement = session.form->browse().songList()->statement();
    const double raw = session.raw([&](QSqlDatabase& db) {
      QSqlQuery query(db);
      statement.exec(query);
      // The found songs fit one page: their count and totals need no statement; the
      // table's song count does.
      for (int row = 0; row < SongListModel::kPageSize && query.next(); ++row) benchmark::DoNotOptimize(row);
      query.exec(QStringLiteral("select count(*) from songs"));
      query.next();
    });
    report(state, ms, longest, raw);
  }
}
BENCHMARK(BM_Search)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RenameArtist(benchmark::State& state) {
  if (!haveTemplate()) return state.SkipWithError("no database");
  for (auto _ : state) {
    Session session;
    session.openList();
    QTreeWidgetItem* artist =
        session.form->browse().AddTreeNode(session.database, kRenamed, NodeKind::Artist);
    session.tree->setCurrentItem(artist);
    waitUntil([&] { return session.form->browse().gridColumns()->rowCount() > 0; });
    Heartbeat heartbeat;
    heartbeat.reset();
    QElapsedTimer timer;
    timer.start();
    session.form->treeEdits().TreeEdited(artist, QStringLiteral("Renamed"));
    session.waitForRunner();
    const double ms = timer.nsecsElapsed() / 1e6;
    const double longest = heartbeat.longestMs();
    const double raw = session.raw([](QSqlDatabase& db) {
      db.transaction();
      QSqlQuery query(db);
      query.prepare(QStringLiteral("update songs set interpret = ?, interpret_key = ? where interpret = ?"));
      query.addBindValue(QStringLiteral("Renamed"));
      query.addBindValue(sortKey(QStringLiteral("Renamed")));
      query.addBindValue(kRenamed);
      query.exec();
      db.commit();
    });
    report(state, ms, longest, raw);
  }
}
BENCHMARK(BM_RenameArtist)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DeleteMarkedSongs(benchmark::State& state) {
  if (!haveTemplate()) return state.SkipWithError("no database");
  for (auto _ : state) {
    Session session;
    session.openList();
    QTreeWidgetItem* disk = session.form->browse().AddTreeNode(session.database, kMarkedDisk, NodeKind::Disk);
    session.tree->setCurrentItem(disk);
    SongListModel* list = session.form->browse().songList();
    waitUntil([&] { return list->isOpen() && list->rowCount() > 0; });
    list->markAll();
    const QList<int> ids = list->markedIds();
    Heartbeat heartbeat;
    heartbeat.reset();
    QElapsedTimer timer;
    timer.start();
    session.form->browse().DeleteMarkedSongs();
    session.waitForRunner();
    const double ms = timer.nsecsElapsed() / 1e6;
    const double longest = heartbeat.longestMs();
    const double raw = session.raw([&](QSqlDatabase& db) {
      db.transaction();
      QSqlQuery query(db);
      query.exec(QStringLiteral("create temp table ids(id integer primary key)"));
      query.prepare(QStringLiteral("insert into ids values(?)"));
      for (const int id : ids) {
        query.bindValue(0, id);
        query.exec();
      }
      query.exec(QStringLiteral("delete from songs where skladba_id in (select id from ids)"));
      db.commit();
    });
    report(state, ms, longest, raw);
    state.counters["songs"] = ids.size();
  }
}
BENCHMARK(BM_DeleteMarkedSongs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Listing(benchmark::State& state) {
  if (!haveTemplate()) return state.SkipWithError("no database");
  for (auto _ : state) {
    Session session;
    session.openList();
    Heartbeat heartbeat;
    heartbeat.reset();
    QElapsedTimer timer;
    timer.start();
    session.form->listings().SaveBtnClick();
    session.waitForRunner();
    const double ms = timer.nsecsElapsed() / 1e6;
    const double longest = heartbeat.longestMs();
    // The songs of the listing by artist as one statement, every row read.
    const double raw = session.raw([](QSqlDatabase& db) {
      QSqlQuery query(db);
      query.setForwardOnly(true);
      query.exec(
          QStringLiteral("select interpret, track, skladba, velkost, sekundy from songs"
                         " order by interpret_key asc, skladba_key asc"));
      while (query.next()) benchmark::DoNotOptimize(query.value(2));
    });
    report(state, ms, longest, raw);
    state.counters["listing_bytes"] = double(QFileInfo(session.dialogs.saveFile).size());
  }
}
BENCHMARK(BM_Listing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// "Same files (size and length)": the search, keeping the groups and opening their list.
// In the template every song has others of its size and length: 6,000 groups hold all.
void BM_DuplicatesBySize(benchmark::State& state) {
  if (!haveTemplate()) return state.SkipWithError("no database");
  for (auto _ : state) {
    Session session;
    session.openList();
    auto* command = session.form->findChild<QAction*>(QStringLiteral("miDuplSub"));
    Heartbeat heartbeat;
    heartbeat.reset();
    QElapsedTimer timer;
    timer.start();
    command->trigger();
    session.waitForRunner();
    waitUntil([&] { return session.form->browse().songList()->rowCount() > 0; });
    QTest::qWait(0);
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    state.counters["longest_block_ms"] = heartbeat.longestMs();
    state.counters["listed"] = session.form->browse().songList()->songCount();
  }
}
BENCHMARK(BM_DuplicatesBySize)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
