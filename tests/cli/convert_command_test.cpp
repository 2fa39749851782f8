/*
 * Runs the convert command line on old song tables written by helper functions, and checks exit
 * status, printed text and the databases that result. In these cases status 0 means all was done,
 * 1 that a row, the table or an existing database stood in the way, and 2 that the command was
 * wrongly given. The old tables lie in a folder of their own, so the tests can also prove that a
 * refused call left no database in the data folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlQuery>

#include "core/song_table.h"
#include "support/cli_run.h"
#include "support/paradox_tables.h"
#include "support/qstring_printer.h"
#include "support/temp_data_folder.h"

namespace {

CliRun runConvert(const TempDataFolder& folder, const QStringList& arguments) {
  return RunCli(QStringList{QStringLiteral("--data"), folder.dataFolder(), QStringLiteral("convert")} +
                arguments);
}

class ConvertCommand : public ::testing::Test {
 protected:
  void SetUp() override { QDir().mkpath(folder.path(QStringLiteral("old"))); }
  QString old(const QString& name = QStringLiteral("rock.db")) const { return folder.path("old/" + name); }

  // Opens the file afresh after the command has ended, so it counts what was really stored. ASSERT
  // cannot be used in a function that returns a value, hence EXPECT.
  int count(const QString& database) {
    SongTable table(folder.dataFolder() + QLatin1Char('/') + database + QStringLiteral(".db"));
    EXPECT_TRUE(table.open());
    return table.CountSongs();
  }

  TempDataFolder folder;
};

TEST_F(ConvertCommand, FirstVersionTableWithAnOddDiskEndsWithTheCountsAndStatusOne) {
  QList<OldSong> songs = numberedSongs(30);
  // Index 4 is row 5 in the messages, which count from 1. The odd disk costs only its own song: 29
  // of 30 are converted, but the status is 1.
  songs[4].disk = QStringLiteral("CD-07");
  writeVersion1Table(old(), songs);
  folder.writeFile(QStringLiteral("old/rock.dat"), "[MP3 Disky]\n1A2B3C4D=Rock 1\n");

  const CliRun run = runConvert(folder, {"--database", "Rock", "--v1", old()});
  EXPECT_EQ(run.status, 1) << run.err.toStdString();
  EXPECT_EQ(run.out,
            QStringLiteral("converted 29\nskipped 1: the disk is not a hexadecimal number (first: CD-07)\n"));
  EXPECT_TRUE(run.err.contains(QStringLiteral("row 5 skipped"))) << run.err.toStdString();
  EXPECT_EQ(count(QStringLiteral("Rock")), 29);

  // The database exists now: a second conversion into it is refused.
  const CliRun again = runConvert(folder, {"--database", "rock", "--v1", old()});
  // Asked for as rock while the database is Rock: the refusal ignores letter case, and the 29
  // songs stay as they are.
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(count(QStringLiteral("Rock")), 29);
}

TEST_F(ConvertCommand, SecondVersionTableConvertsWithStatusZero) {
  writeVersion2Table(old(), numberedSongs(3), Version2Shape::WithoutTrack);
  const CliRun run = runConvert(folder, {"--v2", "--database", "Pop", old()});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QStringLiteral("converted 3\n"));
  EXPECT_EQ(count(QStringLiteral("Pop")), 3);

  // The wrong form is refused before any database is made.
  const CliRun wrong = runConvert(folder, {"--v1", "--database", "Other", old()});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_TRUE(wrong.err.contains(QStringLiteral("disk"))) << wrong.err.toStdString();
  EXPECT_FALSE(QFile::exists(folder.dataFolder() + QStringLiteral("/Other.db")));
}

TEST_F(ConvertCommand, ShowPrintsColumnsCodePageAndRowsWithoutConverting) {
  writeVersion2Table(old(), numberedSongs(4), Version2Shape::Narrow, 1252);
  const CliRun run = runConvert(folder, {"--show", old()});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  // Split into lines so that contains asks for a whole line and not a part of one.
  const QStringList lines = run.out.split(QLatin1Char('\n'));
  EXPECT_TRUE(lines.contains(QStringLiteral("form: previous version (--v2), older form: texts 50 wide")))
      << run.out.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("code page: 1252 (read as CP1252, judged by the texts)")));
  EXPECT_TRUE(lines.contains(QStringLiteral("rows: 4")));
  EXPECT_TRUE(lines.contains(QStringLiteral("  interpret\ttext\t50")));
  EXPECT_TRUE(lines.contains(QStringLiteral("  subor\tmemo\t15")));
  EXPECT_TRUE(QDir(folder.dataFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(ConvertCommand, AWesternHeaderOverCentralEuropeanTextsIsReadAsTheTextsSayOrAsChosen) {
  QList<OldSong> songs = numberedSongs(2);
  songs[0].interpret = QStringLiteral("Mária Čapáková");
  songs[0].skladba = QStringLiteral("Čierna skrinka");
  writeVersion1Table(old(), songs);  // written in Windows-1250 ...
  QFile file(old());
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.seek(0x6A));
  // The number is stored low byte first: E4 04 is 0x04E4, which is 1252.
  file.write(QByteArray("\xE4\x04", 2));  // ... under a header that names Windows-1252
  // Closed before the command runs, so that the patched bytes are written out when it reads the
  // table.
  file.close();

  CliRun run = runConvert(folder, {"--show", old()});
  EXPECT_TRUE(run.out.split(QLatin1Char('\n'))
                  .contains(QStringLiteral("code page: 1252 (read as CP1250, judged by the texts)")))
      << run.out.toStdString();
  run = runConvert(folder, {"--database", "Judged", "--v1", old()});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  run = runConvert(folder, {"--database", "Chosen", "--v1", "--codepage", "1252", old()});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  // Č is byte C8 in Windows-1250, and C8 read as Windows-1252 is È. The letter á is E1 in both and
  // survives the wrong choice. So --codepage is obeyed even where the texts speak against it.
  const QList<std::pair<QString, QString>> expected{{"Judged", "Mária Čapáková"},
                                                    {"Chosen", "Mária Èapáková"}};
  for (const auto& [database, artist] : expected) {
    SongTable table(folder.dataFolder() + QLatin1Char('/') + database + QStringLiteral(".db"));
    ASSERT_TRUE(table.open());
    QSqlQuery query(table.database());
    ASSERT_TRUE(query.exec(QStringLiteral("select interpret from songs order by track")) && query.next());
    EXPECT_EQ(query.value(0).toString(), artist);
  }
  // An unknown code page counts as wrong use, status 2, and not as a fault of the table.
  EXPECT_EQ(runConvert(folder, {"--show", "--codepage", "no-such-page", old()}).status, 2);
}

TEST_F(ConvertCommand, ADamagedTableIsRefusedWithStatusOne) {
  writeVersion1Table(old(), numberedSongs(5));
  QFile file(old());
  // With only 500 bytes left the message speaks of the header. Showing and converting both refuse
  // the file, and the conversion leaves no database behind.
  ASSERT_TRUE(file.resize(500));
  for (const QStringList& call :
       {QStringList{"--show", old()}, QStringList{"--database", "Cut", "--v1", old()}}) {
    const CliRun run = runConvert(folder, call);
    EXPECT_EQ(run.status, 1) << call.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("header"))) << run.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(folder.dataFolder() + QStringLiteral("/Cut.db")));
}

TEST_F(ConvertCommand, WrongUseExitsTwo) {
  writeVersion1Table(old(), numberedSongs(1));
  // Wrong use is told apart from bad data: a table file that does not exist gives 2, a damaged one
  // 1. A database name cannot hold a slash, and --show does not go together with a form.
  const QList<QStringList> calls{
      {"--database", "A", old()},                  // no form
      {"--database", "A", "--v1", "--v2", old()},  // both forms
      {"--v1", old()},                             // no database
      {"--database", "A", "--v1"},                 // no table
      {"--database", "A", "--v1", old("missing.db")},
      {"--show", "--v1", old()},
      {"--database", "a/b", "--v1", old()},
  };
  for (const QStringList& call : calls) {
    const CliRun run = runConvert(folder, call);
    EXPECT_EQ(run.status, 2) << call.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("usage:"))) << call.join(' ').toStdString();
  }
  EXPECT_TRUE(QDir(folder.dataFolder()).entryList(QDir::Files).isEmpty());
}

}  // namespace
