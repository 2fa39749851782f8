/*
 * Checks the update and duplicates commands of the command line against drives that are folders
 * known through a settings file. SetUp writes songs to one drive and imports them, so a test
 * starts from a filled database. The tests then change the files or add a drive, run a command,
 * and compare its exit status and printed lines. The database outlives the single command, so
 * later calls in a test build on what earlier ones stored.
 */
#include <gtest/gtest.h>

#include "core/song_table.h"
#include "support/cli_run.h"
#include "support/drive_mappings.h"
#include "support/qstring_printer.h"
#include "support/song_files.h"
#include "support/temp_data_folder.h"

namespace {

// Four tenths of a second: a file of at least 1 kB, which a comparison by size takes.
QByteArray song() { return smallMp3().repeated(4); }

// The database "rock" made by an import of disk E (CD07); drive F is empty.
class DiskCommands : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so no test runs on a half-filled
  // database.
  void SetUp() override {
    disk = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
    drives.addEmpty(QLatin1Char('F'));
    for (const char* name : {"a.mp3", "b.mp3", "Rock/c.mp3"})
      ASSERT_TRUE(writeBytes(disk + QLatin1Char('/') + QLatin1String(name), song()));
    const CliRun imported =
        run({QStringLiteral("import"), QStringLiteral("--database"), QStringLiteral("rock"), disk});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
  }

  CliRun run(const QStringList& arguments) {
    return RunCli(QStringList{QStringLiteral("--data"), folder.dataFolder(), QStringLiteral("--settings"),
                              drives.settingsFile()} +
                      arguments,
                  120000);
  }

  // Callers pass only what follows the database name; an empty list therefore makes a call without
  // a disk.
  CliRun update(const QStringList& arguments) {
    return run(QStringList{QStringLiteral("update"), QStringLiteral("--database"), QStringLiteral("rock")} +
               arguments);
  }

  TempDataFolder folder;
  DriveMappings drives;
  QString disk;
};

TEST_F(DiskCommands, UpdateListsTheMissingFilesAndRemovesThemOnlyWithPrune) {
  // One file leaves and one arrives, so of the three imported songs a.mp3 and Rock/c.mp3 are left
  // to count as unchanged.
  ASSERT_TRUE(QFile::remove(disk + QStringLiteral("/b.mp3")));
  ASSERT_TRUE(writeBytes(disk + QStringLiteral("/Rock/new.mp3"), song()));

  CliRun result = update({disk});
  EXPECT_EQ(result.status, 0) << result.err.toStdString();
  EXPECT_EQ(result.lines(), (QStringList{QStringLiteral("missing E:\\\\b.mp3"),
                                         QStringLiteral("added 1, changed 0, unchanged 2, missing 1")}));
  // Without --prune the row of b.mp3 stayed, so it is reported once more before it goes. The three
  // unchanged songs are a, c and the new.mp3 that the first run stored.
  result = update({QStringLiteral("--prune"), QStringLiteral("E:\\")});
  EXPECT_EQ(result.status, 0) << result.err.toStdString();
  EXPECT_EQ(result.lines(),
            (QStringList{QStringLiteral("missing E:\\\\b.mp3"),
                         QStringLiteral("added 0, changed 0, unchanged 3, missing 1, removed 1")}));
  // Nothing is missing any more, which shows that the removal was stored and not just counted.
  result = update({QStringLiteral("--prune"), disk});
  EXPECT_EQ(result.lines(),
            QStringList{QStringLiteral("added 0, changed 0, unchanged 3, missing 0, removed 0")});

  // An empty drive changes nothing and says so; a wrong call is a usage error.
  result = update({QStringLiteral("F:\\")});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.lines().isEmpty());
  EXPECT_TRUE(result.err.contains(QStringLiteral("empty or cannot be read; nothing changed")))
      << result.err.toStdString();
  // Here the disk is left out, in the next call the database; both are status 2, while the
  // unreadable drive above gave 1.
  EXPECT_EQ(update({}).status, 2);
  EXPECT_EQ(run({QStringLiteral("update"), disk}).status, 2);
}

TEST_F(DiskCommands, DuplicatesPrintsABlockPerGroupAndSucceedsWithoutAny) {
  // Untagged files: the file name is the title, "?" the artist.
  CliRun result = run({QStringLiteral("duplicates"), QStringLiteral("--database"), QStringLiteral("rock")});
  // Finding no duplicates is a success with no output.
  EXPECT_EQ(result.status, 0) << result.err.toStdString();
  EXPECT_TRUE(result.lines().isEmpty());

  const QString other = drives.addDisk(QLatin1Char('G'), QStringLiteral("CD08"), QStringLiteral("0BADF00D"));
  for (const char* name : {"a.mp3", "b.mp3"})
    ASSERT_TRUE(writeBytes(other + QLatin1Char('/') + QLatin1String(name), song()));
  ASSERT_EQ(
      run({QStringLiteral("import"), QStringLiteral("--database"), QStringLiteral("rock"), other}).status, 0);
  // The size is cut to whole kB: 4500 bytes would print as 4 kB.
  const QString tail = QStringLiteral("\t00:00\t%1 kB").arg(song().size() / 1024);
  result = run({QStringLiteral("duplicates"), QStringLiteral("--database"), QStringLiteral("rock")});
  EXPECT_EQ(result.status, 0) << result.err.toStdString();
  // An empty line parts the two groups. Rock/c.mp3 has no copy on G, so it is absent.
  EXPECT_EQ(result.lines(), (QStringList{QStringLiteral("CD07\tE:\\\\a.mp3") + tail,
                                         QStringLiteral("CD08\tG:\\\\a.mp3") + tail, QString(),
                                         QStringLiteral("CD07\tE:\\\\b.mp3") + tail,
                                         QStringLiteral("CD08\tG:\\\\b.mp3") + tail}));

  // By size the five copies of one file are one group; below the folder Rock is one song.
  result = run({QStringLiteral("duplicates"), QStringLiteral("--database"), QStringLiteral("rock"),
                QStringLiteral("--by"), QStringLiteral("size")});
  EXPECT_EQ(result.status, 0);
  // Three copies on E and two on G make five lines; a single group has no separating line.
  EXPECT_EQ(result.lines().size(), 5);
  result = run({QStringLiteral("duplicates"), QStringLiteral("--database"), QStringLiteral("rock"),
                QStringLiteral("--by"), QStringLiteral("size"), QStringLiteral("--node"),
                QStringLiteral("D=Rock")});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.lines().isEmpty());
  EXPECT_EQ(run({QStringLiteral("duplicates"), QStringLiteral("--database"), QStringLiteral("rock"),
                 QStringLiteral("--by"), QStringLiteral("name")})
                .status,
            2);
}

}  // namespace
