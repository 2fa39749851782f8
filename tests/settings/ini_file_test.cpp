/*
 * Checks reading and writing of INI files: the parsing rules, typed values with defaults, edits
 * that leave other lines alone, text encodings and replacement on disk. A typical test writes raw
 * bytes to one path in a temporary folder, opens an IniFile on it, and compares either the values
 * read or the exact bytes left after a change. A second IniFile on the same path is used where the
 * result must come from the disk and not from the first object's memory. The last test calls the
 * text decoder directly.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "settings/legacy_text.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  // Replaces the whole file with these bytes. The file is closed on return, so an IniFile must be
  // made after this call to see them.
  QString write(const QByteArray& bytes) {
    QFile file(path());
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path();
  }
  QByteArray contents() const {
    QFile file(path());
    // The marker text separates a file that cannot be opened from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  QString path() const { return m_dir.filePath(QStringLiteral("sonarch.ini")); }

  // Each test gets its own fixture object and so a new folder, which is removed with its files
  // when the test ends.
  QTemporaryDir m_dir;
};

}  // namespace

TEST_F(IniFileTest, ReadsWithClassicRules) {
  write(
      "; a comment=not a key\n"
      "stray=before any section\n"
      "[ Settings ]\n"
      "  TimeElapsed =  0  \n"
      "Quoted=\"  padded  \"\n"
      "Single='x'\n"
      "OneQuote=\"open\n"
      ";UseWinamp=1\n"
      "Empty=\n"
      "Dup=first\n"
      "dup=second\n"
      "[settings]\n"
      "Later=ignored, the first section counts\n"
      "[Other]\n"
      "TimeElapsed=7\n");
  const IniFile ini(path());
  EXPECT_TRUE(ini.exists());
  // Section and key names match in any case, and blanks around the section name, the key and the
  // value are dropped.
  EXPECT_EQ(ini.readString(QStringLiteral("SETTINGS"), QStringLiteral("timeelapsed")), QStringLiteral("0"));
  // One pair of enclosing quotes is removed after trimming, so quotes are the way to keep blanks
  // at the ends of a value.
  EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("Quoted")),
            QStringLiteral("  padded  "));
  EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("Single")), QStringLiteral("x"));
  // A quote without its partner is part of the value.
  EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("OneQuote")), QStringLiteral("\"open"));
  // A key with nothing after the equals sign is present and empty, so the default "d" is not used.
  EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("Empty"), QStringLiteral("d")),
            QString());
  EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("Dup")), QStringLiteral("first"));
  EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("UseWinamp"), QStringLiteral("d")),
            QStringLiteral("d"));
  // [settings] matches [Settings] by name, but only the first of them is searched, so Later counts
  // as missing.
  EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("Later"), QStringLiteral("d")),
            QStringLiteral("d"));
  EXPECT_EQ(ini.readString(QStringLiteral("Other"), QStringLiteral("TimeElapsed")), QStringLiteral("7"));
  // Keys come in file order, spelled as in the file. The repeated dup is listed once under its
  // first spelling, and the commented key not at all.
  EXPECT_EQ(ini.keys(QStringLiteral("settings")),
            (QStringList{QStringLiteral("TimeElapsed"), QStringLiteral("Quoted"), QStringLiteral("Single"),
                         QStringLiteral("OneQuote"), QStringLiteral("Empty"), QStringLiteral("Dup")}));
  EXPECT_FALSE(ini.hasSection(QStringLiteral("Missing")));
}

TEST_F(IniFileTest, IntegersBooleansAndDefaults) {
  write(
      "[N]\n"
      "dec=-42\n"
      "hex=0x1A\n"
      "HEX=0XfF\n"
      "allbits=0xFFFFFFFF\n"
      "bare0x=0x\n"
      "word=abc\n"
      "mixed=12abc\n"
      "big=99999999999\n"
      "blank=\n"
      "two=2\n"
      "zero=0\n");
  const IniFile ini(path());
  struct Case {
    const char* key;
    int expected;
  };
  // "hex" and "HEX" are one key, whose first line gives 0x1A = 1 * 16 + 10 = 26. 0xFFFFFFFF fills
  // all 32 bits and reads as -1. Text that is not entirely a number, such as "12abc" or a bare
  // "0x", gives the default 5, and so does 99999999999, which does not fit an int.
  const Case cases[] = {{"dec", -42}, {"hex", 26},  {"Hex", 26}, {"allbits", -1}, {"bare0x", 5},
                        {"word", 5},  {"mixed", 5}, {"big", 5},  {"blank", 5},    {"missing", 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(ini.readInteger(QStringLiteral("n"), QLatin1String(c.key), 5), c.expected) << c.key;
  }
  // The number 2 is true as well, so a reader must not compare with 1. Missing or unreadable
  // values fall back to the default given.
  EXPECT_TRUE(ini.readBool(QStringLiteral("N"), QStringLiteral("two"), false));
  EXPECT_FALSE(ini.readBool(QStringLiteral("N"), QStringLiteral("zero"), true));
  EXPECT_TRUE(ini.readBool(QStringLiteral("N"), QStringLiteral("missing"), true));
  EXPECT_FALSE(ini.readBool(QStringLiteral("N"), QStringLiteral("word"), false));
}

TEST_F(IniFileTest, LongValuesAreReadAndWrittenWhole) {
  // The path has 3 + 5000 + 4 = 5007 characters, so a reader with a fixed buffer of a few thousand
  // would cut it.
  const QString longPath = QStringLiteral("C:\\") + QString(5000, QLatin1Char('x')) + QStringLiteral(".mp3");
  write("[S]\nlong=" + longPath.toUtf8() + "\n");
  EXPECT_EQ(IniFile(path()).readString(QStringLiteral("S"), QStringLiteral("long")), longPath);
  IniFile ini(path());
  ASSERT_TRUE(ini.writeString(QStringLiteral("S"), QStringLiteral("other"), longPath + QStringLiteral("2")));
  // A new object reads the file again, so this proves that the long value reached the disk whole.
  EXPECT_EQ(IniFile(path()).readString(QStringLiteral("S"), QStringLiteral("other")),
            longPath + QStringLiteral("2"));
}

TEST_F(IniFileTest, WritingOneKeyChangesOnlyItsLine) {
  const QByteArray before =
      "; kept comment\r\n"
      "[MainWindow]\r\n"
      "  Width = 632\r\n"
      "Height=401\r\n"
      "\r\n"
      "[Settings]\r\n"
      "Odd line without equals\r\n"
      "CDDrive=?\r\n"
      "\r\n";
  write(before);
  IniFile ini(path());
  // The names match in any case, but the line keeps its indent, the spelling Width and the blanks
  // around the equals sign; only 632 changes.
  ASSERT_TRUE(ini.writeInteger(QStringLiteral("mainwindow"), QStringLiteral("WIDTH"), 800));
  // A new key goes after the last filled line of its section, ahead of the blank line, so the gap
  // before the next section stays. True is written as 1.
  ASSERT_TRUE(ini.writeBool(QStringLiteral("MainWindow"), QStringLiteral("Maximized"), true));
  ASSERT_TRUE(
      ini.writeString(QStringLiteral("Language"), QStringLiteral("FileName"), QStringLiteral("lang\\a.lng")));
  // Added lines end in \r\n like the rest of the file, the line without an equals sign survives,
  // and the new section goes to the end.
  EXPECT_EQ(contents(), QByteArray("; kept comment\r\n"
                                   "[MainWindow]\r\n"
                                   "  Width = 800\r\n"
                                   "Height=401\r\n"
                                   "Maximized=1\r\n"
                                   "\r\n"
                                   "[Settings]\r\n"
                                   "Odd line without equals\r\n"
                                   "CDDrive=?\r\n"
                                   "\r\n"
                                   "[Language]\r\n"
                                   "FileName=lang\\a.lng\r\n"));
  // A fresh reader sees what was written.
  const IniFile again(path());
  EXPECT_EQ(again.readInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), 0), 800);
  EXPECT_EQ(again.readString(QStringLiteral("Settings"), QStringLiteral("CDDrive")), QStringLiteral("?"));
}

TEST_F(IniFileTest, WrittenValuesReadBackUnchanged) {
  IniFile ini(path());
  // No file exists yet; the first save has to create it.
  EXPECT_FALSE(ini.exists());
  // Values that reading would alter: outer blanks would be trimmed and enclosing quotes removed,
  // so the writer has to protect them.
  const QStringList values = {QStringLiteral("  blanks  "), QStringLiteral("\"quoted\""),
                              QStringLiteral("'single'"), QStringLiteral("plain ; not a comment"),
                              QStringLiteral("Žltý kôň")};
  {
    // While the batch is open, writeString() changes only the lines in memory and returns true
    // without saving.
    IniFile::Batch batch(ini);
    for (int i = 0; i < values.size(); ++i) {
      ASSERT_TRUE(ini.writeString(QStringLiteral("V"), QStringLiteral("k%1").arg(i), values[i]));
    }
    EXPECT_FALSE(QFileInfo::exists(path())) << "a batch writes the file once, at its end";
    EXPECT_TRUE(batch.commit());
  }
  ASSERT_TRUE(ini.writeString(QStringLiteral("V"), QStringLiteral("lines"), QStringLiteral("a\r\nb\nc")));
  const IniFile again(path());
  for (int i = 0; i < values.size(); ++i) {
    EXPECT_EQ(again.readString(QStringLiteral("V"), QStringLiteral("k%1").arg(i)), values[i]);
  }
  // A value must fit on one line, so each line break becomes one blank; \r\n counts as a single
  // break. This is the one value here that does not read back as written.
  EXPECT_EQ(again.readString(QStringLiteral("V"), QStringLiteral("lines")), QStringLiteral("a b c"));
  // The five values k0 to k4 and "lines" make six keys, so no value has spilled over into a line
  // of its own.
  EXPECT_EQ(again.keys(QStringLiteral("V")).size(), values.size() + 1);
}

TEST_F(IniFileTest, Windows1250FileIsReadAndWrittenBackInUtf8) {
  // "Žltý kôň" and "Čaj" in Windows-1250.
  write(
      "[Main]\nName=\x8Elt\xFD k\xF4\xF2\nOther=\xC8"
      "aj\n");
  IniFile ini(path());
  // The flag describes the bytes as they were when loaded.
  EXPECT_TRUE(ini.wasLegacyEncoded());
  EXPECT_EQ(ini.readString(QStringLiteral("Main"), QStringLiteral("Name")), QStringLiteral("Žltý kôň"));
  ASSERT_TRUE(ini.writeString(QStringLiteral("Main"), QStringLiteral("Name"), QStringLiteral("x")));
  // The whole file is saved as UTF-8, including the line that was not changed: \xC8 becomes
  // \xC4\x8C. Keeping the old bytes there would mix two encodings in one file. The literal is
  // split because a hex escape would take the following "a" as another digit.
  EXPECT_EQ(contents(), QByteArray("[Main]\nName=x\nOther=\xC4\x8C"
                                   "aj\n"));
  EXPECT_FALSE(IniFile(path()).wasLegacyEncoded());
}

TEST_F(IniFileTest, Utf8ByteOrderMarkIsKept) {
  write("\xEF\xBB\xBF[Main]\nName=\xC4\x8C\n");
  IniFile ini(path());
  EXPECT_FALSE(ini.wasLegacyEncoded());
  // The section is found only if the mark is removed before parsing; otherwise the first line
  // would not start with a bracket.
  EXPECT_EQ(ini.readString(QStringLiteral("main"), QStringLiteral("name")), QStringLiteral("Č"));
  ASSERT_TRUE(ini.writeInteger(QStringLiteral("Main"), QStringLiteral("N"), 1));
  // The three mark bytes come back once, at the very start, and the new key follows the last line
  // of its section.
  EXPECT_EQ(contents(), QByteArray("\xEF\xBB\xBF[Main]\nName=\xC4\x8C\nN=1\n"));
}

TEST_F(IniFileTest, WriteReplacesTheFileAtomically) {
  write("[S]\nk=old\n");
  IniFile ini(path());
  // A second name for the old file: writing in place would change what it shows.
  const QString oldCopy = m_dir.filePath(QStringLiteral("old.ini"));
  // Both names now lead to the same file on disk. Replacing path() by a rename gives that name a
  // new file and leaves the old one under oldCopy.
  ASSERT_EQ(::link(QFile::encodeName(path()).constData(), QFile::encodeName(oldCopy).constData()), 0);
  ASSERT_TRUE(ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("new")));
  EXPECT_EQ(contents(), QByteArray("[S]\nk=new\n"));
  QFile old(oldCopy);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("[S]\nk=old\n"));
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files),
            (QStringList{QStringLiteral("old.ini"), QStringLiteral("sonarch.ini")}))
      << "no temporary file is left behind";

  // A folder in the file's place: the write fails and the folder stays.
  const QString blocked = m_dir.filePath(QStringLiteral("blocked.ini"));
  ASSERT_TRUE(QDir().mkpath(blocked));
  // The object can be made on a folder; it is the save that reports the problem.
  IniFile onFolder(blocked);
  EXPECT_FALSE(onFolder.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("new")));
  EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST_F(IniFileTest, OnlyARegularFileIsRead) {
  const QString fifo = m_dir.filePath(QStringLiteral("fifo.ini"));
  // A FIFO is a simple way to get a path that exists but is not a regular file.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const IniFile ini(fifo);  // would wait for a writer for ever if it were opened
  // exists() means that there is a regular file to read, so it is false here although the path is
  // taken.
  EXPECT_FALSE(ini.exists());
  EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("none")),
            QStringLiteral("none"));
}

TEST_F(IniFileTest, ManyKeysAreFoundAndLinesAddedBeforeThemKeepThemFound) {
  QByteArray bytes = "[Drives]\n";
  // So many keys make a search through every line for each lookup noticeable.
  for (int i = 0; i < 100000; ++i)
    bytes += "K" + QByteArray::number(i) + "=/media/" + QByteArray::number(i) + "\n";
  bytes += "[Settings]\nCDDrive=E\n[drives]\nK5=a later section of the same name does not count\n";
  write(bytes);
  IniFile ini(path());
  const QStringList keys = ini.keys(QStringLiteral("DRIVES"));
  ASSERT_EQ(keys.size(), 100000);
  EXPECT_EQ(keys.at(99999), QStringLiteral("K99999"));
  // K5 appears again under the later [drives], and the lookup must still give the value from the
  // first section.
  EXPECT_EQ(ini.readString(QStringLiteral("drives"), QStringLiteral("k5")), QStringLiteral("/media/5"));

  // New keys go into the sections where they belong; every line after them moves down.
  IniFile::Batch batch(ini);
  // The new line goes in after K99999, so [Settings] and its keys each move down by one. Any
  // remembered line position behind it has to move too, or the next write would hit the wrong
  // line.
  ASSERT_TRUE(ini.writeString(QStringLiteral("Drives"), QStringLiteral("New"), QStringLiteral("n")));
  ASSERT_TRUE(ini.writeString(QStringLiteral("Settings"), QStringLiteral("UseWinamp"), QStringLiteral("1")));
  // K7 lies before the inserted line and keeps its position, so it must not be shifted.
  ASSERT_TRUE(ini.writeString(QStringLiteral("Drives"), QStringLiteral("K7"), QStringLiteral("changed")));
  ASSERT_TRUE(ini.writeString(QStringLiteral("Other"), QStringLiteral("x"), QStringLiteral("y")));
  // These reads happen before commit(), so they show that changes waiting in a batch are already
  // visible through the same object.
  EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("CDDrive")), QStringLiteral("E"));
  EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("UseWinamp")), QStringLiteral("1"));
  EXPECT_EQ(ini.readString(QStringLiteral("Drives"), QStringLiteral("New")), QStringLiteral("n"));
  EXPECT_EQ(ini.keys(QStringLiteral("Drives")).last(), QStringLiteral("New"));
  ASSERT_TRUE(batch.commit());

  // The same answers from a fresh parse prove that the lines themselves, and not just the lookup,
  // were in the right order.
  const IniFile again(path());
  EXPECT_EQ(again.readString(QStringLiteral("Drives"), QStringLiteral("K7")), QStringLiteral("changed"));
  EXPECT_EQ(again.readString(QStringLiteral("Drives"), QStringLiteral("New")), QStringLiteral("n"));
  EXPECT_EQ(again.readString(QStringLiteral("Settings"), QStringLiteral("UseWinamp")), QStringLiteral("1"));
  EXPECT_EQ(again.readString(QStringLiteral("Other"), QStringLiteral("x")), QStringLiteral("y"));
  EXPECT_EQ(again.keys(QStringLiteral("Settings")), QStringList({"CDDrive", "UseWinamp"}));
}

TEST(LegacyText, DecodesUtf8OrWindows1250) {
  // Bytes, the text expected from them, and whether they should be taken as Windows-1250.
  struct Case {
    QByteArray bytes;
    QString text;
    bool legacy;
  };
  // Valid UTF-8 wins, and plain ASCII counts as such. A single invalid sequence turns the whole
  // text over to Windows-1250, so the lone \xC4 at the end becomes "Ä" instead of being dropped. A
  // leading byte order mark is not part of the text.
  const Case cases[] = {
      {"plain ascii", QStringLiteral("plain ascii"), false},
      {"\xC4\x8D\xC5\xA1", QStringLiteral("čš"), false},
      {"\xEF\xBB\xBFx", QStringLiteral("x"), false},
      {"\xE8\x9A\x9E\xBE\xE1", QStringLiteral("čšžľá"), true},
      {"\x80 \x84\x96", QStringLiteral("€ „–"), true},
      // An undefined byte and a cut-off UTF-8 sequence at the end.
      {"a\x81z", QStringLiteral("a\uFFFDz"), true},
      {"ok\xC4", QStringLiteral("okÄ"), true},
  };
  for (const Case& c : cases) {
    // The flag starts as the opposite of the expected answer, so the decoder fails the test if it
    // leaves it unset in either case.
    bool legacy = !c.legacy;
    // Failures show the bytes in hex, since the raw bytes may not be printable.
    EXPECT_EQ(decodeUtf8OrWindows1250(c.bytes, &legacy), c.text) << c.bytes.toHex().constData();
    EXPECT_EQ(legacy, c.legacy) << c.bytes.toHex().constData();
  }
}
