/*
 * Checks how a drive letter is turned into a disk's name and serial number. Each test maps drives
 * with DriveMappings, takes a Volumes table from them and passes it, with a Catalogue whose
 * database may already hold songs, to the functions under test. A serial stored with a name gets
 * that name back, an unknown serial gets its volume label if no other disk uses it, and otherwise
 * the user is asked through ScriptedDialogs. The scripted answers are queued before AskDiskName
 * runs, because the prompt repeats until a free name is confirmed.
 */
#include "import/disk_identity.h"

#include <gtest/gtest.h>

#include "core/catalogue.h"
#include "core/song_table.h"
#include "support/drive_mappings.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

const QString kCaption = QStringLiteral("Názov disku");
const QString kPrompt = QStringLiteral("Nový názov disku :");

// A catalogue whose current database holds one song on each of the disks given.
class DiskIdentityTest : public ::testing::Test {
 protected:
  DiskIdentityTest() : catalogue(dialogs) {
    catalogue.DataFolder = folder.dataFolder();
    SongTable::CreateSongTable(folder.dataFolder() + QStringLiteral("/rock.db"));
    catalogue.setCurrentTable(QStringLiteral("rock.db"));
  }
  // The ASSERT macros return from this helper only: a failed insert marks the test as failed, but
  // the calling test still goes on.
  void storeDisk(qint32 serial, const QString& name) {
    TSongInfo song;
    song.serial = serial;
    song.disklab = name;
    song.skladba = name;
    ASSERT_NE(catalogue.table(), nullptr);
    ASSERT_TRUE(catalogue.table()->InsertSong(song));
  }

  TempDataFolder folder;
  ScriptedDialogs dialogs;
  // Has to stay below dialogs: members are built in the order of declaration, and the constructor
  // passes dialogs to the catalogue.
  Catalogue catalogue;
  DriveMappings mappings;
};

}  // namespace

TEST_F(DiskIdentityTest, DriveListInLetterOrderWithUnreadableDrives) {
  // Serials are given as hexadecimal text and come back as signed 32-bit numbers: 0000000C is 12,
  // and FFFFFFF0 is 4294967280, which wraps to 4294967280 - 4294967296 = -16.
  mappings.addDisk(QLatin1Char('C'), QStringLiteral("SYSTEM"), QStringLiteral("0000000C"));
  mappings.addEmpty(QLatin1Char('D'), QStringLiteral("cdrom"));
  mappings.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("FFFFFFF0"),
                   QStringLiteral("cdrom"));
  mappings.addEmpty(QLatin1Char('G'), QStringLiteral("removable"));
  const Volumes volumes = mappings.volumes();
  EXPECT_EQ(GetDriveLetters(volumes), QStringLiteral("CDEG"));
  catalogue.setCDDriveLetter(QLatin1Char('?'));
  BuildDriveList(catalogue, volumes);
  // Each entry is serial=letter. D and G hold no disk and both get -1, so only the letter tells
  // them apart.
  EXPECT_EQ(catalogue.DriveList, (QStringList{QStringLiteral("12=C"), QStringLiteral("-1=D"),
                                              QStringLiteral("-16=E"), QStringLiteral("-1=G")}));

  const TVolumeInfo e = ReadVolumeInfo(volumes, QLatin1Char('e'));
  EXPECT_EQ(e.VolLabel, QStringLiteral("CD07"));
  EXPECT_EQ(e.VolSerial, -16);
  // D is mapped but empty, F and A are not mapped. Both kinds give the same answer, so a caller
  // cannot tell an empty drive from an absent one by it.
  for (const char letter : {'D', 'F', 'A'}) {
    const TVolumeInfo none = ReadVolumeInfo(volumes, QLatin1Char(letter));
    EXPECT_EQ(none.VolSerial, -1) << letter;
    EXPECT_TRUE(none.VolLabel.isEmpty()) << letter;
  }
}

