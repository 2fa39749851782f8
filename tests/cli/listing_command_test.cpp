/*
 * Runs the listing command on a database of three songs, rebuilt for each test, and checks the
 * text or HTML it writes to a file or to standard output. The listings are compared with line ends
 * and padding removed, so the tests depend on order, grouping and numbering but not on column
 * widths. Two tests set up more: one interrupts a long listing by a signal, the other holds a
 * write lock from a second connection while the listing runs.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <csignal>

#include "core/song_table.h"
#include "support/cli_run.h"
#include "support/qstring_printer.h"
#include "support/temp_data_folder.h"

namespace {

class ListingCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString path = folder.dataFolder() + QStringLiteral("/Rock.db");
    ASSERT_TRUE(SongTable::CreateSongTable(path));
    SongTable table(path);
    ASSERT_TRUE(table.open());
    // The songs go in out of alphabetical order, so a sorted listing shows that the command sorted
    // them. Queen has two albums, which separates grouping by artist from grouping by artist and
    // album.
    const struct {
      const char *artist, *title, *album;
      int size, seconds;
    } songs[] = {
        {"Queen", "One Vision", "Best", 5000, 310},
        {"Abba", "SOS", "Gold", 2000, 200},
        {"Queen", "Bicycle", "Jazz", 3000, 180},
    };
    for (const auto& s : songs) {
      TSongInfo song;
      song.interpret = QString::fromUtf8(s.artist);
      song.skladba = QString::fromUtf8(s.title);
      song.album = QString::fromUtf8(s.album);
      song.velkost = s.size;
      song.sekundy = s.seconds;
      song.disklab = QStringLiteral("CD07");
      song.serial = 7;
      song.subor = QStringLiteral("E:\\a.mp3");
      ASSERT_TRUE(table.InsertSong(song));
    }
  }

  // The folder and the settings file come before the command's name, its own options after it. A
  // test may pass --database again: the later one counts, as the case with pop relies on.
  CliRun run(const QStringList& arguments, const QString& settings = QString()) {
    QStringList all{QStringLiteral("--data"), folder.dataFolder()};
    if (!settings.isEmpty()) all << QStringLiteral("--settings") << settings;
    all << QStringLiteral("listing") << QStringLiteral("--database") << QStringLiteral("rock") << arguments;
    return RunCli(all);
  }

  // The lines that hold something, their blanks collapsed.
  static QStringList filledLines(const QByteArray& text) {
    QStringList lines;
    // The listing ends its lines with CR LF. simplified() also trims the padding that lines up the
    // columns.
    for (const QString& line : QString::fromUtf8(text).split(QStringLiteral("\r\n")))
      if (!line.simplified().isEmpty()) lines << line.simplified();
    return lines;
  }

  // A file that cannot be opened reads as empty, so the comparison in the test fails instead.
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  TempDataFolder folder;
};

TEST_F(ListingCommand, EachReadyMadeArrangementShapesTheListing) {
  // The index is the arrangement's number. Numbering starts again under each header: with the
  // artist as header (2) Queen's songs are 1 and 2, with artist and album (4) each of them is 1
  // under a header of its own.
  const QStringList expected[] = {
      {"1. Abba - SOS - Gold", "2. Queen - Bicycle - Jazz", "3. Queen - One Vision - Best"},
      {"1. Abba - SOS", "2. Queen - Bicycle", "3. Queen - One Vision"},
      {"Abba", "1. SOS - Gold", "Queen", "1. One Vision - Best", "2. Bicycle - Jazz"},
      {"Abba", "1. SOS", "Queen", "1. One Vision", "2. Bicycle"},
      {"Abba - Gold", "1. SOS", "Queen - Best", "1. One Vision", "Queen - Jazz", "1. Bicycle"},
      {"Best", "1. Queen - One Vision", "Gold", "1. Abba - SOS", "Jazz", "1. Queen - Bicycle"},
      {"Best", "1. One Vision", "Gold", "1. SOS", "Jazz", "1. Bicycle"},
  };
  for (int arrangement = 0; arrangement < 7; ++arrangement) {
    const CliRun listing =
        run({"--format", "txt", "--arrangement", QString::number(arrangement), "--options", "number", "-"});
    EXPECT_EQ(listing.status, 0) << arrangement << listing.err.toStdString();
    EXPECT_EQ(filledLines(listing.output), expected[arrangement]) << arrangement;
  }
  // The five boxes by hand: a two-word header over the titles, as arrangement 4.
  const CliRun custom =
      run({"--format", "txt", "--order", "artist,album,none,none,title", "--options", "number", "-"});
  EXPECT_EQ(filledLines(custom.output), expected[4]);
}

TEST_F(ListingCommand, FormatDecidesWhateverTheNameAndStoredOptionsApplyWithoutOptions) {
  // No options are given on the first run, so these stored ones apply: no numbers, no lengths, but
  // the total size, 5000 + 3000 = 8000 for Queen's two songs.
  const QString settings = folder.writeFile(QStringLiteral("sonarch.ini"),
                                            "[ListSettings]\nSongNumber=0\nSongLenght=0\nTotalSize=1\n");
  // The name ends in .html although the format is txt; the content must follow the format.
  const QString named = folder.path(QStringLiteral("list.html"));
  const CliRun text = run({"--format", "txt", "--arrangement", "1", "--node", "I=Queen", named}, settings);
  EXPECT_EQ(text.status, 0) << text.err.toStdString();
  EXPECT_EQ(filledLines(read(named)),
            QStringList({"Queen - Bicycle", "Queen - One Vision", "celková kapacita : 8000 kB"}));

  // An empty --options still counts as given and switches the extras off. The title search "s"
  // keeps SOS, which begins with it in the other case, and leaves out Bicycle.
  const CliRun html = run({"--format", "html", "--arrangement", "3", "--options", "", "--title", "s", "-"});
  EXPECT_EQ(html.status, 0) << html.err.toStdString();
  EXPECT_TRUE(html.output.startsWith("<html> <head> <meta charset=\"utf-8\">"));
  EXPECT_TRUE(html.output.contains("<td NOWRAP>SOS</td></tr>"));
  EXPECT_FALSE(html.output.contains("Bicycle"));
  EXPECT_TRUE(html.output.endsWith("<br></body> </html>\r\n"));
}

TEST_F(ListingCommand, WrongUseAndFailuresAreRefused) {
  // Arguments that make no sense end with 2, a database that does not exist with 1. The message
  // must name what was wrong, and standard output must stay empty, so that a refused call leaves
  // no partial listing in a pipe.
  const struct {
    QStringList arguments;
    int status;
    const char* says;
  } cases[] = {
      {{"--format", "txt", "--order", "artist,none,album,title,none", "-"}, 2, "cannot be combined"},
      {{"--format", "txt", "--order", "artist,artist,none,none,none", "-"}, 2, "cannot be combined"},
      {{"--format", "txt", "--order", "artist,song", "-"}, 2, "--order takes"},
      {{"--format", "txt", "--arrangement", "7", "-"}, 2, "--arrangement takes 0 to 6"},
      {{"--format", "txt", "--arrangement", "1", "--order", "artist,none,none,none,none", "-"}, 2, "either"},
      {{"--format", "txt", "--arrangement", "1", "--options", "abc,trk", "-"}, 2, "abc and trk"},
      {{"--format", "txt", "--arrangement", "1", "--options", "numbers", "-"}, 2, "unknown option numbers"},
      {{"--format", "pdf", "--arrangement", "1", "-"}, 2, "txt or html"},
      {{"--format", "txt", "--arrangement", "1"}, 2, "one output file"},
      {{"--format", "txt", "--arrangement", "1", "--node", "X=1", "-"}, 2, "KIND=TEXT"},
      {{"--format", "txt", "--arrangement", "1", "--database", "pop", "-"}, 1, "no database named pop"},
  };
  for (const auto& c : cases) {
    const CliRun listing = run(c.arguments);
    EXPECT_EQ(listing.status, c.status) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(listing.err.contains(QLatin1String(c.says))) << listing.err.toStdString();
    EXPECT_TRUE(listing.output.isEmpty());
  }

  // A folder that is a plain file cannot take the listing; the reason is given.
  const QString plain = folder.writeFile(QStringLiteral("plain"), "x");
  // A path below a plain file fails for every user, root included, whereas a folder without write
  // permission would not stop root.
  const CliRun unwritable =
      run({"--format", "txt", "--arrangement", "1", plain + QStringLiteral("/list.txt")});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_TRUE(unwritable.err.startsWith(QStringLiteral("sonarch-cli listing: cannot write ")))
      << unwritable.err.toStdString();
}

TEST_F(ListingCommand, ASignalStopsTheListingWithItsTotalsWritten) {
  // Each song's line takes more than 20 bytes, so the whole listing is over 400 kB, more than a
  // pipe usually holds. The program therefore cannot finish before the signal comes.
  constexpr int kSongs = 20000;
  {
    SongTable table(folder.dataFolder() + QStringLiteral("/Rock.db"));
    ASSERT_TRUE(table.open());
    // One transaction for all the rows: without it SQLite would commit each of the 20000 inserts
    // by itself, which is far slower. The block ends before the program is started.
    ScopedTransaction transaction(table);
    for (int i = 0; i < kSongs; ++i) {
      TSongInfo song;
      // The number is padded to five digits, 7 giving "Band 00007", so that order by name is also
      // order by number.
      song.interpret = QStringLiteral("Band %1").arg(i, 5, 10, QLatin1Char('0'));
      song.skladba = QStringLiteral("Song %1").arg(i);
      song.disklab = QStringLiteral("CD08");
      song.serial = 8;
      song.subor = QStringLiteral("E:\\b.mp3");
      ASSERT_TRUE(table.InsertSong(song));
    }
    ASSERT_TRUE(transaction.commit());
  }
  // Nothing reads the listing until the signal is sent: it waits, writing into a full pipe.
  QProcess process;
  process.start(QStringLiteral(SONARCH_CLI),
                {QStringLiteral("--data"), folder.dataFolder(), QStringLiteral("listing"),
                 QStringLiteral("--database"), QStringLiteral("rock"), QStringLiteral("--format"),
                 QStringLiteral("txt"), QStringLiteral("--arrangement"), QStringLiteral("1"),
                 QStringLiteral("--options"), QStringLiteral("number,count"), QStringLiteral("-")});
  // The first output shows that the listing is under way; a signal sent right after the start
  // could arrive before the program is ready to handle it.
  ASSERT_TRUE(process.waitForReadyRead(60000));
  ASSERT_EQ(::kill(pid_t(process.processId()), SIGINT), 0);
  ASSERT_TRUE(process.waitForFinished(60000));
  // A normal exit means that the program caught the signal and ended by itself; one killed by it
  // would count as crashed. The code is 128 plus 2, the number of SIGINT.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 130);
  EXPECT_TRUE(process.readAllStandardError().contains("interrupted"));

  const QStringList lines = filledLines(process.readAllStandardOutput());
  ASSERT_GT(lines.size(), 1);
  // The last line is the total, the others are songs. With 501 lines there are 500 songs: the line
  // at index 499 must begin with "500. " and the total must say 500, so the total counts what was
  // written and not what was asked for.
  const qsizetype songs = lines.size() - 1;
  EXPECT_LT(songs, kSongs) << "the listing ended before the signal";
  EXPECT_EQ(lines.last(), QStringLiteral("celkový počet skladieb : %1").arg(songs));
  EXPECT_TRUE(lines.at(songs - 1).startsWith(QStringLiteral("%1. ").arg(songs)));
}

}  // namespace

TEST_F(ListingCommand, AnotherProgramsWriteLockKeepsTheAlphabeticalOrder) {
  const QString path = folder.dataFolder() + QStringLiteral("/Rock.db");
  {
    // Another tool's rows, without sort keys, and an uncommitted change of its own while
    // the listing runs.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    // Both connections use the same file. This one commits its two rows at once, so the listing
    // sees them, before it opens a transaction.
    other.setDatabaseName(path);
    ASSERT_TRUE(other.open());
    QSqlQuery query(other);
    ASSERT_TRUE(
        query.exec(QStringLiteral("insert into songs(serial, disklab, skladba, interpret, album, subor)"
                                  " values(7, 'CD07', 'Čaj', 'Čechomor', 'Dych', 'E:\\b.mp3')")));
    ASSERT_TRUE(
        query.exec(QStringLiteral("insert into songs(serial, disklab, skladba, interpret, album, subor)"
                                  " values(7, 'CD07', 'Hora', 'Chinaski', 'Les', 'E:\\c.mp3')")));
    // "begin immediate" takes SQLite's write lock at once, so the listing can read the database
    // but cannot write to it, not even to fill in the missing sort keys.
    ASSERT_TRUE(query.exec(QStringLiteral("begin immediate")));
    ASSERT_TRUE(query.exec(QStringLiteral("update songs set disklab = 'CD08'")));
    const CliRun listing = run({"--format", "txt", "--arrangement", "1", "--options", "number", "-"});
    EXPECT_EQ(listing.status, 0) << listing.err.toStdString();
    // The order is that of the Slovak alphabet, where Č follows C and Ch follows H: Čechomor,
    // Chinaski, Queen. Compared byte by byte, Chinaski would come second and Čechomor last.
    EXPECT_EQ(filledLines(listing.output),
              QStringList({"1. Abba - SOS", "2. Čechomor - Čaj", "3. Chinaski - Hora", "4. Queen - Bicycle",
                           "5. Queen - One Vision"}));
    ASSERT_TRUE(query.exec(QStringLiteral("rollback")));
  }
  // Qt wants a connection removed only when no QSqlDatabase or QSqlQuery object uses it any more,
  // hence the block around both.
  QSqlDatabase::removeDatabase(QStringLiteral("other"));
}
