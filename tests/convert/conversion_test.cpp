/*
 * Converts old Paradox song tables, in their first and second version, into a new SongTable and
 * checks the rows that arrive. A test writes an old table into the folder "old", calls convert(),
 * which opens that table with its disk name file and copies it into target, and reads the result
 * through stored(). Other tests cover progress and abort hooks, the indexes around a load,
 * recognising a table's form, and that the old files are left unchanged. Since target lives for
 * the whole test, a second conversion needs an empty table first.
 */
#include "convert/conversion.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <memory>

#include "convert/disk_name_file.h"
#include "convert/paradox_table.h"
#include "core/song_table.h"
#include "support/paradox_tables.h"
#include "support/qstring_printer.h"
#include "support/temp_data_folder.h"

namespace {

// The fields stand in the order of the columns that stored() selects, because it fills them by
// position. Changing one order means changing the other.
struct StoredSong {
  qint32 serial;
  QString disklab, interpret, skladba, album;
  int velkost, sekundy, track;
  QString subor;
};

// An old catalogue in a folder of its own, and a new database to take it over.
class ConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(folder.path(QStringLiteral("old")));
    const QString path = folder.dataFolder() + QStringLiteral("/new.db");
    ASSERT_TRUE(SongTable::CreateSongTable(path));
    target = std::make_unique<SongTable>(path);
    ASSERT_TRUE(target->open());
  }

  // The disk name file is looked for beside this table, so a test writes it into the same folder
  // under the same base name.
  QString oldPath(const QString& name = QStringLiteral("songs.db")) const {
    return folder.path(QStringLiteral("old/") + name);
  }

  // Uses EXPECT_ because ASSERT_ returns without a value and so does not compile in a function
  // that returns a result.
  ConvertResult convert(OldForm form, const ConvertHooks& hooks = {},
                        const QString& name = QStringLiteral("songs.db")) {
    ParadoxTable old(oldPath(name));
    EXPECT_TRUE(old.open()) << old.error().toStdString();
    const DiskNameFile names(oldPath(name));
    return ConvertOldTable(old, form, names, *target, hooks);
  }

  // Sorted by id, so that rows[i] is the song that went in at place i, which the tests rely on.
  QList<StoredSong> stored() {
    QList<StoredSong> songs;
    QSqlQuery query(target->database());
    EXPECT_TRUE(
        query.exec(QStringLiteral("select serial, disklab, interpret, skladba, album, velkost, sekundy, "
                                  "track, subor from songs order by skladba_id")));
    while (query.next()) {
      songs << StoredSong{query.value(0).toInt(),    query.value(1).toString(), query.value(2).toString(),
                          query.value(3).toString(), query.value(4).toString(), query.value(5).toInt(),
                          query.value(6).toInt(),    query.value(7).toInt(),    query.value(8).toString()};
    }
    return songs;
  }

  // SQLite stores no SQL text for the indexes it makes itself for constraints, so the null check
  // leaves just those created by a statement.
  QStringList indexes() {
    QStringList names;
    QSqlQuery query(target->database());
    EXPECT_TRUE(
        query.exec(QStringLiteral("select name from sqlite_master where type = 'index' and "
                                  "tbl_name = 'songs' and sql is not null order by name")));
    while (query.next()) names << query.value(0).toString();
    return names;
  }

  TempDataFolder folder;
  // Declared after folder and therefore destroyed before it, so the database is closed while its
  // folder still exists.
  std::unique_ptr<SongTable> target;
};