TEST_F(DiskIdentityTest, ChoiceOfTheCdDrive) {
  mappings.addDisk(QLatin1Char('C'), {}, QStringLiteral("1"));
  mappings.addEmpty(QLatin1Char('D'), QStringLiteral("cdrom"));
  mappings.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("2"), QStringLiteral("cdrom"));
  const Volumes volumes = mappings.volumes();
  struct Case {
    QChar before;
    QChar after;
  };
  const Case cases[] = {
      {QLatin1Char('?'), QLatin1Char('D')},  // none chosen: the first CD-ROM drive
      {QChar(), QLatin1Char('D')},           // before the settings are loaded
      {QLatin1Char('E'), QLatin1Char('E')},  // a CD-ROM drive stays even with D before it
      {QLatin1Char('e'), QLatin1Char('e')}, {QLatin1Char('C'), QLatin1Char('D')},  // not a CD-ROM drive
      {QLatin1Char('Z'), QLatin1Char('D')},                                        // no such drive
  };
  // The cases share one catalogue, so each sets its own starting letter; otherwise it would begin
  // with the one chosen in the case before.
  for (const Case& c : cases) {
    catalogue.setCDDriveLetter(c.before);
    BuildDriveList(catalogue, volumes);
    EXPECT_EQ(catalogue.CDDriveLetter(), c.after) << QString(c.before).toStdString();
  }

  DriveMappings noCd;
  noCd.addDisk(QLatin1Char('C'), {}, QStringLiteral("1"));
  // The last case above left D chosen. Starting from '?' again shows that without a CD-ROM drive
  // the letter stays unset.
  catalogue.setCDDriveLetter(QLatin1Char('?'));
  BuildDriveList(catalogue, noCd.volumes());
  EXPECT_EQ(catalogue.CDDriveLetter(), QLatin1Char('?'));
  EXPECT_EQ(catalogue.DriveList, QStringList{QStringLiteral("1=C")});
}

TEST_F(DiskIdentityTest, FindDiskNameCases) {
  storeDisk(100, QStringLiteral("CD07"));
  storeDisk(200, QStringLiteral("Rock"));
  storeDisk(250, QStringLiteral("ČAJ"));
  // Exactly 15 characters, so a longer proposal can collide with it once cut: "Long name abcdefgh"
  // becomes "Long name abcde".
  storeDisk(260, QStringLiteral("Long name abcde"));
  storeDisk(270, QString());
  struct Case {
    qint32 serial;
    QString proposed;
    QString answer;
  };
  // An empty answer means that the proposed name cannot be used. The pair ČAJ and čaj checks that
  // case is ignored beyond ASCII too.
  const Case cases[] = {
      {100, QStringLiteral("New label"), QStringLiteral("CD07")},  // known disk: its stored name
      {100, QString(), QStringLiteral("CD07")},
      {300, QStringLiteral("Free"), QStringLiteral("Free")},
      {300, QStringLiteral("rock"), QString()},  // another disk's name in another case
      {300, QStringLiteral("čaj"), QString()},
      {300, QString(), QString()},
      {300, QStringLiteral("Long name abcdefgh"), QString()},  // stored cut to 15: taken
      {300, QStringLiteral("Another long name"), QStringLiteral("Another long na")},
      {270, QStringLiteral("Named now"), QStringLiteral("Named now")},  // stored without a name
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindDiskName(catalogue, c.serial, c.proposed), c.answer)
        << c.serial << " " << c.proposed.toStdString();
  }
  catalogue.setCurrentTable(QStringLiteral("missing.db"));
  EXPECT_EQ(FindDiskName(catalogue, 300, QStringLiteral("Free")), QString()) << "a failure takes every name";
}

