/*
 * Checks how the songs stored for a disk are brought in line with the files now on it.
 * ImportedDisk builds a real database by importing four files through ImportSession; a test then
 * changes files or rows, runs UpdateDisk and compares the counts and the stored rows. New and
 * changed files are written to the database by the update itself, while songs whose files are gone
 * are only reported and stay until RemoveMissingSongs is called with that list.
 */
#include "import/disk_update.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <functional>

#include "core/song_table.h"
#include "import/import_session.h"
#include "import/volumes.h"
#include "support/drive_mappings.h"
#include "support/mp3_maker.h"
#include "support/qstring_printer.h"
#include "support/song_files.h"
#include "support/temp_data_folder.h"

namespace {

// Equals the text 1A2B3C4D given to drive E below. The two must agree, since the imported songs
// carry this serial and the update looks the disk up by what the drive reports.
constexpr qint32 kSerial = 0x1A2B3C4D;

// A database "rock" that holds disk E (CD07) as imported: a.mp3, b.mp3, Rock/c.mp3 and
// Rock/d.mp3; drive F is empty, drive G holds a disk the database does not know.
struct ImportedDisk {
  // Returns void because the ASSERT macros need it. They leave only this method, so callers wrap
  // the call in ASSERT_NO_FATAL_FAILURE to stop as well.
  void make() {
    disk = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
    drives.addEmpty(QLatin1Char('F'));
    const QString other = drives.addDisk(QLatin1Char('G'), QStringLiteral("NEW"), QStringLiteral("0BADF00D"));
    ASSERT_TRUE(writeBytes(other + QStringLiteral("/x.mp3"), smallMp3()));
    for (const char* name : {"a.mp3", "b.mp3", "Rock/c.mp3", "Rock/d.mp3"})
      ASSERT_TRUE(writeBytes(disk + QLatin1Char('/') + QLatin1String(name), smallMp3()));
    // Taken after the three drives are mapped, since the cases update E, F and G through this one
    // table.
    volumes = drives.volumes();
    const QString file = folder.dataFolder() + QStringLiteral("/rock.db");
    QDir().mkpath(folder.dataFolder());
    ASSERT_TRUE(SongTable::CreateSongTable(file));
    table = std::make_unique<SongTable>(file);
    ASSERT_TRUE(table->open());
    ImportHooks hooks;
    // Gives a fixed identity, so the import needs neither a catalogue nor a dialog.
    hooks.diskIdentity = [](QChar) -> std::optional<TVolumeInfo> {
      return TVolumeInfo{QStringLiteral("CD07"), kSerial};
    };
    ImportSession session(*table, volumes, hooks);
    session.importFolder(disk, QStringLiteral(".mp3"));
    ASSERT_TRUE(session.finish());
    ASSERT_EQ(session.ImportCount(), 4);
  }

  // The stored fields of every song, in path order.
  QStringList rows() {
    QSqlQuery query(table->database());
    EXPECT_TRUE(
        query.exec(QStringLiteral("select subor, skladba, interpret, album, track, sekundy, velkost, "
                                  "disklab, serial from songs order by subor, skladba_id")));
    QStringList all;
    while (query.next()) {
      QStringList fields;
      for (int i = 0; i < 9; ++i) fields << query.value(i).toString();
      all << fields.join(QLatin1Char('|'));
    }
    return all;
  }

  DiskUpdateResult update(const QString& path) {
    DiskUpdateOptions options;
    options.readerThreads = 1;
    return UpdateDisk(*table, volumes, path, {}, options);
  }