TEST_F(ConversionTest, FirstVersionRowsTakeSerialDiskNameAndTheirPlaceAsTrack) {
  QList<OldSong> songs = numberedSongs(3);
  songs[0].disk = QStringLiteral("1A2B3C4D");
  songs[1].disk = QStringLiteral("9abcdef0");  // first digit 8 or more: a negative serial
  songs[2].disk = QStringLiteral("00000BEE");
  songs[2].skladba = QStringLiteral("Žltý kôň");
  songs[2].subor = QStringLiteral("E:\\") + QString(300, QLatin1Char('x')) + QStringLiteral("\\Pieseň.mp3");
  writeVersion1Table(oldPath(), songs);
  // The name for 1A2B3C4D under [Iné] must be ignored, as only the [MP3 Disky] section counts. The
  // keys are found whatever the case of their digits.
  folder.writeFile(
      QStringLiteral("old/songs.dat"),
      "[Iné]\n1A2B3C4D=Nie toto\n[MP3 Disky]\n1a2b3c4d=Rock CD 01\n9ABCDEF0=Meno dlhšie než pätnásť\n");

  const ConvertResult result = convert(OldForm::Version1);
  EXPECT_EQ(result.converted, 3);
  EXPECT_EQ(result.skippedCount(), 0);
  const QList<StoredSong> rows = stored();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].serial, 0x1A2B3C4D);
  EXPECT_EQ(rows[0].disklab, QStringLiteral("Rock CD 01"));
  // The 32 bits are kept and read as signed: 9ABCDEF0 is 2596069104, less 4294967296 gives
  // -1698898192.
  EXPECT_EQ(rows[1].serial, qint32(0x9ABCDEF0u));
  EXPECT_LT(rows[1].serial, 0);
  EXPECT_EQ(rows[1].disklab, QStringLiteral("Meno dlhšie než"));  // cut at 15 characters
  EXPECT_EQ(rows[2].disklab, QString());                          // no name for 00000BEE
  // First version tables have no track column, so the row's place, counted from 1, takes its part.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i].track, i + 1);
  EXPECT_EQ(rows[2].skladba, QStringLiteral("Žltý kôň"));
  // The path has 314 characters, and unlike the disk name it must not be cut.
  EXPECT_EQ(rows[2].subor, songs[2].subor) << "the path is kept whole";
  EXPECT_EQ(rows[0].sekundy, 181);
  EXPECT_EQ(rows[0].velkost, 3001);
  EXPECT_EQ(rows[0].interpret, QStringLiteral("Artist 1"));
}

TEST_F(ConversionTest, WithoutTheDiskNameFileEverySongHasAnEmptyDiskName) {
  writeVersion1Table(oldPath(), numberedSongs(4));
  // A missing disk name file is no error: all four songs still go in.
  ASSERT_EQ(convert(OldForm::Version1).converted, 4);
  for (const StoredSong& song : stored()) EXPECT_EQ(song.disklab, QString());
}

TEST_F(ConversionTest, RowsAreReadInTheOrderOfTheirIds) {
  QList<OldSong> songs = numberedSongs(3);
  // The rows are written with ids 30, 10 and 20, so by id they come as Song 2, Song 3, Song 1.
  // Tracks count in that order too, not in the order of writing.
  songs[0].id = 30;
  songs[1].id = 10;
  songs[2].id = 20;
  writeVersion1Table(oldPath(), songs);
  ASSERT_EQ(convert(OldForm::Version1).converted, 3);
  const QList<StoredSong> rows = stored();
  EXPECT_EQ(rows[0].skladba, QStringLiteral("Song 2"));
  EXPECT_EQ(rows[0].track, 1);
  EXPECT_EQ(rows[1].skladba, QStringLiteral("Song 3"));
  EXPECT_EQ(rows[2].skladba, QStringLiteral("Song 1"));
  EXPECT_EQ(rows[2].track, 3);
}

TEST_F(ConversionTest, ARowWhoseDiskIsNotHexadecimalIsSkippedAndReportedAndTheRestGoOn) {
  QList<OldSong> songs = numberedSongs(5);
  songs[1].disk = QStringLiteral("CD-07");
  songs[3].disk = QStringLiteral("123456789");  // more than 32 bits
  writeVersion1Table(oldPath(), songs);
  QList<std::pair<int, QString>> notices;
  ConvertHooks hooks;
  // Called once for each skipped row, with its place counted from 1: songs[1] is reported as row 2
  // and songs[3] as row 4.
  hooks.notice = [&notices](ConvertNotice notice, int row, const QString& subject) {
    EXPECT_EQ(notice, ConvertNotice::DiskNotHexadecimal);
    notices.append({row, subject});
  };
  const ConvertResult result = convert(OldForm::Version1, hooks);
  EXPECT_EQ(result.converted, 3);
  EXPECT_EQ(result.skipped.value(ConvertNotice::DiskNotHexadecimal), 2);
  // The result keeps a count for each kind of notice but only the first text that caused it.
  EXPECT_EQ(result.firstSubject.value(ConvertNotice::DiskNotHexadecimal), QStringLiteral("CD-07"));
  EXPECT_EQ(notices,
            (QList<std::pair<int, QString>>{{2, QStringLiteral("CD-07")}, {4, QStringLiteral("123456789")}}));
  const QList<StoredSong> rows = stored();
  ASSERT_EQ(rows.size(), 3);
  // Tracks stay the rows' places in the old table.
  EXPECT_EQ(rows[1].track, 3);
  // Skipped rows still use up their number, so the three songs left have tracks 1, 3 and 5.
  EXPECT_EQ(rows[2].track, 5);
}

