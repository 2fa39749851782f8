#include "convert/paradox_table.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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
  const Case cases[] = {{1250, "CP1250", text},
                        {1252, "CP1252", QStringLiteral("Café Müller – Señor")},
                        {852, "CP852", QStringLiteral("Ľúbostná pieseň, čaj")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    const QString path = folder.path(QStringLiteral("t%1.db").arg(c.codePage));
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
    EXPECT_EQ(table.columnIndex(QStringLiteral("NAZOV")), 1);
    EXPECT_EQ(table.columnIndex(QStringLiteral("skladba")), -1);
    ASSERT_TRUE(table.readRow(0));
    EXPECT_EQ(table.text(1), c.text);
    EXPECT_EQ(table.text(0), QStringLiteral("E:\\") + c.text);
    EXPECT_EQ(table.integer(2), -3);
    EXPECT_EQ(table.text(2), QStringLiteral("-3"));
    ASSERT_TRUE(table.readRow(1));
    EXPECT_TRUE(table.isNull(1));
    EXPECT_EQ(table.text(0), QString());
    EXPECT_EQ(table.integer(2), 0);
    EXPECT_FALSE(table.readRow(2));
  }
}

TEST(ParadoxTable, MemosOfEveryLengthComeWholeFromTheMemoFile) {
  TempDataFolder folder;
  const QString path = folder.path(QStringLiteral("memo.db"));
  const QList<int> lengths{1, 5, 6, 15, 255, 256, 1000, 5000};
  QList<QList<ParadoxValue>> rows;
  QStringList texts;
  for (const int length : lengths) {
    QString text;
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
  ParadoxTable bare(path);
  ASSERT_TRUE(bare.open());
  ASSERT_TRUE(bare.readRow(6));
  EXPECT_EQ(bare.text(1), texts.at(6).left(5));
  EXPECT_FALSE(bare.rowFault().isEmpty());
}

TEST(ParadoxTable, AFileThatIsNoParadoxTableIsRefused) {
  TempDataFolder folder;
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

}  // namespace