  TempDataFolder folder;
  DriveMappings drives;
  QString disk;
  Volumes volumes;
  // Declared last and so destroyed first, before the temporary folder that holds its database
  // file.
  std::unique_ptr<SongTable> table;
};

struct UpdateCase {
  const char* name;
  // Alters the files of disk E between the import and the update. An ASSERT inside it leaves only
  // the lambda, not the test.
  std::function<void(const QString& disk)> change;
  const char* path;
  DiskUpdateOutcome outcome;
  int added;
  int changed;
  int unchanged;
  QStringList missing;
  int songsAfter;
};

TEST(DiskUpdate, ComparesTheFilesOfTheDiskOrOfOneFolderWithTheStoredSongs) {
  // Written over b.mp3 by the "changed size" case, which relies on its size differing from that of
  // smallMp3().
  const QByteArray longer = encodeMp3(Mp3Recipe{3.0});
  const UpdateCase cases[] = {
      {"unchanged", [](const QString&) {}, "E:\\", DiskUpdateOutcome::Done, 0, 0, 4, {}, 4},
      {"new file",
       [](const QString& d) { ASSERT_TRUE(writeBytes(d + QStringLiteral("/Pop/e.mp3"), smallMp3())); },
       "E:\\",
       DiskUpdateOutcome::Done,
       1,
       0,
       4,
       {},
       5},
      {"changed size",
       [&](const QString& d) { ASSERT_TRUE(writeBytes(d + QStringLiteral("/b.mp3"), longer)); },
       "E:\\",
       DiskUpdateOutcome::Done,
       0,
       1,
       3,
       {},
       4},
      {"removed",
       [](const QString& d) { ASSERT_TRUE(QFile::remove(d + QStringLiteral("/Rock/c.mp3"))); },
       "E:\\",
       DiskUpdateOutcome::Done,
       0,
       0,
       3,
       {QStringLiteral("E:\\Rock\\c.mp3")},
       4},
      {"empty drive", [](const QString&) {}, "F:\\", DiskUpdateOutcome::DriveUnreadable, 0, 0, 0, {}, 4},
      {"disk not in the database",
       [](const QString&) {},
       "G:\\",
       DiskUpdateOutcome::UnknownDisk,
       0,
       0,
       0,
       {},
       4},
      {"folder below the root",
       [](const QString& d) {
         ASSERT_TRUE(QFile::remove(d + QStringLiteral("/a.mp3")));  // outside the folder: not compared
         // Rock held c.mp3 and d.mp3. With e.mp3 added and d.mp3 removed, the result is one added,
         // one unchanged and one missing, and the database grows from 4 to 5 rows because the row
         // of d.mp3 stays.
         ASSERT_TRUE(writeBytes(d + QStringLiteral("/Rock/e.mp3"), smallMp3()));
         ASSERT_TRUE(QFile::remove(d + QStringLiteral("/Rock/d.mp3")));
       },
       "E:\\Rock",
       DiskUpdateOutcome::Done,
       1,
       0,
       1,
       {QStringLiteral("E:\\Rock\\d.mp3")},
       5},
  };
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, because a case changes both the files and the rows.
    ImportedDisk imported;
    ASSERT_NO_FATAL_FAILURE(imported.make());
    c.change(imported.disk);
    // Read after the files were changed but before the update, so a difference found later comes
    // from UpdateDisk.
    const QStringList before = imported.rows();
    const DiskUpdateResult result = imported.update(QString::fromUtf8(c.path));
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.added, c.added);
    EXPECT_EQ(result.changed, c.changed);
    EXPECT_EQ(result.unchanged, c.unchanged);
    QStringList missing;
    for (const MissingSong& song : result.missing) missing << song.path;
    EXPECT_EQ(missing, c.missing);
    EXPECT_EQ(result.refused, 0);
    EXPECT_EQ(imported.table->CountSongs(), c.songsAfter);  // missing songs stay until removed
    // Missing songs alone must not alter a row, so the "removed" case is compared here too,
    // although its outcome is Done.
    if (c.outcome != DiskUpdateOutcome::Done || (c.added == 0 && c.changed == 0)) {
      EXPECT_EQ(imported.rows(), before);
    }
    if (c.outcome == DiskUpdateOutcome::Done) {
      EXPECT_EQ(result.diskName, QStringLiteral("CD07"));
    }
  }
}