TEST(ParseDiskSerial, HexadecimalDigitsUpToThirtyTwoBits) {
  struct Case {
    const char* text;
    bool ok;
    qint32 serial;
  };
  // Spaces around the digits and leading zeros are accepted, so twelve digits can pass while
  // 100000000, which needs 33 bits, fails. A sign or a 0x prefix is refused. Values from 80000000
  // up become negative, with FFFFFFFF as -1.
  const Case cases[] = {{"1A2B3C4D", true, 0x1A2B3C4D},
                        {" ff ", true, 255},
                        {"80000000", true, qint32(0x80000000u)},
                        {"FFFFFFFF", true, -1},
                        {"000012345678", true, 0x12345678},
                        {"", false, 0},
                        {"0x12", false, 0},
                        {"12G4", false, 0},
                        {"100000000", false, 0},
                        {"-1", false, 0}};
  for (const Case& c : cases) {
    qint32 serial = 0;
    EXPECT_EQ(ParseDiskSerial(QString::fromLatin1(c.text), &serial), c.ok) << c.text;
    // After a refusal the value left in serial is not checked, so callers should go by the return
    // value.
    if (c.ok) {
      EXPECT_EQ(serial, c.serial) << c.text;
    }
  }
}

TEST_F(ConversionTest, SixtyRowsReportTheCountAtTwentyFiveAndFifty) {
  writeVersion1Table(oldPath(), numberedSongs(60));
  QList<int> counts;
  ConvertHooks hooks;
  hooks.progress = [&counts](int converted) { counts << converted; };
  const ConvertResult result = convert(OldForm::Version1, hooks);
  // Progress comes only at full multiples of 25, so the final count of 60 has to be taken from the
  // result.
  EXPECT_EQ(counts, (QList<int>{25, 50}));
  EXPECT_EQ(result.converted, 60);
  EXPECT_EQ(target->CountSongs(), 60);
}

TEST_F(ConversionTest, AbortStopsAtTheNextMultipleOfTwentyFiveAndKeepsWhatWentIn) {
  writeVersion1Table(oldPath(), numberedSongs(60));
  ConvertHooks hooks;
  // Answers yes from the start, yet 25 rows go in, because the hook is asked only at each multiple
  // of 25.
  hooks.aborted = [] { return true; };
  const ConvertResult result = convert(OldForm::Version1, hooks);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.converted, 25);
  EXPECT_EQ(target->CountSongs(), 25);
}

// The rows go into an empty table without its indexes, which are made when they are in.
TEST_F(ConversionTest, TheNewTableHasAllItsIndexesAfterAWholeAndAStoppedConversion) {
  const QStringList made = indexes();
  // Guards the comparisons below, which two empty lists would also pass.
  ASSERT_GE(made.size(), 4);
  writeVersion1Table(oldPath(), numberedSongs(60));
  EXPECT_EQ(convert(OldForm::Version1).converted, 60);
  EXPECT_EQ(indexes(), made);

  // -1 removes all songs. The table must be empty again for the second load to run without its
  // indexes.
  ASSERT_TRUE(target->DeleteSongs(-1));
  ConvertHooks hooks;
  hooks.aborted = [] { return true; };
  EXPECT_TRUE(convert(OldForm::Version1, hooks).stopped);
  EXPECT_EQ(indexes(), made);
  QSqlQuery query(target->database());
  // With "indexed by", SQLite refuses the statement if songs_serial is missing or cannot be used,
  // so its success shows a working index, and the count shows that it covers the 25 rows kept.
  ASSERT_TRUE(
      query.exec(QStringLiteral("select count(*) from songs indexed by songs_serial where serial > 0")));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 25);
}

TEST_F(ConversionTest, IndexesThatALoadCutShortLeftMissingAreMadeAtTheNextOpening) {
  const QStringList made = indexes();
  // Puts the table into the state that an interrupted load leaves behind: the indexes are dropped
  // and nothing has made them again.
  EXPECT_EQ(target->dropIndexes().size(), made.size());
  EXPECT_TRUE(indexes().isEmpty());
  const QString path = target->filePath();
  // The path is copied first and the old object destroyed, so that the table is closed before it
  // is opened anew. It is open() that makes the missing indexes.
  target.reset();
  target = std::make_unique<SongTable>(path);
  ASSERT_TRUE(target->open());
  EXPECT_EQ(indexes(), made);
}

