/*
 * Fills a temporary database with four songs, runs the list command on it and compares the
 * tab-separated lines it prints. Tests then narrow the list by tree nodes and by searches, and
 * tell the exit statuses apart: 1 when the data cannot be read, 2 when the arguments are wrong.
 * The last test uses a damaged database of its own instead of the four songs.
 */
#include <gtest/gtest.h>

#include "core/song_table.h"
#include "support/cli_run.h"
#include "support/temp_data_folder.h"
#include "support/worn_database.h"

namespace {

CliRun runList(const TempDataFolder& folder, const QStringList& arguments) {
  return RunCli(QStringList{QStringLiteral("--data"), folder.dataFolder(), QStringLiteral("list")} +
                arguments);
}

// The title (fifth field) of each printed line.
QStringList titles(const CliRun& run) {
  QStringList found;
  // section() counts from 0, so 4 is the fifth field. A tab inside a title is printed as a
  // backslash and a t, so it cannot shift the fields.
  for (const QString& line : run.filledLines()) found << line.section(QLatin1Char('\t'), 4, 4);
  return found;
}

class ListCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString path = folder.dataFolder() + QStringLiteral("/Rock.db");
    ASSERT_TRUE(SongTable::CreateSongTable(path));
    SongTable table(path);
    ASSERT_TRUE(table.open());
    // The rows differ just where the cases need it: two disks, an artist with and without "The", a
    // folder 100% beside 100x, a tab in a title and letters outside ASCII.
    const struct {
      const char *artist, *title, *album, *disk;
      qint32 serial;
      const char* path;
    } songs[] = {
        {"Queen", "One Vision", "Best", "CD07", 111, "E:\\Rock\\Old\\01.mp3"},
        {"Beatles", "Help", "Help!", "CD07", 111, "E:\\Rock\\New\\02.mp3"},
        {"The Beatles", "Tab\there", "Live", "CD08", 222, "F:\\100%\\03.mp3"},
        {"Čierna Ľalia", "Pieseň", "Best", "CD08", 222, "F:\\100x\\04.mp3"},
    };
    for (const auto& s : songs) {
      TSongInfo song;
      song.interpret = QString::fromUtf8(s.artist);
      song.skladba = QString::fromUtf8(s.title);
      song.album = QString::fromUtf8(s.album);
      song.disklab = QString::fromUtf8(s.disk);
      song.serial = s.serial;
      song.subor = QString::fromUtf8(s.path);
      song.sekundy = 200;
      song.velkost = 4000;
      song.track = 3;
      ASSERT_TRUE(table.InsertSong(song));
    }
  }
  TempDataFolder folder;
};

}  // namespace

TEST_F(ListCommand, PrintsEverySongOfTheDatabaseEscaped) {
  // The file is Rock.db: the name is given without its suffix and matches in any case.
  const CliRun run = runList(folder, {QStringLiteral("--database"), QStringLiteral("rock")});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  ASSERT_EQ(run.filledLines().size(), 4);
  EXPECT_EQ(
      run.filledLines().at(0),
      QStringLiteral("1\t111\tCD07\tQueen\tOne Vision\tBest\t200\t4000\t3\tE:\\\\Rock\\\\Old\\\\01.mp3"));
  EXPECT_EQ(titles(run).at(2), QStringLiteral("Tab\\there"));
}

TEST_F(ListCommand, NodesAndSearchSelectLikeTheTree) {
  // Repeated nodes go down one path, so L=CD07, D=Rock, D=Old leaves one song. In a node the
  // percent sign is an ordinary character: D=100% must not take in 100x. In a search it stands for
  // any text: "beat" finds only names that begin with it, "%beat" finds The Beatles too.
  const struct {
    QStringList arguments;
    QStringList expected;
  } cases[] = {
      {{"--node", "L=CD07"}, {"One Vision", "Help"}},
      {{"--node", "L=CD07", "--node", "D=Rock", "--node", "D=Old"}, {"One Vision"}},
      {{"--node", "L=CD08", "--node", "D=100%"}, {"Tab\\there"}},
      {{"--node", "I=Queen"}, {"One Vision"}},
      {{"--node", "A=Best", "--node", "I=Čierna Ľalia"}, {"Pieseň"}},
      {{"--artist", "beat"}, {"Help"}},
      {{"--artist", "%beat"}, {"Help", "Tab\\there"}},
      {{"--artist", "čierna ľ", "--album", "BEST"}, {"Pieseň"}},
      {{"--title", "%e", "--node", "L=CD08"}, {"Tab\\there", "Pieseň"}},
  };
  for (const auto& c : cases) {
    const CliRun run = runList(folder, QStringList{"--database", "ROCK"} + c.arguments);
    EXPECT_EQ(run.status, 0) << c.arguments.join(' ').toStdString() << run.err.toStdString();
    EXPECT_EQ(titles(run), c.expected) << c.arguments.join(' ').toStdString();
  }
}

TEST_F(ListCommand, WrongUse) {
  CliRun run = runList(folder, {QStringLiteral("--database"), QStringLiteral("pop")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("pop")));
  EXPECT_TRUE(run.filledLines().isEmpty());
  run = runList(folder, {QStringLiteral("--database"), QStringLiteral("rock"), QStringLiteral("--node"),
                         QStringLiteral("X=1")});
  EXPECT_EQ(run.status, 2);
  run = runList(folder, {QStringLiteral("--node"), QStringLiteral("I=Queen")});
  EXPECT_EQ(run.status, 2);
}

TEST(ListDamage, ADamagedDatabaseIsReportedNotCutShort) {
  TempDataFolder folder;
  ASSERT_TRUE(makeWornDatabase(folder.dataFolder() + QStringLiteral("/Worn.db")));
  const CliRun run = runList(folder, {QStringLiteral("--database"), QStringLiteral("Worn")});
  // Rows read before the damage may already be printed, so the status and the message are what
  // tell a caller that the list is incomplete.
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("malformed"))) << run.err.toStdString();
  EXPECT_LT(run.filledLines().size(), 600);
}
