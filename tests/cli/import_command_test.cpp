/*
 * Checks the import command from the outside: what it stores, prints and returns, also when it is
 * killed, signalled, refused by the table, out of disk space or robbed of its database. The
 * fixture starts the command line on a temporary data folder and on drives that the test itself
 * adds. Tests that interfere with a running import first wait until some of its songs can be read
 * from another connection, then act, and afterwards open the table to compare its rows with the
 * printed count. A rule that many of them share is that the count printed as imported is what the
 * table really holds.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <functional>

#include "core/song_table.h"
#include "support/cli_run.h"
#include "support/drive_mappings.h"
#include "support/qstring_printer.h"
#include "support/small_disk.h"
#include "support/song_files.h"
#include "support/temp_data_folder.h"
#include "support/worn_database.h"

namespace {

// Returns an empty array when the file cannot be opened.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ImportCommand : public ::testing::Test {
 protected:
  // The fixture owns the process and keeps one at a time: the next start, also through run, import
  // or listed, destroys the one before, and QProcess kills a child that still runs. A test with an
  // import in progress must therefore use SongTable or a QProcess of its own.
  QProcess* start(const QString& command, const QStringList& arguments) {
    m_process = StartCli(QStringList{QStringLiteral("--data"), folder.dataFolder(),
                                     QStringLiteral("--settings"), drives.settingsFile(), command} +
                         arguments);
    return m_process.get();
  }

  CliRun run(const QString& command, const QStringList& arguments) {
    return FinishRun(*start(command, arguments), 300000);
  }

  CliRun import(const QStringList& arguments) { return run(QStringLiteral("import"), arguments); }

  // Field `field` (0 id, 2 disklab, 9 subor) of every song of the database.
  QStringList listed(const QString& database, int field) {
    const CliRun list = run(QStringLiteral("list"), {QStringLiteral("--database"), database});
    EXPECT_EQ(list.status, 0) << list.err.toStdString();
    QStringList values;
    for (const QString& line : list.filledLines()) values << line.section(QLatin1Char('\t'), field, field);
    return values;
  }

  // The songs of the table file as soon as a running import's first batch shows there
  // from outside; 0 when none showed before the import ended.
  static int firstBatch(QProcess* child, const QString& file) {
    int seen = 0;
    QElapsedTimer waited;
    waited.start();
    while (seen == 0 && waited.elapsed() < 120000 && child->state() == QProcess::Running) {
      // Opened anew in each round, because at first the file may not exist or may have no table
      // yet. The count can already include more than one batch, so callers may rely on it only as
      // a lower bound.
      SongTable table(file);
      if (table.open()) seen = table.CountSongs();
      if (seen == 0) QThread::msleep(5);
    }
    return seen;
  }

  // The drive must have been added before. Returns the path in the folder that stands for the
  // drive, the form in which the commands get it as an argument.
  QString mp3(QChar drive, const QString& relative) {
    const QString path = drives.folder(drive) + QLatin1Char('/') + relative;
    EXPECT_TRUE(writeBytes(path, smallMp3()));
    return path;
  }

  TempDataFolder folder;
  DriveMappings drives;
  // Declared last and so destroyed first: a child still running is killed before the folders it
  // works in go.
  std::unique_ptr<QProcess> m_process;
};

TEST_F(ImportCommand, FilesFoldersAndPlaylistsGoIntoTheNamedDatabase) {
  const QString e = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  const QString a = mp3(QLatin1Char('E'), QStringLiteral("a.mp3"));
  const QString b = mp3(QLatin1Char('E'), QStringLiteral("b.mp3"));
  mp3(QLatin1Char('E'), QStringLiteral("album/1.mp3"));
  mp3(QLatin1Char('E'), QStringLiteral("album/sub/2.mp3"));
  // The entries are relative to the folder of the list, so "..\a.mp3" means E:\a.mp3. One entry
  // uses backslashes and the other slashes; the first line is a header and not a song.
  ASSERT_TRUE(
      writeBytes(e + QStringLiteral("/lists/best.m3u"), "#EXTM3U\r\n..\\a.mp3\r\n../album/1.mp3\r\n"));

  CliRun result =
      import({QStringLiteral("--database"), QStringLiteral("Rock"), a, b, e + QStringLiteral("/album")});
  EXPECT_EQ(result.status, 0) << result.err.toStdString();
  // Two single files and the two found below album, also in its subfolder.
  EXPECT_EQ(result.filledLines(), QStringList{QStringLiteral("imported 4")});
  EXPECT_TRUE(QFileInfo::exists(folder.dataFolder() + QStringLiteral("/Rock.db")));
  QStringList paths = listed(QStringLiteral("Rock"), 9);
  ASSERT_EQ(paths.size(), 4);
  // Songs come in the order of the arguments. Within a scanned folder no order is expected, so the
  // last two are compared as a set.
  EXPECT_EQ(paths.mid(0, 2), (QStringList{QStringLiteral("E:\\\\a.mp3"), QStringLiteral("E:\\\\b.mp3")}));
  EXPECT_EQ(
      QSet<QString>(paths.begin() + 2, paths.end()),
      (QSet<QString>{QStringLiteral("E:\\\\album\\\\1.mp3"), QStringLiteral("E:\\\\album\\\\sub\\\\2.mp3")}));

  // The database is found in any letter case; a folder scan for playlists.
  result = import({QStringLiteral("--database"), QStringLiteral("ROCK"), QStringLiteral("--type"),
                   QStringLiteral("m3u"), e});
  EXPECT_EQ(result.status, 0) << result.err.toStdString();
  EXPECT_EQ(result.filledLines(), QStringList{QStringLiteral("imported 2")});
  // mid(4) passes over the songs of the first import. Both songs of the playlist were in the
  // database already and are stored a second time.
  EXPECT_EQ(listed(QStringLiteral("rock"), 9).mid(4),
            (QStringList{QStringLiteral("E:\\\\a.mp3"), QStringLiteral("E:\\\\album\\\\1.mp3")}));
  // The other spelling has to reach Rock.db and must not create a second file.
  EXPECT_FALSE(QFileInfo::exists(folder.dataFolder() + QStringLiteral("/ROCK.db")));
}

TEST_F(ImportCommand, DiskNameOptionAnswersThePrompt) {
  // Both disks have an empty label, so the import has no name to store for them unless the option
  // gives one.
  drives.addDisk(QLatin1Char('D'), QString(), QStringLiteral("0000D00D"));
  drives.addDisk(QLatin1Char('G'), QString(), QStringLiteral("0000000B"));
  const QString d = mp3(QLatin1Char('D'), QStringLiteral("x.mp3"));
  const QString g = mp3(QLatin1Char('G'), QStringLiteral("y.mp3"));
  const QStringList database{QStringLiteral("--database"), QStringLiteral("Pop")};

  CliRun result = import(database + QStringList{d});
  // Without a terminal prompt to answer, a missing name counts as wrong use. The error names the
  // option that helps, and no song is stored.
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(result.err.contains(QStringLiteral("--disk-name"))) << result.err.toStdString();
  EXPECT_EQ(result.filledLines(), QStringList{QStringLiteral("imported 0")});

  result = import(database + QStringList{QStringLiteral("--disk-name"), QStringLiteral("Moje"), d});
  EXPECT_EQ(result.status, 0) << result.err.toStdString();
  EXPECT_EQ(listed(QStringLiteral("Pop"), 2), QStringList{QStringLiteral("Moje")});

  // Known by its serial now: no name needed. Another disk cannot take the same name.
  EXPECT_EQ(import(database + QStringList{d}).status, 0);
  // "moje" differs from the stored "Moje" only in letter case and still counts as the same name.
  result = import(database + QStringList{QStringLiteral("--disk-name"), QStringLiteral("moje"), g});
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(result.err.contains(QStringLiteral("another disk"))) << result.err.toStdString();
  // The two rows are the import with the name and the repeat without it; disk G added none.
  EXPECT_EQ(listed(QStringLiteral("Pop"), 2), (QStringList{QStringLiteral("Moje"), QStringLiteral("Moje")}));
}

TEST_F(ImportCommand, WrongUse) {
  drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  const QString a = mp3(QLatin1Char('E'), QStringLiteral("a.mp3"));
  // In order: no database, nothing to import, an unknown type, a path that does not exist, and an
  // unknown option.
  const QStringList cases[] = {
      {a},
      {QStringLiteral("--database"), QStringLiteral("Rock")},
      {QStringLiteral("--database"), QStringLiteral("Rock"), QStringLiteral("--type"), QStringLiteral("wav"),
       a},
      {QStringLiteral("--database"), QStringLiteral("Rock"), a + QStringLiteral(".missing")},
      {QStringLiteral("--database"), QStringLiteral("Rock"), QStringLiteral("--bogus"), QStringLiteral("x"),
       a},
  };
  for (const QStringList& arguments : cases) {
    SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
    const CliRun result = import(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_FALSE(result.err.isEmpty());
  }
  // A name with a path in it is refused, so the option cannot place a database outside the data
  // folder.
  EXPECT_EQ(import({QStringLiteral("--database"), QStringLiteral("../out"), a}).status, 2);
  // The calls above named Rock, but a wrong call must fail before the database file is created.
  EXPECT_FALSE(QFileInfo::exists(folder.dataFolder() + QStringLiteral("/Rock.db")));
}

TEST_F(ImportCommand, KilledImportKeepsEveryCommittedBatchAndCanRunAgain) {
  // Enough files for many songs to be outstanding when the first batch shows; otherwise the kill
  // would come after the end.
  constexpr int kFiles = 3000;
  const QString e = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  ASSERT_EQ(makeMp3Tree(e, kFiles).size(), kFiles);
  const QString file = folder.dataFolder() + QStringLiteral("/Big.db");
  const QStringList arguments{QStringLiteral("--database"), QStringLiteral("Big"), e};

  QProcess* child = start(QStringLiteral("import"), arguments);
  ASSERT_TRUE(child->waitForStarted());
  // Kill as soon as a batch shows from outside.
  const int seen = firstBatch(child, file);
  // On Unix this is SIGKILL, which the child cannot handle. What remains in the file is due to the
  // committed transactions alone, with no closing work by the command.
  child->kill();
  ASSERT_TRUE(child->waitForFinished(30000));
  // Checked after the kill, so that the child has ended even when this fails.
  ASSERT_GT(seen, 0);

  int kept = 0;
  {
    SongTable table(file);
    ASSERT_TRUE(table.open());
    QSqlQuery query(table.database());
    // SQLite answers with a single row "ok" when it finds no damage.
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA integrity_check")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("ok"));
    kept = table.CountSongs();
    // More batches may have been committed between the last look and the kill.
    EXPECT_GE(kept, seen);
    EXPECT_LT(kept, kFiles) << "the import ended before it was killed";
    // Counts the rows that have the disk name, a path on E and a title. If it equals the number of
    // all rows, no song was stored half filled. SQLite's LIKE has no escape character by default,
    // so the backslash stands for itself.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "select count(*) from songs where disklab = 'CD07' and subor like 'E:\\%.mp3' and skladba <> ''")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), kept);
  }

  const CliRun again = import(arguments);
  EXPECT_EQ(again.status, 0) << again.err.toStdString();
  // The second run does not skip songs that are already there. With 500 kept by the first run the
  // table would end with 500 + 3000 = 3500.
  EXPECT_EQ(again.filledLines(), QStringList{QStringLiteral("imported %1").arg(kFiles)});
  SongTable table(file);
  ASSERT_TRUE(table.open());
  EXPECT_EQ(table.CountSongs(), kept + kFiles);
}

TEST_F(ImportCommand, RowsTheTableRefusesAreCountedAndTheCommandFails) {
  drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  const QStringList files{mp3(QLatin1Char('E'), QStringLiteral("a.mp3")),
                          mp3(QLatin1Char('E'), QStringLiteral("b.mp3")),
                          mp3(QLatin1Char('E'), QStringLiteral("c.mp3"))};
  const QString file = folder.dataFolder() + QStringLiteral("/Rock.db");
  // The table has to exist before the import, because the trigger is put on it here.
  ASSERT_TRUE(SongTable::CreateSongTable(file));
  {
    SongTable table(file);
    ASSERT_TRUE(table.open());
    QSqlQuery trigger(table.database());
    // The trigger aborts every insert with its own text, which gives the import a refusal with a
    // known reason.
    ASSERT_TRUE(
        trigger.exec(QStringLiteral("create trigger refuse before insert on songs begin select raise(abort, "
                                    "'read-only catalogue'); end")));
  }
  const CliRun result = import(QStringList{QStringLiteral("--database"), QStringLiteral("Rock")} + files);
  EXPECT_EQ(result.status, 1);
  // Equal reasons share one line with their number, so three refused files make one line.
  EXPECT_EQ(result.filledLines(),
            (QStringList{QStringLiteral("imported 0"), QStringLiteral("refused 3: read-only catalogue")}));
  // The error output names the refused files one by one, with the path as stored and its
  // backslashes single.
  EXPECT_TRUE(result.err.contains(QStringLiteral("E:\\b.mp3"))) << result.err.toStdString();
}

// Opening a FIFO for reading blocks until a writer opens it, and here no writer comes. The import
// therefore has to look at the kind of file before it opens it, or this test would hang until its
// time limit.
TEST_F(ImportCommand, FifosAreSkippedNotWaitedFor) {
  const QString e = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  mp3(QLatin1Char('E'), QStringLiteral("a.mp3"));
  ASSERT_TRUE(writeBytes(e + QStringLiteral("/list.m3u"), "a.mp3\n"));
  for (const char* name : {"/pipe.m3u", "/pipe.mp3"})
    ASSERT_EQ(::mkfifo(QFile::encodeName(e + QLatin1String(name)).constData(), 0644), 0);
  const QStringList database{QStringLiteral("--database"), QStringLiteral("Rock")};

  CliRun result = import(database + QStringList{QStringLiteral("--type"), QStringLiteral("m3u"), e});
  EXPECT_EQ(result.status, 1) << result.err.toStdString();
  // The scan looks for playlists only: list.m3u brings one song, pipe.m3u is the one skipped, and
  // pipe.mp3 does not count.
  EXPECT_EQ(result.filledLines(), (QStringList{QStringLiteral("imported 1"), QStringLiteral("skipped 1")}));
  EXPECT_TRUE(result.err.contains(QStringLiteral("not a regular file: ") + e + QStringLiteral("/pipe.m3u")))
      << result.err.toStdString();

  // Named directly, the two FIFOs are skipped just as in a scan. A skipped file makes the status 1
  // even though nothing was refused.
  result = import(database + QStringList{e + QStringLiteral("/pipe.m3u"), e + QStringLiteral("/pipe.mp3")});
  EXPECT_EQ(result.status, 1) << result.err.toStdString();
  EXPECT_EQ(result.filledLines(), (QStringList{QStringLiteral("imported 0"), QStringLiteral("skipped 2")}));
}

TEST_F(ImportCommand, ASignalStopsTheImportCleanlyKeepingEveryCommittedBatch) {
  constexpr int kFiles = 3000;
  const QString e = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  ASSERT_EQ(makeMp3Tree(e, kFiles).size(), kFiles);
  // Each signal gets a database of its own, so the second import also starts from nothing. The
  // expected status is 128 plus the signal number: 128 + 2 = 130 and 128 + 15 = 143.
  const struct {
    const char* database;
    int signal;
    int status;
  } cases[] = {{"Interrupted", SIGINT, 130}, {"Terminated", SIGTERM, 143}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.database);
    const QString file =
        folder.dataFolder() + QLatin1Char('/') + QLatin1String(c.database) + QStringLiteral(".db");
    QProcess* child =
        start(QStringLiteral("import"), {QStringLiteral("--database"), QLatin1String(c.database), e});
    ASSERT_TRUE(child->waitForStarted());
    const int seen = firstBatch(child, file);
    ASSERT_GT(seen, 0);
    // Sent only after songs were seen, so the command has committed work behind it and more ahead.
    ASSERT_EQ(::kill(pid_t(child->processId()), c.signal), 0);
    ASSERT_TRUE(child->waitForFinished(30000));
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), c.status);
    const QStringList lines =
        QString::fromUtf8(child->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Only the count is printed: songs not reached because of the signal are neither refused nor
    // skipped.
    ASSERT_EQ(lines.size(), 1);
    SongTable table(file);
    ASSERT_TRUE(table.open());
    const int kept = table.CountSongs();
    // Songs read but not yet committed when the signal came must not be in the printed count.
    EXPECT_EQ(lines.first(), QStringLiteral("imported %1").arg(kept));
    EXPECT_GE(kept, seen);
    EXPECT_LT(kept, kFiles) << "the import ended before the signal";
  }
}

TEST_F(ImportCommand, ADamagedDatabaseTakesNoSongs) {
  drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  const QString a = mp3(QLatin1Char('E'), QStringLiteral("a.mp3"));
  const QString file = folder.dataFolder() + QStringLiteral("/Worn.db");
  ASSERT_TRUE(makeWornDatabase(file));
  // Taken before the import, so that the comparison at the end shows whether even one byte of the
  // damaged file was changed.
  const QByteArray before = readAll(file);
  const CliRun result = import({QStringLiteral("--database"), QStringLiteral("Worn"), a});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.err.contains(QStringLiteral("damaged"))) << result.err.toStdString();
  // The command stops before the import itself, so there is no line "imported 0" either.
  EXPECT_TRUE(result.filledLines().isEmpty());
  EXPECT_EQ(readAll(file), before);
}

// Both processes find no database and may try to create it at the same moment. Whoever comes
// second must use the file of the first and not replace it, or the first one's song would be lost.
TEST_F(ImportCommand, TwoImportsCreatingOneDatabaseAtOnceKeepBothImports) {
  drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  const QString a = mp3(QLatin1Char('E'), QStringLiteral("a.mp3"));
  const QString b = mp3(QLatin1Char('E'), QStringLiteral("b.mp3"));
  const QString cli = QStringLiteral(SONARCH_CLI);
  // How the two processes meet depends on timing, so the race is repeated, each time with a new
  // database name.
  for (int round = 0; round < 6; ++round) {
    const QString database = QStringLiteral("Race%1").arg(round);
    QProcess first;
    QProcess second;
    const QStringList common{QStringLiteral("--data"),
                             folder.dataFolder(),
                             QStringLiteral("--settings"),
                             drives.settingsFile(),
                             QStringLiteral("import"),
                             QStringLiteral("--database"),
                             database};
    // The processes are local because the fixture holds just one. start does not wait for the
    // child to finish, so both run side by side.
    first.start(cli, common + QStringList{a});
    second.start(cli, common + QStringList{b});
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    QStringList paths = listed(database, 9);
    // Which import writes first is open, so the order of the rows is not part of the check.
    paths.sort();
    EXPECT_EQ(paths, (QStringList{QStringLiteral("E:\\\\a.mp3"), QStringLiteral("E:\\\\b.mp3")}));
  }
}

TEST_F(ImportCommand, ImportAndListResolveANameByTheSameRule) {
  drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  const QString a = mp3(QLatin1Char('E'), QStringLiteral("a.mp3"));
  // Two files whose names differ only in letter case; this needs a file system that tells them
  // apart.
  for (const char* name : {"Rock", "ROCK"})
    ASSERT_TRUE(SongTable::CreateSongTable(folder.dataFolder() + QLatin1Char('/') + QLatin1String(name) +
                                           QStringLiteral(".db")));
  // Exact spelling: that one database, for both commands.
  EXPECT_EQ(import({QStringLiteral("--database"), QStringLiteral("ROCK"), a}).status, 0);
  EXPECT_EQ(listed(QStringLiteral("ROCK"), 9).size(), 1);
  EXPECT_EQ(listed(QStringLiteral("Rock"), 9).size(), 0);
  // Another spelling that fits both: refused by both.
  const CliRun imported = import({QStringLiteral("--database"), QStringLiteral("rock"), a});
  // An ambiguous name is a failure with status 1, not wrong use: whether a name is ambiguous
  // depends on the files in the folder.
  EXPECT_EQ(imported.status, 1);
  EXPECT_TRUE(imported.err.contains(QStringLiteral("ambiguous"))) << imported.err.toStdString();
  const CliRun list = run(QStringLiteral("list"), {QStringLiteral("--database"), QStringLiteral("rock")});
  EXPECT_EQ(list.status, 1);
  EXPECT_TRUE(list.err.contains(QStringLiteral("ambiguous"))) << list.err.toStdString();
  // Still the one song of the exact spelling: the refused import wrote to neither database.
  EXPECT_EQ(listed(QStringLiteral("ROCK"), 9).size() + listed(QStringLiteral("Rock"), 9).size(), 1);
}

TEST_F(ImportCommand, OnAFullDiskThePrintedCountIsWhatWasStored) {
  constexpr int kFiles = 1500;
  // 256 << 10 is 262144 bytes, too little for the rows of all the files. Only the data folder lies
  // on this disk; the songs are on the usual drive folder.
  SmallDisk disk(256 << 10);
  if (!disk.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
  const QString e = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  ASSERT_EQ(makeMp3Tree(e, kFiles).size(), kFiles);
  QProcess process;
  // Started without the fixture's start, which would pass its own data folder and not the small
  // disk.
  process.start(QStringLiteral(SONARCH_CLI),
                {QStringLiteral("--data"), disk.path(), QStringLiteral("--settings"), drives.settingsFile(),
                 QStringLiteral("import"), QStringLiteral("--database"), QStringLiteral("Full"), e});
  ASSERT_TRUE(process.waitForFinished(300000));
  EXPECT_EQ(process.exitCode(), 1);
  const QStringList lines =
      QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
  ASSERT_TRUE(lines.at(0).startsWith(QLatin1String("imported ")));
  // "imported " has 9 characters and "refused " has 8, so mid begins at the number. The second one
  // ends at the colon, before the reason.
  const int imported = lines.at(0).mid(9).toInt();
  ASSERT_TRUE(lines.at(1).startsWith(QLatin1String("refused "))) << lines.at(1).toStdString();
  const int refused = lines.at(1).mid(8).section(QLatin1Char(':'), 0, 0).toInt();
  EXPECT_TRUE(lines.at(1).contains(QLatin1String("full"))) << lines.at(1).toStdString();
  // The import stops at the first refusal: the songs after it are not attempted.
  const QString err = QString::fromUtf8(process.readAllStandardError());
  EXPECT_TRUE(err.contains(QLatin1String("took no more songs"))) << err.toStdString();
  // Not an equality: songs that were never attempted are in neither number.
  EXPECT_LE(imported + refused, kFiles);
  EXPECT_LT(imported, kFiles);
  // 8 << 20 is 8 MiB. The disk must grow before the table is opened.
  ASSERT_TRUE(disk.resize(8 << 20));  // room for the -shm file that reading needs
  SongTable table(disk.path() + QStringLiteral("/Full.db"));
  ASSERT_TRUE(table.open()) << table.openError().toStdString();
  // A batch that failed to commit must not be in the printed number, even if its songs had been
  // inserted before the disk was full.
  EXPECT_EQ(table.CountSongs(), imported);
}

// On Unix a file that is deleted while open can still be written through the open handle, so the
// import would meet no error from its inserts. It has to notice by other means that the database
// is gone, and must not report songs that nobody can find.
TEST_F(ImportCommand, ADatabaseDeletedOrItsFolderRemovedDuringTheImportIsNotReportedImported) {
  constexpr int kFiles = 3000;
  const QString e = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  ASSERT_EQ(makeMp3Tree(e, kFiles).size(), kFiles);
  const struct {
    const char* name;
    std::function<void()> remove;
  } cases[] = {
      {"deleted by sonarch-cli delete",
       [this] {
         // Uses a process of its own, because start would destroy the import that is running.
         QProcess deleting;
         deleting.start(QStringLiteral(SONARCH_CLI),
                        {QStringLiteral("--data"), folder.dataFolder(), QStringLiteral("delete"),
                         QStringLiteral("--database"), QStringLiteral("Gone")});
         ASSERT_TRUE(deleting.waitForFinished(60000));
         EXPECT_EQ(deleting.exitCode(), 0) << deleting.readAllStandardError().toStdString();
       }},
      {"data folder removed", [this] { ASSERT_TRUE(QDir(folder.dataFolder()).removeRecursively()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The data folder must exist for each case; where it is still there, mkpath does nothing.
    QDir().mkpath(folder.dataFolder());
    QProcess* child =
        start(QStringLiteral("import"), {QStringLiteral("--database"), QStringLiteral("Gone"), e});
    ASSERT_TRUE(child->waitForStarted());
    // The removal must hit an import that has already committed songs, not one that has yet to
    // create its file.
    ASSERT_GT(firstBatch(child, folder.dataFolder() + QStringLiteral("/Gone.db")), 0);
    c.remove();
    ASSERT_TRUE(child->waitForFinished(120000));
    EXPECT_EQ(child->exitCode(), 1);
    const QString out = QString::fromUtf8(child->readAllStandardOutput());
    const QString err = QString::fromUtf8(child->readAllStandardError());
    // Even a true count of committed songs would mislead here, so the line is left out altogether.
    EXPECT_FALSE(out.contains(QLatin1String("imported"))) << out.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String("was deleted"))) << err.toStdString();
  }
}

}  // namespace