TEST_F(ConversionTest, SecondVersionTablesOfEveryFormKeepTheirValues) {
  for (const Version2Shape shape :
       {Version2Shape::Current, Version2Shape::Narrow, Version2Shape::WithoutTrack}) {
    SCOPED_TRACE(int(shape));
    // The loop shares one target, so the rows of the previous shape must go before the next three
    // are counted.
    ASSERT_TRUE(target->DeleteSongs(-1));
    QList<OldSong> songs = numberedSongs(3);
    songs[0].serial = -5;
    songs[0].disklab = QStringLiteral("Disk č. 5");
    songs[0].track = 7;
    songs[1].serial = 0x7FFFFFFF;
    songs[1].track = 2;
    songs[2].track = 12;
    // Fills the artist column to its full width, 50 characters in the narrow shape and 128 in the
    // others, with a letter outside ASCII.
    songs[2].interpret = QString(shape == Version2Shape::Narrow ? 50 : 128, QChar(0x10D));  // č
    writeVersion2Table(oldPath(), songs, shape);

    ParadoxTable old(oldPath());
    ASSERT_TRUE(old.open());
    // Starts with the wrong form, so the check below passes only if RecogniseForm really sets it.
    OldForm form = OldForm::Version1;
    ASSERT_TRUE(RecogniseForm(old, &form));
    EXPECT_EQ(form, OldForm::Version2);

    ASSERT_EQ(convert(OldForm::Version2).converted, 3);
    const QList<StoredSong> rows = stored();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].serial, -5);
    EXPECT_EQ(rows[0].disklab, QStringLiteral("Disk č. 5"));
    EXPECT_EQ(rows[1].serial, 0x7FFFFFFF);
    EXPECT_EQ(rows[2].subor, songs[2].subor);
    EXPECT_EQ(rows[2].sekundy, 183);
    EXPECT_EQ(rows[2].interpret, songs[2].interpret.left(128));
    // A second version table without a track column gives 0, not the row's place as in the first
    // version.
    const bool withTrack = shape != Version2Shape::WithoutTrack;
    EXPECT_EQ(rows[0].track, withTrack ? 7 : 0);
    EXPECT_EQ(rows[2].track, withTrack ? 12 : 0);
  }
}

TEST_F(ConversionTest, ATableWithoutTheColumnsOfItsFormIsRecognisedAsNeither) {
  writeParadoxTable(oldPath(), {{"nazov", kParadoxText, 20}, {"disk", kParadoxText, 8}},
                    {{QByteArray("a"), QByteArray("1")}});
  ParadoxTable old(oldPath());
  ASSERT_TRUE(old.open());
  OldForm form;
  EXPECT_FALSE(RecogniseForm(old, &form));
  // "disk" is a first version column that this table has, so it is not among the missing ones; the
  // extra "nazov" does not matter.
  EXPECT_EQ(MissingColumns(old, OldForm::Version1),
            (QStringList{"skladba", "interpret", "album", "sekundy", "velkost", "subor"}));
  writeVersion1Table(oldPath(), numberedSongs(1));
  ParadoxTable first(oldPath());
  ASSERT_TRUE(first.open());
  ASSERT_TRUE(RecogniseForm(first, &form));
  EXPECT_EQ(form, OldForm::Version1);
  EXPECT_EQ(MissingColumns(first, OldForm::Version2), (QStringList{"serial", "disklab"}));  // track may lack
}

// The old catalogue's folder as it is: every file's name and bytes.
QMap<QString, QByteArray> snapshot(const QString& folder) {
  QMap<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
  while (it.hasNext()) {
    QFile file(it.next());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    files.insert(it.fileName(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
  }
  return files;
}

TEST_F(ConversionTest, TheOldCatalogueStaysByteForByteAsItWas) {
  writeVersion1Table(oldPath(QStringLiteral("SONGS.DB")), numberedSongs(40));
  // The table writer names the companion file with a small .mb, so it is renamed to have all three
  // files in capitals. The key check below confirms that the rename worked.
  QFile::rename(oldPath(QStringLiteral("SONGS.mb")), oldPath(QStringLiteral("SONGS.MB")));
  folder.writeFile(QStringLiteral("old/SONGS.DAT"), "[MP3 Disky]\n1A2B3C4D=CD\n");
  const QMap<QString, QByteArray> before = snapshot(folder.path(QStringLiteral("old")));
  ASSERT_EQ(before.keys(), (QStringList{"SONGS.DAT", "SONGS.DB", "SONGS.MB"}));

  const ConvertResult result = convert(OldForm::Version1, {}, QStringLiteral("SONGS.DB"));
  EXPECT_EQ(result.converted, 40);
  EXPECT_EQ(stored().at(0).disklab, QStringLiteral("CD")) << "companion files found in any letter case";
  // Equal maps mean that no file was added, removed, renamed or changed while the table was read.
  EXPECT_EQ(snapshot(folder.path(QStringLiteral("old"))), before);
}

}  // namespace
