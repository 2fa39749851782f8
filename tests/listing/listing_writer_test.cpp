/*
 * Checks the finished listing, character by character where layout matters, in text and HTML. Most
 * tests fill a ListingTable, take a request for one of the seven arrangements, tick options and
 * compare the lines that write() returns. Grouped listings run an outer statement for the headers
 * and an inner one for the songs of a group, and one test compares the text of both. The file test
 * goes through WriteListingFile and checks that a failed write or query leaves an earlier listing
 * as it was.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "core/sort_keys.h"
#include "listing/listing_statements.h"
#include "listing_fixture.h"
#include "support/file_size_limit.h"
#include "support/qstring_printer.h"

namespace {

// The text must end with a line end, so the split leaves an empty last piece, which is dropped. A
// lone \n is not a separator here and would stay visible inside a line.
QStringList linesOf(const QString& text) {
  EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
  QStringList lines = text.split(QStringLiteral("\r\n"));
  lines.removeLast();
  return lines;
}

// Three digits with leading zeros make alphabetical and numerical order agree up to 999. Size and
// length keep their defaults, 4000 kB and 200 seconds, shown as 03:20.
QList<ListedSong> numberedSongs(const QString& artist, int count) {
  QList<ListedSong> songs;
  for (int i = 1; i <= count; ++i)
    songs << ListedSong{artist, QStringLiteral("Song %1").arg(i, 3, 10, QLatin1Char('0')),
                        QStringLiteral("Best")};
  return songs;
}

TEST(ListingWriter, FlatLinesArePaddedInCharactersAndNumberedToTheWidthOfTheCount) {
  QList<ListedSong> songs = numberedSongs(QStringLiteral("Queen"), 119);
  // Put first in the table but also expected first by sorting. 3725 seconds are 1 h 2 min 5 s, the
  // long form that fills the whole length column.
  songs.prepend(
      {QStringLiteral("Čierna Ľalia"), QStringLiteral("Pieseň"), QStringLiteral("Ábum"), 3561, 3725});
  ListingTable table(songs);
  ListingRequest request = ListingTable::request(0);
  request.options.size = true;
  const QStringList lines = linesOf(table.write(request));
  ASSERT_EQ(lines.size(), 120);
  // Counts characters and not UTF-8 bytes; the texts given must not be longer than 31.
  const auto padded = [](const QString& text) { return text + QString(31 - text.size(), QLatin1Char(' ')); };
  // Artist, title and album, each padded to 31 characters whatever their bytes, then
  // size and length right-aligned; the numbers take the width of 120. Č sorts before Q.
  EXPECT_EQ(lines.at(0), QStringLiteral("   1. ") + padded(QStringLiteral("Čierna Ľalia")) +
                             QStringLiteral(" - ") + padded(QStringLiteral("Pieseň")) +
                             QStringLiteral(" - ") + padded(QStringLiteral("Ábum")) +
                             QStringLiteral("   3561 kB01:02:05"));
  EXPECT_EQ(lines.at(7), QStringLiteral("   8. ") + padded(QStringLiteral("Queen")) + QStringLiteral(" - ") +
                             padded(QStringLiteral("Song 007")) + QStringLiteral(" - ") +
                             padded(QStringLiteral("Best")) + QStringLiteral("   4000 kB   03:20"));
  EXPECT_EQ(lines.at(119), QStringLiteral(" 120. ") + padded(QStringLiteral("Queen")) +
                               QStringLiteral(" - ") + padded(QStringLiteral("Song 119")) +
                               QStringLiteral(" - ") + padded(QStringLiteral("Best")) +
                               QStringLiteral("   4000 kB   03:20"));
  EXPECT_EQ(table.last.songs, 120);
}

// Queen stands first in the table, but the groups come out sorted by artist. Queen's sums are 5000
// + 3000 = 8000 kB and 310 + 180 = 490 s, shown as 08:10; the totals add Abba's 2000 kB and 200 s
// to 10000 kB and 690 s, shown as 11:30.
TEST(ListingWriter, GroupedTextHasHeadersSummariesAndTotalsInItsOwnLayout) {
  ListingTable table({
      {QStringLiteral("Queen"), QStringLiteral("One Vision"), QStringLiteral("Kind"), 5000, 310},
      {QStringLiteral("Abba"), QStringLiteral("SOS"), QStringLiteral("Abba"), 2000, 200},
      {QStringLiteral("Queen"), QStringLiteral("Bicycle"), QStringLiteral("Jazz"), 3000, 180},
  });
  ListingRequest request = ListingTable::request(3);
  request.options.sectionSize = request.options.sectionLength = true;
  request.options.count = request.options.totalSize = request.options.totalLength = true;
  // Titles are padded to 31 characters, and "SOS" has 3.
  const QString pad = QString(31 - 3, QLatin1Char(' '));
  EXPECT_EQ(linesOf(table.write(request)),
            QStringList({"", "", "Abba", "", " 1. SOS" + pad + "   03:20", "", "kapacita :  2000 kB",
                         "čas :  03:20", "", "", "", "Queen", "",
                         // Titles of a group in the table's order: neither order box is ticked.
                         " 1. One Vision" + QString(21, ' ') + "   05:10",
                         " 2. Bicycle" + QString(24, ' ') + "   03:00", "", "kapacita :  8000 kB",
                         "čas :  08:10", "", "", "", "celkový počet skladieb :  3",
                         "celková kapacita :  10000 kB", "celkový čas :  11:30", ""}));
}

// Twelve songs need two digits, so the first number gets an extra blank; the next group has three
// songs, starts again at 1 and needs one digit.
TEST(ListingWriter, NumberingRestartsInEachGroupWithItsOwnWidth) {
  ListingTable table(numberedSongs(QStringLiteral("Abba"), 12) + numberedSongs(QStringLiteral("Queen"), 3));
  ListingRequest request = ListingTable::request(3);
  request.options.orderByTitle = true;
  const QStringList lines = linesOf(table.write(request));
  const QRegularExpression numbered(QStringLiteral("^ *\\d+\\. "));
  QStringList prefixes;
  for (const QString& line : lines)
    if (line.contains(numbered)) prefixes << line.left(line.indexOf(QLatin1Char('.')) + 2);
  // 12 + 3: headers and blank lines carry no number.
  ASSERT_EQ(prefixes.size(), 15);
  EXPECT_EQ(prefixes.at(0), QStringLiteral("  1. "));
  EXPECT_EQ(prefixes.at(11), QStringLiteral(" 12. "));
  EXPECT_EQ(prefixes.at(12), QStringLiteral(" 1. "));
  EXPECT_EQ(prefixes.at(14), QStringLiteral(" 3. "));
}

// The album groups hold 100 + 250 = 350 kB and 4000 kB, together 4350. The total must be right
// although the sums of the groups themselves are not asked for.
TEST(ListingWriter, OnlyTheSizeTotalSumsTheGroupSizes) {
  ListingTable table({{"Abba", "A", "X", 100}, {"Abba", "B", "X", 250}, {"Queen", "C", "Y", 4000}});
  ListingRequest request = ListingTable::request(6);
  request.options.number = false;
  request.options.totalSize = true;
  const QStringList lines = linesOf(table.write(request));
  // The last line is an empty one, so the total is the second from the end.
  EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("celková kapacita :  4350 kB"));
  EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("počet")));
  // Without numbering a song line starts with two blanks in place of the number.
  EXPECT_TRUE(
      lines.contains(QStringLiteral("  A") + QString(30, QLatin1Char(' ')) + QStringLiteral("   03:20")));
}

TEST(ListingWriter, LineBreaksInTagsShowAsBlanksAndEverySongKeepsOneTextLine) {
  // Line breaks and tabs are replaced one for one, so "\r\n" gives two blanks and the text keeps
  // its length for the padding.
  ListingTable table({
      {QStringLiteral("Two\nLines"), QStringLiteral("A\r\nB"), QStringLiteral("X\tY"), 1000, 60},
      {QStringLiteral("Two\nLines"), QStringLiteral("C"), QStringLiteral("Z"), 1000, 60},
  });
  const QStringList flat = linesOf(table.write(ListingTable::request(0)));
  ASSERT_EQ(flat.size(), 2);
  EXPECT_TRUE(flat.at(0).startsWith(QStringLiteral(" 1. Two Lines"))) << flat.at(0).toStdString();
  EXPECT_TRUE(flat.at(0).contains(QStringLiteral(" - A  B")));
  EXPECT_TRUE(flat.at(0).contains(QStringLiteral(" - X Y")));
  // The group header of an artist with a line break stays one line too.
  const QStringList grouped = linesOf(table.write(ListingTable::request(3)));
  EXPECT_TRUE(grouped.contains(QStringLiteral("Two Lines")));
}

// The first artist is NULL and the second an empty text. The inner statement compares with "is",
// which matches NULL in SQLite; with "=" the nameless song would be missing from its group and
// from the count.
TEST(ListingWriter, AGroupWithoutAHeaderValueStillListsItsSongs) {
  ListingTable table(
      {{QString(), "Nameless", "X"}, {QStringLiteral(""), "Blank", "X"}, {"Abba", "SOS", "X"}});
  ListingRequest request = ListingTable::request(3);
  request.options.count = true;
  const QString text = table.write(request);
  EXPECT_TRUE(text.contains(QStringLiteral("Nameless")));
  EXPECT_TRUE(text.contains(QStringLiteral("Blank")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("celkový počet skladieb :  3\r\n\r\n")));
}

TEST(ListingWriter, HtmlCellsTakeNowrapUnlessWrappingAndCatalogueTextsAreEscaped) {
  ListingTable table({{"Abba", "<b>Rock & Roll</b>", "\"Live\""}, {"Abba", "SOS", "Gold"}});
  ListingRequest request = ListingTable::request(2, ListingFormat::Html);
  const QStringList lines = linesOf(table.write(request));
  EXPECT_EQ(lines.first(),
            QStringLiteral("<html> <head> <meta charset=\"utf-8\"> <title>MP3</title> </head> <body>"));
  EXPECT_EQ(lines.at(1), QStringLiteral("<br><br><br><b>Abba</b><br><br>"));
  // The first row sets the column widths. "<", ">", "&" and quotes from the catalogue must arrive
  // escaped, or a title could change the page's markup.
  EXPECT_EQ(
      lines.at(3),
      QStringLiteral("<tr><td ALIGN=RIGHT WIDTH=\"10\">1. </td><td NOWRAP>&lt;b&gt;Rock &amp; Roll&lt;/b&gt;"
                     "</td><td WIDTH=\"15\"><td NOWRAP>&quot;Live&quot;</td><td WIDTH=\"15\">"
                     "<td ALIGN=RIGHT  NOWRAP>03:20</td></tr>"));
  // Later rows carry no widths and fill the gaps between columns with a non-breaking space.
  EXPECT_EQ(lines.at(4),
            QStringLiteral("<tr><td ALIGN=RIGHT>2. </td><td NOWRAP>SOS</td><td>&nbsp;</td>"
                           "<td NOWRAP>Gold</td><td>&nbsp;</td><td ALIGN=RIGHT  NOWRAP>03:20</td></tr>"));
  // No total box: the file still closes body and html.
  EXPECT_EQ(lines.last(), QStringLiteral("<br></body> </html>"));

  // The same songs flat, with wrapping on and numbers off: the number cell stays as a blank so
  // that the columns keep their places.
  request = ListingTable::request(1, ListingFormat::Html);
  request.options.wrap = true;
  request.options.number = false;
  request.options.count = true;
  const QStringList flat = linesOf(table.write(request));
  EXPECT_EQ(flat.at(1), QStringLiteral("<table COLS=\"1\">"));
  EXPECT_EQ(flat.at(2),
            QStringLiteral("<tr><td ALIGN=RIGHT WIDTH=\"10\">&nbsp;</td><td >Abba</td><td WIDTH=\"15\">"
                           "<td >&lt;b&gt;Rock &amp; Roll&lt;/b&gt;</td><td WIDTH=\"15\">"
                           "<td ALIGN=RIGHT >03:20</td></tr>"));
  // Wrapping must remove the attribute from the whole page, not just from the song cells.
  EXPECT_FALSE(flat.join(QString()).contains(QStringLiteral("NOWRAP")));
  EXPECT_EQ(flat.last(), QStringLiteral("<br><br><br>celkový počet skladieb :  2<br><br></body> </html>"));
}

TEST(ListingWriter, StoppingEndsAfterTheCurrentGroupAndStillWritesTheTotals) {
  ListingTable table(
      {{"Abba", "SOS", "X", 100}, {"Queen", "Bicycle", "Y", 200}, {"Toto", "Africa", "Z", 300}});
  ListingRequest request = ListingTable::request(3);
  request.options.count = request.options.totalSize = true;
  // The callback needs the command it belongs to, which does not exist yet. It captures the
  // pointer by reference, so it sees the address stored two lines below; a copy would keep the
  // null.
  LongCommand* stopping = nullptr;
  LongCommand command({{}, [&stopping] { stopping->requestAbort(); }});
  stopping = &command;
  const QString text = table.write(request, &command);
  // Stopping is not a failure: write() has already checked that the result is ok.
  EXPECT_TRUE(table.last.stopped);
  EXPECT_TRUE(text.contains(QStringLiteral("SOS")));
  EXPECT_FALSE(text.contains(QStringLiteral("Bicycle")));
  // The totals cover what was written, one song of 100 kB, and not the whole table.
  EXPECT_TRUE(
      text.endsWith(QStringLiteral("celkový počet skladieb :  1\r\ncelková kapacita :  100 kB\r\n\r\n")));
}

TEST(ListingWriter, SongsWrittenInATransactionStillOpenAreListedFlatAndGrouped) {
  // Another connection would not see them: the listing reads on the table's own.
  ListingTable table({{"Abba", "SOS", "X", 100}});
  // Declared after the table, so it is destroyed before the connection it works on.
  ScopedTransaction transaction(*table.table);
  TSongInfo song;
  song.interpret = QStringLiteral("Queen");
  song.skladba = QStringLiteral("Bicycle");
  song.album = QStringLiteral("Y");
  song.disklab = QStringLiteral("CD02");
  song.serial = 2;
  song.subor = QStringLiteral("E:\\b.mp3");
  ASSERT_TRUE(table.table->InsertSong(song));
  // Arrangement 1 is flat and 3 is grouped, which covers both ways of reading the songs.
  for (const int arrangement : {1, 3}) {
    const QString text = table.write(ListingTable::request(arrangement));
    EXPECT_TRUE(text.contains(QStringLiteral("SOS"))) << arrangement;
    EXPECT_TRUE(text.contains(QStringLiteral("Bicycle"))) << arrangement;
  }
}

TEST(ListingWriter, UnderASearchTheStatementsHoldOneWhereJoinedWithAnd) {
  ListingSource source;
  source.path = {{NodeKind::Database, QStringLiteral("rock")}};
  source.filter.searchActive = true;
  source.filter.search.artist = QStringLiteral("ab");
  source.filter.search.album = QStringLiteral("x");
  const ListingShape shape = *listingShape(*arrangementOrder(4));
  ListingOptions options;
  // Changes the order of the inner statement, where track comes before title; the headers of the
  // outer one are still sorted by artist and album.
  options.orderByTrack = true;
  const Statement outer = outerListingStatement(shape, options, source);
  const Statement inner = innerListingStatement(shape, options, source);
  for (const Statement* statement : {&outer, &inner}) {
    const QString text = statement->text();
    // The conditions of the search and of the group must share one "where"; a second would make
    // the statement invalid.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bwhere\\b"))), 1) << text.toStdString();
  }
  // simplified() folds runs of blanks, so the comparison holds the wording and not the spacing.
  EXPECT_EQ(
      outer.text().simplified(),
      QStringLiteral("select distinct Interpret , Album from songs where upper(interpret) like upper(:s_int) "
                     "escape '\\' and upper(album) like upper(:s_alb) escape '\\' order by "
                     "sonarch_sort_key(interpret) asc , sonarch_sort_key(album) asc"));
  EXPECT_EQ(inner.text().simplified(),
            QStringLiteral("select track, skladba, velkost, sekundy from songs where upper(interpret) like "
                           "upper(:s_int) escape '\\' and upper(album) like upper(:s_alb) escape '\\' and "
                           "Interpret is :Interpret and Album is :Album order by track asc , "
                           "sonarch_sort_key(skladba) asc"));

  // The search narrows the listing itself.
  ListingTable table({{"Abba", "SOS", "x1"}, {"Queen", "Bicycle", "x2"}, {"Abba", "Waterloo", "Y"}});
  ListingRequest request = ListingTable::request(3);
  request.source.filter = source.filter;
  const QString text = table.write(request);
  EXPECT_TRUE(text.contains(QStringLiteral("SOS")));
  EXPECT_FALSE(text.contains(QStringLiteral("Bicycle")));
  EXPECT_FALSE(text.contains(QStringLiteral("Waterloo")));
}

TEST(ListingWriter, AFileThatCannotBeWrittenIsReportedAndAnOldOneStaysWhole) {
  ListingTable table({{"Abba", "SOS", "X"}});
  // A plain file in the place of a folder makes the path below it impossible to create.
  const QString notAFolder = table.folder.writeFile(QStringLiteral("plain"), "a file, not a folder");
  LongCommand command;
  ListingResult result = WriteListingFile(*table.table, ListingTable::request(1),
                                          notAFolder + QStringLiteral("/list.txt"), command);
  EXPECT_EQ(result.failure, ListingResult::Failure::Write);
  EXPECT_FALSE(result.reason.isEmpty());

  // A disk that takes nothing more (here: a file size limit) leaves the earlier listing whole.
  const QString earlier = table.folder.writeFile(QStringLiteral("list.txt"), "earlier listing");
  {
    // The single song line alone takes more than 20 bytes, so the write must fail. The limit ends
    // with the block, before the next tables and files are made.
    const FileSizeLimit limit(20);
    result = WriteListingFile(*table.table, ListingTable::request(1), earlier, command);
  }
  EXPECT_EQ(result.failure, ListingResult::Failure::Write);
  EXPECT_FALSE(result.reason.isEmpty());
  {
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("earlier listing"));
  }
  {
    // A listing that fills the disk part-way through one of its writes gives the
    // system's reason, not Qt's "Unknown error".
    ListingTable large(numberedSongs(QStringLiteral("Abba"), 4000));
    const FileSizeLimit limit(100000);
    result = WriteListingFile(*large.table, ListingTable::request(1),
                              large.folder.dataFolder() + QStringLiteral("/big.txt"), command);
  }
  EXPECT_EQ(result.failure, ListingResult::Failure::Write);
  // Looks for a word from the system's message "File too large", so it expects messages in
  // English.
  EXPECT_TRUE(result.reason.contains(QStringLiteral("large"))) << result.reason.toStdString();

  // A statement the database refuses leaves the earlier listing as it was.
  ASSERT_TRUE(table.table->database().exec(QStringLiteral("drop table songs")).lastError().type() ==
              QSqlError::NoError);
  result = WriteListingFile(*table.table, ListingTable::request(1), earlier, command);
  // A refused statement is reported as Query, apart from the Write failures above.
  EXPECT_EQ(result.failure, ListingResult::Failure::Query);
  QFile file(earlier);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("earlier listing"));
}

// In UTF-8 the bytes of "Š" come after "Z", so byte order would put Šarkan last. Were "Š" treated
// as a plain "S", Šarkan would come before Sen. The expected place between Sen and Tublatanka
// rules out both.
TEST(ListingWriter, WithSortKeysTextsFollowTheAlphabetNotTheirBytes) {
  ListingTable table({
      {QStringLiteral("Šarkan"), QStringLiteral("Čaj"), QStringLiteral("A"), 1000, 60},
      {QStringLiteral("Tublatanka"), QStringLiteral("Hora"), QStringLiteral("A"), 1000, 60},
      {QStringLiteral("Sen"), QStringLiteral("Cesta"), QStringLiteral("A"), 1000, 60},
      {QStringLiteral("Zoe"), QStringLiteral("Dom"), QStringLiteral("A"), 1000, 60},
  });
  // Stored keys, keys made on the fly for rows that miss them, and a table without key
  // columns all give the one alphabetical order.
  for (const SortKeyState state : {SortKeyState::Complete, SortKeyState::Missing, SortKeyState::Absent}) {
    ListingRequest request = ListingTable::request(0);
    // The table stays the same; just what the request says about its sort keys changes.
    request.source.sortKeys = state;
    QStringList artists;
    // Takes the text after the number's dot, up to the first blank, so the artists in this table
    // must be single words.
    for (const QString& line : linesOf(table.write(request)))
      artists << line.section(QLatin1Char('.'), 1).trimmed().section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(artists, (QStringList{QStringLiteral("Sen"), QStringLiteral("Šarkan"),
                                    QStringLiteral("Tublatanka"), QStringLiteral("Zoe")}))
        << int(state);
  }
}

}  // namespace
