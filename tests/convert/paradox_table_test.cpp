/*
 * Writes small Paradox tables into a temporary folder and reads them back through ParadoxTable,
 * comparing columns, texts, memos and code pages with what went in. A test writes a file, opens it
 * and calls readRow(), after which text(), integer(), isNull() and rowFault() speak of the row
 * read last. The refusal tests start from bytes that are no table, or from a good table damaged in
 * one way, and expect open() to return false with an error. The code page tests keep the page
 * named in the header apart from the page the bytes were encoded in.
 */
#include "convert/paradox_table.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "convert/code_page_table.h"
#include "support/paradox_tables.h"
#include "support/qstring_printer.h"
#include "support/temp_data_folder.h"

namespace {

TEST(ParadoxTable, ColumnsAreFoundByNameAndTextsDecodedByTheHeadersCodePage) {
  TempDataFolder folder;
  const QString text = QStringLiteral("Ľúbostná pieseň – čaj");
  struct Case {
    int codePage;
    const char* iconvName;
    QString text;
  };
  // Each text must fit its page: CP1252 has no Ľ or ň, and CP852 has no en dash, so its sample has
  // a comma there.
  const Case cases[] = {{1250, "CP1250", text},
                        {1252, "CP1252", QStringLiteral("Café Müller – Señor")},
                        {852, "CP852", QStringLiteral("Ľúbostná pieseň, čaj")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    const QString path = folder.path(QStringLiteral("t%1.db").arg(c.codePage));
    // The path in the memo column is longer than the 15 byte field (24 bytes in the 1250 case), so
    // the code page must also reach text kept in the memo file. The second row is null in all
    // three columns.
    writeParadoxTable(path,
                      {{"subor", kParadoxMemo, 15}, {"Nazov", kParadoxText, 40}, {"pocet", kParadoxShort, 2}},
                      {{encodeCodePage(QStringLiteral("E:\\") + c.text, c.iconvName),
                        encodeCodePage(c.text, c.iconvName), qint64(-3)},
                       {ParadoxValue{}, ParadoxValue{}, ParadoxValue{}}},
                      c.codePage);
    ParadoxTable table(path);
    ASSERT_TRUE(table.open()) << table.error().toStdString();
    EXPECT_EQ(table.headerCodePage(), c.codePage);
    EXPECT_EQ(table.rowCount(), 2);
    // The column was written as "Nazov", so the lookup ignores case; an unknown name gives -1
    // instead of an error.
    EXPECT_EQ(table.columnIndex(QStringLiteral("NAZOV")), 1);
    EXPECT_EQ(table.columnIndex(QStringLiteral("skladba")), -1);
    ASSERT_TRUE(table.readRow(0));
    EXPECT_EQ(table.text(1), c.text);
    EXPECT_EQ(table.text(0), QStringLiteral("E:\\") + c.text);
    EXPECT_EQ(table.integer(2), -3);
    EXPECT_EQ(table.text(2), QStringLiteral("-3"));
    ASSERT_TRUE(table.readRow(1));
    // A null reads as an empty text and as 0, so isNull() is what tells it from a stored 0.
    EXPECT_TRUE(table.isNull(1));
    EXPECT_EQ(table.text(0), QString());
    EXPECT_EQ(table.integer(2), 0);
    // Rows count from 0, so with two rows the number 2 is the first one out of range.
    EXPECT_FALSE(table.readRow(2));
  }
}

TEST(ParadoxTable, MemosOfEveryLengthComeWholeFromTheMemoFile) {
  TempDataFolder folder;
  const QString path = folder.path(QStringLiteral("memo.db"));
  // A 15 byte memo field holds the first 5 bytes itself, as the end of this test shows, so 5 and 6
  // lie on either side of what fits there; 255 and 256 lie on either side of what one byte can
  // count.
  const QList<int> lengths{1, 5, 6, 15, 255, 256, 1000, 5000};
  QList<QList<ParadoxValue>> rows;
  QStringList texts;
  for (const int length : lengths) {
    QString text;
    // Running letters instead of one repeated letter make a piece that is lost, doubled or out of
    // place show up in the comparison.
    for (int i = 0; i < length; ++i) text += QChar(u'a' + i % 26);
    texts << text;
    rows << QList<ParadoxValue>{qint64(length), text.toLatin1()};
  }
  writeParadoxTable(path, {{"dlzka", kParadoxLong, 4}, {"subor", kParadoxMemo, 15}}, rows);
  ParadoxTable table(path);
  ASSERT_TRUE(table.open());
  EXPECT_FALSE(table.memoFile().isEmpty());
  for (int row = 0; row < lengths.size(); ++row) {
    ASSERT_TRUE(table.readRow(row));
    EXPECT_EQ(table.text(1), texts.at(row)) << lengths.at(row);
    EXPECT_EQ(table.rowFault(), QString());
  }

  // Without its memo file a row keeps only the memo's first bytes, and says so.
  ASSERT_TRUE(QFile::remove(folder.path(QStringLiteral("memo.mb"))));
  // A second object opens the table afresh, now that the memo file is gone; open() must still
  // succeed, since the loss touches single rows only.
  ParadoxTable bare(path);
  ASSERT_TRUE(bare.open());
  // Row 6 holds the memo of 1000 letters, of which "abcde" is left in the table itself.
  ASSERT_TRUE(bare.readRow(6));
  EXPECT_EQ(bare.text(1), texts.at(6).left(5));
  EXPECT_FALSE(bare.rowFault().isEmpty());
}

TEST(ParadoxTable, AFileThatIsNoParadoxTableIsRefused) {
  TempDataFolder folder;
  // The explicit length 16 keeps the zero byte at the end of the SQLite text, and the 4096 filler
  // bytes show that size alone does not make a table.
  for (const QByteArray& contents :
       {QByteArray(), QByteArray("SQLite format 3\0", 16), QByteArray(4096, 'x')}) {
    const QString path = folder.writeFile(QStringLiteral("bad.db"), contents);
    ParadoxTable table(path);
    EXPECT_FALSE(table.open());
    EXPECT_FALSE(table.error().isEmpty());
  }
  ParadoxTable missing(folder.path(QStringLiteral("missing.db")));
  EXPECT_FALSE(missing.open());
}

// Stores the low byte first, as the header fields want it: 0x7FF0 becomes F0 7F. Both at and at +
// 1 must lie inside the array.
void putWord(QByteArray& bytes, int at, quint16 value) {
  bytes[at] = char(value & 0xFF);
  bytes[at + 1] = char(value >> 8);
}

TEST(ParadoxTable, DamagedTablesAreRefusedWithAReasonAndNeverReadPastTheFile) {
  TempDataFolder folder;
  const QString good = folder.path(QStringLiteral("good.db"));
  writeVersion1Table(good, numberedSongs(40));
  QFile file(good);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  file.close();
  // Header: row size at 0, header size at 2, block size in KB at 5, row count at 6, the
  // first block at 14, the column count at 33; each block begins with the next block's
  // number and the offset of its last row.
  const int firstBlockAt = 0x800;
  struct Case {
    const char* name;
    std::function<void(QByteArray&)> damage;
  };
  // The row count takes two words, low word first, so 0xFFFF and 0x7FFF make 0x7FFFFFFF. In the
  // circle case block 1 names itself as the next block, which would keep a reader that just
  // follows the numbers going forever. The missing names are filler from 0x100 up to 0x800, where
  // the first block starts.
  const Case cases[] = {
      {"cut to 60 bytes", [](QByteArray& b) { b.truncate(60); }},
      {"cut to 120 bytes", [](QByteArray& b) { b.truncate(120); }},
      {"cut to 500 bytes", [](QByteArray& b) { b.truncate(500); }},
      {"cut inside the rows", [](QByteArray& b) { b.truncate(firstBlockAt + 100); }},
      {"header size 0xFFFF", [](QByteArray& b) { putWord(b, 2, 0xFFFF); }},
      {"row count far beyond the file",
       [](QByteArray& b) {
         putWord(b, 6, 0xFFFF);
         putWord(b, 8, 0x7FFF);
       }},
      {"row size 0", [](QByteArray& b) { putWord(b, 0, 0); }},
      {"block size 0", [](QByteArray& b) { b[5] = 0; }},
      {"no columns", [](QByteArray& b) { putWord(b, 33, 0); }},
      {"more columns than the header holds", [](QByteArray& b) { putWord(b, 33, 0x7FFF); }},
      {"first block beyond the file", [](QByteArray& b) { putWord(b, 14, 900); }},
      {"blocks in a circle", [&](QByteArray& b) { putWord(b, firstBlockAt, 1); }},
      {"a block claiming too many rows", [&](QByteArray& b) { putWord(b, firstBlockAt + 4, 0x7FF0); }},
      {"column names missing", [](QByteArray& b) { b.replace(0x100, 0x700, QByteArray(0x700, 'x')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that damages do not add up; changing it leaves the good bytes
    // as they were.
    QByteArray damaged = bytes;
    c.damage(damaged);
    const QString path = folder.writeFile(QStringLiteral("damaged.db"), damaged);
    ParadoxTable table(path);
    EXPECT_FALSE(table.open());
    // Either wording will do, because some damage leaves too little to recognise a table at all.
    EXPECT_TRUE(table.error().contains(QStringLiteral("damaged")) ||
                table.error().contains(QStringLiteral("not a Paradox table")))
        << table.error().toStdString();
    // After a failed open() the object must act as an empty table and not keep a row count taken
    // from the damaged header.
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_FALSE(table.readRow(0));
  }
}

TEST(ParadoxTable, AWesternOrMissingCodePageIsJudgedByTheTexts) {
  TempDataFolder folder;
  const QString slovak = QStringLiteral("Čierna skrinka – Mária Čapáková, pieseň");
  struct Case {
    const char* name;
    int headerCodePage;
    const char* written;
    QString text;
    QByteArray readAs;
    ParadoxTable::CodePageSource source;
  };
  // Only 1252 and a missing page (0) are judged; 852 and 1250 are taken at their word. The Spanish
  // sample needs the judgement to work both ways: its ñ is the byte F1, which CP1250 would show as
  // ń. left(14) keeps "Čierna skrinka" and so drops the dash that CP852 lacks.
  const Case cases[] = {
      {"1252 holding 1250", 1252, "CP1250", slovak, "CP1250", ParadoxTable::CodePageSource::Judged},
      {"none holding 1250", 0, "CP1250", slovak, "CP1250", ParadoxTable::CodePageSource::Judged},
      {"1252 holding 1252", 1252, "CP1252", QStringLiteral("Señor Café, Müller"), "CP1252",
       ParadoxTable::CodePageSource::Judged},
      {"852 as it says", 852, "CP852", slovak.left(14), "CP852", ParadoxTable::CodePageSource::Header},
      {"1250 as it says", 1250, "CP1250", QStringLiteral("Café Müller"), "CP1250",
       ParadoxTable::CodePageSource::Header},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = folder.path(QStringLiteral("cp.db"));
    writeParadoxTable(path, {{"skladba", kParadoxText, 80}}, {{encodeCodePage(c.text, c.written)}},
                      c.headerCodePage);
    ParadoxTable table(path);
    ASSERT_TRUE(table.open()) << table.error().toStdString();
    // The header's own number stays readable even where the judgement overrules it.
    EXPECT_EQ(table.headerCodePage(), c.headerCodePage);
    EXPECT_EQ(table.codePage(), c.readAs);
    EXPECT_EQ(table.codePageSource(), c.source);
    ASSERT_TRUE(table.readRow(0));
    EXPECT_EQ(table.text(0), c.text);
  }

  // The user's choice wins over the header and the judgement.
  const QString path = folder.path(QStringLiteral("chosen.db"));
  writeParadoxTable(path, {{"skladba", kParadoxText, 80}}, {{encodeCodePage(slovak, "CP1250")}}, 1252);
  ParadoxTable table(path);
  ASSERT_TRUE(table.open());
  // A refused choice changes nothing: the judged CP1250 stays in force.
  EXPECT_FALSE(table.chooseCodePage("NO-SUCH-PAGE"));
  EXPECT_EQ(table.codePage(), QByteArray("CP1250"));
  ASSERT_TRUE(table.chooseCodePage(codePageIconvName(QStringLiteral("1252"))));
  EXPECT_EQ(table.codePageSource(), ParadoxTable::CodePageSource::Chosen);
  ASSERT_TRUE(table.readRow(0));
  // The wrong page is chosen on purpose, to show that it is obeyed: the bytes C8 and F2, Č and ň
  // in CP1250, are È and ò in CP1252, while á and the dash are the same in both.
  EXPECT_EQ(table.text(0), QStringLiteral("Èierna skrinka – Mária Èapáková, pieseò"));
}

}  // namespace
