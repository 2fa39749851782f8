/*
 * Checks that the retag and edit commands change just the fields and songs they should, and that
 * they report what they refuse. SetUp fills a table directly through SongTable, a test runs the
 * command line on the same data folder, and the rows are then read back from the table or through
 * the list command. Exit status 0 stands for success, 1 for a song or database that was refused,
 * and 2 for a call that is itself wrong.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>

#include "core/song_table.h"
#include "support/cli_run.h"
#include "support/qstring_printer.h"
#include "support/temp_data_folder.h"

namespace {

// No drive settings are passed: the songs exist as table rows with a path text, and no music files
// are made for them.
CliRun runCli(const TempDataFolder& folder, const QStringList& arguments) {
  return RunCli(QStringList{QStringLiteral("--data"), folder.dataFolder()} + arguments);
}

// %1 is the artist, %3 the album, %4 the track and %2 the title. "E:\Queen - Greatest Hits\300 -
// One Vision.mp3" gives Queen, Greatest Hits, track 300 and One Vision.
const QString kTemplate = QStringLiteral("?:\\%1 - %3\\%4 - %2.mp3");

// The database "Rock": songs on the album Best, and one on another album.
class EditCommands : public ::testing::Test {
 protected:
  // The table is new, so the songs get the ids 1 to 4 in the order of the array below; the tests
  // address them by these ids.
  void SetUp() override {
    path = folder.dataFolder() + QStringLiteral("/Rock.db");
    ASSERT_TRUE(SongTable::CreateSongTable(path));
    SongTable table(path);
    ASSERT_TRUE(table.open());
    // The paths are chosen for their edge cases: a separator inside the artist, a track number
    // above 255, a track that is no number together with letters outside ASCII, and a song that is
    // not on the album Best.
    const char* const songs[][2] = {
        {"Best", "E:\\AC - DC - Back in Black\\03 - Hells Bells.mp3"},
        {"Best", "E:\\Queen - Greatest Hits\\300 - One Vision.mp3"},
        {"Best", "E:\\čierna ľalia - piesne\\x - Ráno.mp3"},
        {"Other", "E:\\Abba - Gold\\01 - Waterloo.mp3"},
    };
    for (const auto& [album, subor] : songs) {
      // The old values differ from what the paths would give, so a field that was wrongly changed
      // or wrongly kept shows up in a comparison.
      TSongInfo song;
      song.interpret = QStringLiteral("old artist");
      song.skladba = QStringLiteral("old title");
      song.album = QString::fromUtf8(album);
      song.disklab = QStringLiteral("CD07");
      song.serial = 7;
      song.subor = QString::fromUtf8(subor);
      song.sekundy = 200;
      song.velkost = 4000;
      song.track = 9;
      ASSERT_TRUE(table.InsertSong(song));
    }
  }

  // "artist|title|album|track|seconds" of a song as stored.
  QString stored(int id) {
    // A table opened anew for each call reads what the command left in the file. An unknown id or
    // a table that does not open gives an empty string, which matches no expected row.
    SongTable table(path);
    if (!table.open()) return {};
    QSqlQuery query(table.database());
    query.exec(
        QStringLiteral("select interpret, skladba, album, track, sekundy from songs where skladba_id = %1")
            .arg(id));
    if (!query.next()) return {};
    QStringList fields;
    for (int column = 0; column < 5; ++column) fields << query.value(column).toString();
    return fields.join(QLatin1Char('|'));
  }

  TempDataFolder folder;
  QString path;
};

}  // namespace

// Retags the album Best, then asks fromname about the same paths one by one. Both commands must
// read a path alike, so the expected values come from fromname and are not written out here. The
// database is named "rock" on purpose, though its file is Rock.db.
TEST_F(EditCommands, RetagOverANodeAgreesWithFromNameRowByRow) {
  const CliRun retag = runCli(
      folder, {QStringLiteral("retag"), QStringLiteral("--database"), QStringLiteral("rock"),
               QStringLiteral("--node"), QStringLiteral("A=Best"), QStringLiteral("--template"), kTemplate});
  EXPECT_EQ(retag.status, 0) << retag.err.toStdString();
  EXPECT_EQ(retag.filledLines(), QStringList{QStringLiteral("updated 3")});

  const CliRun list =
      runCli(folder, {QStringLiteral("list"), QStringLiteral("--database"), QStringLiteral("Rock")});
  ASSERT_EQ(list.filledLines().size(), 4);
  for (const QString& line : list.filledLines()) {
    const QStringList fields =
        line.split(QLatin1Char('\t'));  // id serial disk artist title album s kb track path
    // The list command prints a backslash doubled, while fromname needs the path as stored, so the
    // doubling is undone first.
    QString storedPath = fields[9];
    storedPath.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    if (fields[0] == QLatin1String("4")) {
      EXPECT_EQ(fields[3], QStringLiteral("old artist"));  // outside the node
      continue;
    }
    const CliRun preview =
        runCli(folder, {QStringLiteral("fromname"), QStringLiteral("--template"), kTemplate, storedPath});
    ASSERT_EQ(preview.filledLines().size(), 1);
    // These columns start with the path, so the artist is column 1 here but column 3 in a line of
    // the list.
    const QStringList expected =
        preview.filledLines().first().split(QLatin1Char('\t'));  // path artist title album track
    EXPECT_EQ(fields[3], expected[1]) << storedPath.toStdString();
    EXPECT_EQ(fields[4], expected[2]);
    EXPECT_EQ(fields[5], expected[3]);
    // A track 255 would show as 1; these are taken as they are, 300 as 44, "x" keeps 9.
    EXPECT_EQ(fields[8], fields[0] == QLatin1String("3") ? QStringLiteral("9") : expected[4]);
  }
  // The track is 300 - 256 = 44. The length stays 200, since the template has no place for it.
  EXPECT_EQ(stored(2), QStringLiteral("Queen|One Vision|Greatest Hits|44|200"));
}

// Combines --keep, the two case options and --album, then looks at one song inside the album and
// one outside it.
TEST_F(EditCommands, RetagKeepsKeptFieldsAndReCases) {
  const CliRun retag =
      runCli(folder, {QStringLiteral("retag"), QStringLiteral("--database"), QStringLiteral("Rock"),
                      QStringLiteral("--template"), kTemplate, QStringLiteral("--keep"),
                      QStringLiteral("album,track"), QStringLiteral("--case-artist"), QStringLiteral("4"),
                      QStringLiteral("--case-title"), QStringLiteral("2"), QStringLiteral("--album"),
                      QStringLiteral("Best")});
  EXPECT_EQ(retag.status, 0) << retag.err.toStdString();
  // The path names the album "piesne", but --keep holds Best and track 9. The artist is taken from
  // the path and put in capitals, including the letters outside ASCII.
  EXPECT_EQ(stored(3), QStringLiteral("ČIERNA ĽALIA|Ráno|Best|9|200"));
  // --album selects the songs to change: this one is on the album Other and keeps its old fields.
  EXPECT_EQ(stored(4), QStringLiteral("old artist|old title|Other|9|200"));
}

TEST_F(EditCommands, RetagCountsRefusedSongs) {
  {
    SongTable table(path);
    ASSERT_TRUE(table.open());
    // An empty length is what makes the command refuse this song. The block ends the test's own
    // use of the table before the command starts.
    QSqlQuery(table.database()).exec(QStringLiteral("update songs set sekundy = NULL where skladba_id = 2"));
  }
  const CliRun retag = runCli(folder, {QStringLiteral("retag"), QStringLiteral("--database"),
                                       QStringLiteral("Rock"), QStringLiteral("--template"), kTemplate});
  // One refused song is enough for status 1, although the other three were updated.
  EXPECT_EQ(retag.status, 1);
  EXPECT_EQ(retag.filledLines(),
            QStringList({QStringLiteral("updated 3"), QStringLiteral("refused 1: the length is empty")}));
  // Standard output has a count for the reason; the error output names the song by its id.
  EXPECT_TRUE(retag.err.contains(QStringLiteral("song 2: the length is empty"))) << retag.err.toStdString();
  // A refused song keeps its old fields too. The empty part after the last bar is the NULL length.
  EXPECT_EQ(stored(2), QStringLiteral("old artist|old title|Best|9|"));
}

// Options given with an empty value are not ignored: an empty title is stored as "?" and an empty
// track as 1. Fields without an option, here artist and album, stay as they were.
TEST_F(EditCommands, EditSavesOneSongAsTheWindowDoes) {
  const CliRun edit = runCli(
      folder, {QStringLiteral("edit"), QStringLiteral("--database"), QStringLiteral("Rock"),
               QStringLiteral("--id"), QStringLiteral("1"), QStringLiteral("--title"), QString(),
               QStringLiteral("--track"), QString(), QStringLiteral("--seconds"), QStringLiteral("3600")});
  EXPECT_EQ(edit.status, 0) << edit.err.toStdString();
  EXPECT_EQ(edit.filledLines(), QStringList{QStringLiteral("updated 1")});
  EXPECT_EQ(stored(1), QStringLiteral("old artist|?|Best|1|3600"));

  // The arguments that follow the database name, and the one line expected on standard output.
  struct Refused {
    QStringList arguments;
    const char* line;
  };
  // These calls are well formed but their values cannot be stored, so they end with status 1, not
  // 2.
  const Refused refused[] = {
      {{QStringLiteral("--id"), QStringLiteral("2"), QStringLiteral("--seconds"), QString()},
       "refused 1: the length is empty"},
      {{QStringLiteral("--id"), QStringLiteral("2"), QStringLiteral("--track"), QStringLiteral("1x")},
       "refused 1: the track 1x is not a whole number in range"},
      {{QStringLiteral("--id"), QStringLiteral("99")}, "refused 1: no song has the id 99"},
  };
  for (const Refused& r : refused) {
    const CliRun run = runCli(
        folder, QStringList{QStringLiteral("edit"), QStringLiteral("--database"), QStringLiteral("Rock")} +
                    r.arguments);
    EXPECT_EQ(run.status, 1) << r.line;
    EXPECT_EQ(run.filledLines(), QStringList{QString::fromUtf8(r.line)});
  }
  // Two of the calls above aimed at song 2, and neither left a trace in it.
  EXPECT_EQ(stored(2), QStringLiteral("old artist|old title|Best|9|200"));
}

TEST_F(EditCommands, WrongUse) {
  // In order: no template, no database, a case number out of range, a field that --keep does not
  // know, an unknown kind of node, an edit without an id, an edit without a database, and an
  // unknown option.
  const QStringList wrongUses[] = {
      {QStringLiteral("retag"), QStringLiteral("--database"), QStringLiteral("Rock")},
      {QStringLiteral("retag"), QStringLiteral("--template"), kTemplate},
      {QStringLiteral("retag"), QStringLiteral("--database"), QStringLiteral("Rock"),
       QStringLiteral("--template"), kTemplate, QStringLiteral("--case-title"), QStringLiteral("5")},
      {QStringLiteral("retag"), QStringLiteral("--database"), QStringLiteral("Rock"),
       QStringLiteral("--template"), kTemplate, QStringLiteral("--keep"), QStringLiteral("length")},
      {QStringLiteral("retag"), QStringLiteral("--database"), QStringLiteral("Rock"),
       QStringLiteral("--template"), kTemplate, QStringLiteral("--node"), QStringLiteral("X=1")},
      {QStringLiteral("edit"), QStringLiteral("--database"), QStringLiteral("Rock")},
      {QStringLiteral("edit"), QStringLiteral("--id"), QStringLiteral("1")},
      {QStringLiteral("edit"), QStringLiteral("--database"), QStringLiteral("Rock"), QStringLiteral("--id"),
       QStringLiteral("1"), QStringLiteral("--length"), QStringLiteral("5")},
  };
  for (const QStringList& arguments : wrongUses) {
    const CliRun run = runCli(folder, arguments);
    EXPECT_EQ(run.status, 2) << arguments.join(QLatin1Char(' ')).toStdString();
    // Not even a count is printed, so a script cannot take a wrong call for one that changed
    // nothing.
    EXPECT_TRUE(run.filledLines().isEmpty());
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("sonarch-cli %1: ").arg(arguments.first())))
        << run.err.toStdString();
  }
  // The call is correct and only the database does not exist, hence status 1.
  const CliRun missing = runCli(folder, {QStringLiteral("retag"), QStringLiteral("--database"),
                                         QStringLiteral("Jazz"), QStringLiteral("--template"), kTemplate});
  EXPECT_EQ(missing.status, 1);
}