TEST(DiskUpdate, ReReadTakesWhatTheFileGivesAndKeepsTheUsersOtherValues) {
  ImportedDisk imported;
  ASSERT_NO_FATAL_FAILURE(imported.make());
  QSqlQuery edit(imported.table->database());
  // Edits the rows only. The files stay as they were, so a.mp3 must still count as unchanged and
  // keep these values.
  ASSERT_TRUE(edit.exec(QStringLiteral(
      "update songs set interpret = 'Queen', album = 'Best', skladba = 'Edited' where subor like '%a.mp3' or "
      "subor like '%b.mp3'")));
  // b.mp3 becomes a longer file whose tag gives a title and an album but no artist.
  const QString b = imported.disk + QStringLiteral("/b.mp3");
  ASSERT_TRUE(makeMp3(b, Mp3Recipe{3.0}));
  TagSpec tag;
  tag.title = QStringLiteral("New Title");
  tag.album = QStringLiteral("Fresh");
  ASSERT_TRUE(writeTags(b, tag));

  const DiskUpdateResult result = imported.update(QStringLiteral("E:\\"));
  // Only b.mp3 counts: its file differs from the stored song, whereas the edited row of a.mp3 does
  // not make that file a changed one.
  EXPECT_EQ(result.changed, 1);
  QSqlQuery query(imported.table->database());
  ASSERT_TRUE(
      query.exec(QStringLiteral("select subor, skladba, interpret, album, sekundy, velkost from songs "
                                "where subor like '%a.mp3' or subor like '%b.mp3' order by subor")));
  ASSERT_TRUE(query.next());  // a.mp3 did not change: the user's values stay
  EXPECT_EQ(query.value(1).toString(), QStringLiteral("Edited"));
  EXPECT_EQ(query.value(2).toString(), QStringLiteral("Queen"));
  ASSERT_TRUE(query.next());  // b.mp3: new length, size, title and album; the artist the file lacks stays
  EXPECT_EQ(query.value(1).toString(), QStringLiteral("New Title"));
  EXPECT_EQ(query.value(2).toString(), QStringLiteral("Queen"));
  EXPECT_EQ(query.value(3).toString(), QStringLiteral("Fresh"));
  EXPECT_EQ(query.value(4).toInt(), 3);
  // velkost holds whole kilobytes, rounded down: a file of 2500 bytes gives 2500 / 1024 = 2. The
  // size is read after the tags were written, so it includes them.
  EXPECT_EQ(query.value(5).toLongLong(), QFileInfo(b).size() / 1024);
}

TEST(DiskUpdate, MissingSongsGoOnlyWhenRemovedAndAStopWhileWalkingChangesNothing) {
  ImportedDisk imported;
  ASSERT_NO_FATAL_FAILURE(imported.make());
  ASSERT_TRUE(QFile::remove(imported.disk + QStringLiteral("/a.mp3")));
  ASSERT_TRUE(writeBytes(imported.disk + QStringLiteral("/new.mp3"), smallMp3()));

  // The disk already differs from the database by one removed and one new file, so an update that
  // ignored the stop would be noticed.
  const QStringList before = imported.rows();
  DiskUpdateHooks stopAtOnce;
  stopAtOnce.aborted = [] { return true; };
  const DiskUpdateResult stopped =
      UpdateDisk(*imported.table, imported.volumes, QStringLiteral("E:\\"), stopAtOnce);
  EXPECT_EQ(stopped.outcome, DiskUpdateOutcome::Stopped);
  // a.mp3 is gone, yet it is not reported: a walk cut short cannot tell a removed file from one it
  // has not reached.
  EXPECT_TRUE(stopped.missing.isEmpty());
  EXPECT_EQ(imported.rows(), before);

  const DiskUpdateResult result = imported.update(QStringLiteral("E:\\"));
  ASSERT_EQ(result.missing.size(), 1);
  EXPECT_EQ(RemoveMissingSongs(*imported.table, result.missing), 1);
  QSqlQuery query(imported.table->database());
  ASSERT_TRUE(query.exec(QStringLiteral("select count(*) from songs where subor = 'E:\\a.mp3'")));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 0);
  // Four imported songs plus new.mp3 make five, and removing a.mp3 leaves four.
  EXPECT_EQ(imported.table->CountSongs(), 4);  // three kept, one added
}

}  // namespace
