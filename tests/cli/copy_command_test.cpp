/*
 * Runs the copy command line on a small song database whose disk E is a folder made for the test,
 * then checks exit status, the line of counts and the files that arrive. The setup puts two songs
 * on a disk that is present and one on a disk that is not, so a single run can meet both. Later
 * runs within a test build on the files that earlier ones left in the target.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "core/song_table.h"
#include "support/cli_run.h"
#include "support/drive_mappings.h"
#include "support/qstring_printer.h"
#include "support/temp_data_folder.h"

namespace {

class CopyCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The serial is given in hexadecimal: 0000000B is 11, the serial of the two CD07 songs below.
    // No disk is added for serial 99, which makes the third song the missing one.
    const QString e = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("0000000B"));
    ASSERT_TRUE(QDir().mkpath(e + QStringLiteral("/music/rock")));
    for (const char* name : {"/music/rock/a.mp3", "/music/b.mp3"}) {
      QFile file(e + QLatin1String(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(name);
    }
    const QString path = folder.dataFolder() + QStringLiteral("/Rock.db");
    ASSERT_TRUE(SongTable::CreateSongTable(path));
    SongTable table(path);
    ASSERT_TRUE(table.open());
    const struct {
      const char *title, *disk, *file;
      int serial, track;
    } songs[] = {
        {"One", "CD07", "E:\\music\\rock\\a.mp3", 11, 1},
        {"Two", "CD07", "E:\\music\\b.mp3", 11, 2},
        {"Gone", "CD09", "F:\\c.mp3", 99, 1},
    };
    for (const auto& s : songs) {
      TSongInfo song;
      song.interpret = QStringLiteral("Queen");
      song.skladba = QString::fromUtf8(s.title);
      song.disklab = QString::fromUtf8(s.disk);
      song.serial = s.serial;
      song.track = s.track;
      song.subor = QString::fromUtf8(s.file);
      ASSERT_TRUE(table.InsertSong(song));
    }
  }

  // The database is asked for as rock although its file is Rock.db, so these tests also need the
  // name to be found in another letter case.
  CliRun copy(const QStringList& arguments) {
    return RunCli(QStringList{QStringLiteral("--data"), folder.dataFolder(), QStringLiteral("--settings"),
                              drives.settingsFile(), QStringLiteral("copy"), QStringLiteral("--database"),
                              QStringLiteral("rock")} +
                  arguments);
  }

  QStringList copied() const {
    QStringList files;
    // Hidden files are listed too, so a leftover of that kind would show. The iterator promises no
    // order, hence the sort.
    QDirIterator it(target(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(target()).relativeFilePath(it.next());
    files.sort();
    return files;
  }
  QString target() const { return folder.path(QStringLiteral("target")); }

  TempDataFolder folder;
  DriveMappings drives;
};

TEST_F(CopyCommand, CopiesThePresentDiskAndReportsTheMissingOne) {
  ASSERT_TRUE(QDir().mkpath(target()));
  // In the pattern %4 is the track, %1 the artist and %2 the title: track 2, Two by Queen, becomes
  // 2 - Queen - Two.mp3. With --keep-folders it lands under music, as on the disk.
  CliRun run = copy({"--pattern", "%4 - %1 - %2.mp3", "--keep-folders", target()});
  EXPECT_EQ(run.status, 1) << run.err.toStdString();
  EXPECT_EQ(run.out, QStringLiteral("copied 2, existing 0, name clashes 0, missing 1, failed 0\n"));
  EXPECT_TRUE(run.err.contains(QStringLiteral("CD09"))) << run.err.toStdString();
  EXPECT_EQ(copied(), QStringList({"music/2 - Queen - Two.mp3", "music/rock/1 - Queen - One.mp3"}));

  // Again, only the present disk's songs and with their own names: nothing is replaced.
  run = copy({"--keep-names", "--keep-folders", "--node", "L=CD07", target()});
  // The node leaves out CD09, so nothing is missing and the status is 0. The names a.mp3 and b.mp3
  // differ from those the pattern gave, so both songs are copied.
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QStringLiteral("copied 2, existing 0, name clashes 0, missing 0, failed 0\n"));
  run = copy({"--keep-names", "--keep-folders", "--node", "L=CD07", target()});
  EXPECT_EQ(run.out, QStringLiteral("copied 0, existing 2, name clashes 0, missing 0, failed 0\n"));
  EXPECT_EQ(copied().size(), 4);

  // Two songs that the pattern gives one name: one is copied, the other is a clash.
  ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("by-artist"))));
  run = copy({"--pattern", "%1.mp3", "--node", "L=CD07", folder.path(QStringLiteral("by-artist"))});
  EXPECT_EQ(run.status, 1);
  // Both songs are by Queen, so both become Queen.mp3, and without --keep-folders they meet in one
  // folder.
  EXPECT_EQ(run.out, QStringLiteral("copied 1, existing 0, name clashes 1, missing 0, failed 0\n"));
  EXPECT_TRUE(run.err.contains(QStringLiteral("Queen.mp3"))) << run.err.toStdString();
}

TEST_F(CopyCommand, WrongUseIsRefused) {
  // The target is made first, so that a case fails for its own fault and not for a missing folder.
  ASSERT_TRUE(QDir().mkpath(target()));
  const struct {
    QStringList arguments;
    const char* says;
  } cases[] = {
      {{"--pattern", "%2.mp3", "--keep-names", target()}, "either --keep-names or --pattern"},
      {{target()}, "either --keep-names or --pattern"},
      {{"--pattern", "%1/%2.mp3", target()}, "cannot hold /"},
      {{"--keep-names", target() + QStringLiteral("/none")}, "no such folder"},
      {{"--keep-names"}, "one target folder"},
  };
  for (const auto& c : cases) {
    const CliRun run = copy(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
  }
  EXPECT_TRUE(copied().isEmpty());
}

}  // namespace