TEST_F(DiskIdentityTest, AskDiskNameWithoutPrompt) {
  // The serial is hexadecimal here because the drive below gives its own as the text "100", which
  // is read as 0x100 = 256.
  storeDisk(0x100, QStringLiteral("Stored"));
  mappings.addDisk(QLatin1Char('E'), QStringLiteral("NEWLABEL"), QStringLiteral("100"),
                   QStringLiteral("cdrom"));
  mappings.addDisk(QLatin1Char('F'), QStringLiteral("FREE"), QStringLiteral("200"), QStringLiteral("cdrom"));
  const Volumes volumes = mappings.volumes();

  const TVolumeInfo known = AskDiskName(catalogue, volumes, QLatin1Char('E'));
  EXPECT_EQ(known.VolLabel, QStringLiteral("Stored"));
  EXPECT_EQ(known.VolSerial, 0x100);
  const TVolumeInfo free = AskDiskName(catalogue, volumes, QLatin1Char('F'));
  EXPECT_EQ(free.VolLabel, QStringLiteral("FREE"));
  EXPECT_EQ(free.VolSerial, 0x200);
  EXPECT_EQ(dialogs.count(QStringLiteral("name")), 0);
}

TEST_F(DiskIdentityTest, TakenLabelBringsThePromptUntilAFreeNameIsConfirmed) {
  storeDisk(1, QStringLiteral("CD07"));
  storeDisk(2, QStringLiteral("CD08"));
  mappings.addDisk(QLatin1Char('E'), QStringLiteral("cd07"), QStringLiteral("3"), QStringLiteral("cdrom"));
  dialogs.answerName(QStringLiteral("Cd08"));  // taken as well
  dialogs.cancelName();                        // Cancel does not end the prompt
  dialogs.answerName(QStringLiteral("CD09"));
  // One call, three prompts: cd07 clashes with serial 1, Cd08 clashes with serial 2, the cancel
  // gives no name, and CD09 is free.
  const TVolumeInfo info = AskDiskName(catalogue, mappings.volumes(), QLatin1Char('E'));
  EXPECT_EQ(info.VolLabel, QStringLiteral("CD09"));
  EXPECT_EQ(info.VolSerial, 3);
  ASSERT_EQ(dialogs.count(QStringLiteral("name")), 3);
  const auto& first = dialogs.shown()[0];
  EXPECT_EQ(first.caption, kCaption);
  EXPECT_EQ(first.text, kPrompt);
  EXPECT_EQ(first.maxLength, 15);
  EXPECT_EQ(first.field, QStringLiteral("cd07")) << "the taken label is offered for editing";
  EXPECT_EQ(dialogs.shown()[1].field, QStringLiteral("Cd08"));
}

TEST_F(DiskIdentityTest, UnreadableDriveAsksForAName) {
  // Serial -1 is therefore found in the database, but without a name, so the prompt still has to
  // come.
  storeDisk(-1, QString());  // songs of unreadable drives stored without a name
  mappings.addEmpty(QLatin1Char('D'));
  dialogs.answerName(QStringLiteral("Unknown"));
  const TVolumeInfo info = AskDiskName(catalogue, mappings.volumes(), QLatin1Char('D'));
  EXPECT_EQ(info.VolSerial, -1);
  EXPECT_EQ(info.VolLabel, QStringLiteral("Unknown"));
  ASSERT_EQ(dialogs.count(QStringLiteral("name")), 1);
  EXPECT_EQ(dialogs.shown()[0].field, QString());
}

TEST_F(DiskIdentityTest, CancelEndsThePromptOnlyWhenTheDatabaseCannotBeRead) {
  mappings.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("3"));
  catalogue.setCurrentTable(QStringLiteral("missing.db"));
  // "Typed" is refused because every name counts as taken when the database cannot be read. The
  // cancel then ends the prompt, leaving the label empty but keeping the serial read from the
  // drive.
  dialogs.answerName(QStringLiteral("Typed"));
  dialogs.cancelName();
  const TVolumeInfo info = AskDiskName(catalogue, mappings.volumes(), QLatin1Char('E'));
  EXPECT_EQ(info.VolLabel, QString());
  EXPECT_EQ(info.VolSerial, 3);
  EXPECT_EQ(dialogs.count(QStringLiteral("name")), 2);
}
