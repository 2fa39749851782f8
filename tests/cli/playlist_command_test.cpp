/*
 * Runs the playlist command against a temporary song database and a folder that stands for disk E,
 * in both directions: writing a tree node's songs to an M3U file and reading such files back as
 * tab-separated lines. SetUp fills the database and the disk before each test, and run() puts the
 * data folder and the drive settings in front of the test's own arguments. The tests then compare
 * exit status, output and the bytes of the written file.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/song_table.h"
#include "support/cli_run.h"
#include "support/drive_mappings.h"
#include "support/qstring_printer.h"
#include "support/song_files.h"
#include "support/temp_data_folder.h"

namespace {

// A database "rock" of three songs on disk E (serial 1A2B3C4D), two of whose files exist.
class PlaylistCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    disk = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
    const QString path = folder.dataFolder() + QStringLiteral("/rock.db");
    ASSERT_TRUE(SongTable::CreateSongTable(path));
    SongTable table(path);
    ASSERT_TRUE(table.open());
    const struct {
      const char *artist, *title, *file;
      int seconds;
    } songs[] = {{"Queen", "One Vision", "Rock\\one.mp3", 310},
                 {"Abba", "SOS", "Pop\\sos.mp3", 200},
                 {"Queen", "Tab\there", "Rock\\gone.mp3", 180}};
    for (const auto& s : songs) {
      TSongInfo song;
      song.interpret = QString::fromUtf8(s.artist);
      song.skladba = QString::fromUtf8(s.title);
      song.sekundy = s.seconds;
      song.disklab = QStringLiteral("CD07");
      // The serial and label repeat what addDisk got, here as a number and there as hexadecimal
      // text, so the songs belong to the mapped disk.
      song.serial = 0x1A2B3C4D;
      song.subor = QStringLiteral("E:\\") + QString::fromUtf8(s.file);
      ASSERT_TRUE(table.InsertSong(song));
    }
    // Rock\gone.mp3 gets no file, so the node I=Queen holds two songs of which only one can be
    // written.
    ASSERT_TRUE(writeBytes(disk + QStringLiteral("/Rock/one.mp3"), "x"));
    ASSERT_TRUE(writeBytes(disk + QStringLiteral("/Pop/sos.mp3"), "x"));
  }

  CliRun run(const QStringList& arguments) {
    return RunCli(QStringList{QStringLiteral("--data"), folder.dataFolder(), QStringLiteral("--settings"),
                              drives.settingsFile(), QStringLiteral("playlist")} +
                  arguments);
  }

  TempDataFolder folder;
  DriveMappings drives;
  QString disk;
};

TEST_F(PlaylistCommand, WritesANodesSongsAndReadsThemBack) {
  const QString list = disk + QStringLiteral("/Rock/queen.m3u");
  const CliRun written = run({QStringLiteral("--database"), QStringLiteral("rock"), QStringLiteral("--node"),
                              QStringLiteral("I=Queen"), list});
  EXPECT_EQ(written.status, 0) << written.err.toStdString();
  EXPECT_TRUE(written.err.contains(QStringLiteral("1 songs left out")));  // gone.mp3
  QFile file(list);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The playlist lies in Rock beside the song, so the entry is the bare file name. Lines end in CR
  // LF.
  EXPECT_EQ(file.readAll(), QByteArray("#EXTM3U\r\n#EXTINF:310,Queen - One Vision\r\none.mp3\r\n"));

  const CliRun read = run({QStringLiteral("--read"), list});
  EXPECT_EQ(read.status, 0) << read.err.toStdString();
  // No database is named here, so length and title come from the #EXTINF line. Backslashes are
  // printed doubled.
  EXPECT_EQ(read.out, QStringLiteral("310\tQueen - One Vision\tE:\\\\Rock\\\\one.mp3\n"));
}

TEST_F(PlaylistCommand, ReadingTakesLengthsFromTheDatabaseAlsoForFilesWithoutHeader) {
  const QString list = disk + QStringLiteral("/paths.m3u");
  ASSERT_TRUE(writeBytes(list, "#EXTM3U\nPop/sos.mp3\n"));
  const QString plain = disk + QStringLiteral("/plain.m3u");
  ASSERT_TRUE(writeBytes(plain, "Pop/sos.mp3\n"));
  const CliRun read =
      run({QStringLiteral("--read"), QStringLiteral("--database"), QStringLiteral("rock"), list, plain});
  EXPECT_EQ(read.status, 0) << read.err.toStdString();
  // The length 200 comes from the database, but the title is the file name "sos" and not the
  // stored "SOS".
  EXPECT_EQ(read.out, QStringLiteral("200\tsos\tE:\\\\Pop\\\\sos.mp3\n200\tsos\tE:\\\\Pop\\\\sos.mp3\n"));
}

TEST_F(PlaylistCommand, WrongUseExitsWithTwo) {
  EXPECT_EQ(run({QStringLiteral("out.m3u")}).status, 2);
  EXPECT_EQ(run({QStringLiteral("--read")}).status, 2);
  // --node belongs to writing and is refused together with --read.
  EXPECT_EQ(run({QStringLiteral("--read"), QStringLiteral("--node"), QStringLiteral("I=x"),
                 QStringLiteral("a.m3u")})
                .status,
            2);
  EXPECT_EQ(run({QStringLiteral("--database"), QStringLiteral("rock"), QStringLiteral("--node"),
                 QStringLiteral("X=y"), QStringLiteral("out.m3u")})
                .status,
            2);
}

}  // namespace
