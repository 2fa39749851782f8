/*
 * Checks the commands that change the catalogue tree from the command line: rename, delete and
 * transfer, on a node or on a whole database. The fixture builds two small databases, rock and
 * pop, in a temporary data folder. A test calls run() and then reads the database back through
 * songs(), so it compares the stored rows as well as the exit status and messages. Steps within a
 * test build on each other, since the databases are made once per test.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/song_table.h"
#include "support/cli_run.h"
#include "support/qstring_printer.h"
#include "support/song_columns.h"
#include "support/song_files.h"
#include "support/temp_data_folder.h"

namespace {

class TreeCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qeen and Queen are separate artists, so renaming one to the other merges them. CD07 has
    // serial 1 here and 9 in pop: two different disks with one name, which the transfer test needs
    // for its clash.
    make(QStringLiteral("rock"), {{"Qeen", "One", "Best", "CD07", 1},
                                  {"Queen", "Two", "Best", "CD07", 1},
                                  {"Qeen", "Three", "Live", "CD08", 2},
                                  {"Abba", "Four", "Gold", "CD08", 2}});
    make(QStringLiteral("pop"), {{"Abba", "Five", "Gold", "CD07", 9}});
  }

  struct Row {
    const char *artist, *title, *album, *disk;
    qint32 serial;
  };
  // The table object is local and is gone before the command runs. A failed ASSERT leaves only
  // this function, but GoogleTest then skips the test body because SetUp had a fatal failure.
  void make(const QString& name, std::initializer_list<Row> rows) {
    const QString file = path(name);
    ASSERT_TRUE(SongTable::CreateSongTable(file));
    SongTable table(file);
    ASSERT_TRUE(table.open());
    for (const Row& row : rows) {
      TSongInfo song;
      song.interpret = QString::fromUtf8(row.artist);
      song.skladba = QString::fromUtf8(row.title);
      song.album = QString::fromUtf8(row.album);
      song.disklab = QString::fromUtf8(row.disk);
      song.serial = row.serial;
      song.subor = QStringLiteral("E:\\") + song.skladba + QStringLiteral(".mp3");
      ASSERT_TRUE(table.InsertSong(song));
    }
  }
  QString path(const QString& name) const {
    return folder.dataFolder() + QLatin1Char('/') + name + QStringLiteral(".db");
  }

  CliRun run(const QStringList& arguments) {
    return RunCli(QStringList{QStringLiteral("--data"), folder.dataFolder()} + arguments);
  }

  // One "artist|album|disk" text per song. The tests rely on the order in which the songs were
  // inserted.
  QStringList songs(const QString& name) { return artistAlbumDisk(path(name)); }

  TempDataFolder folder;
};

TEST_F(TreeCommands, RenameMergesArtistsAndRefusesWhatTheTreeRefuses) {
  CliRun merged = run({"rename", "--database", "rock", "--node", "I=Qeen", "--to", "Queen"});
  EXPECT_EQ(merged.status, 0) << merged.err.toStdString();
  EXPECT_EQ(merged.out, QStringLiteral("renamed 2\nmerged into the existing Queen\n"));
  // Songs One and Three change, on two disks, and the rows keep their places.
  EXPECT_EQ(songs("rock"),
            QStringList({"Queen|Best|CD07", "Queen|Best|CD07", "Queen|Live|CD08", "Abba|Gold|CD08"}));

  // The search narrows the rename to the songs it lets through.
  CliRun searched =
      run({"rename", "--database", "rock", "--node", "I=Queen", "--title", "Tw", "--to", "Queen II"});
  // Queen now has One, Two and Three, and "Tw" is found only in Two.
  EXPECT_EQ(searched.out, QStringLiteral("renamed 1\n"));
  EXPECT_EQ(songs("rock").at(1), QStringLiteral("Queen II|Best|CD07"));

  // Status 1 is for a well-formed request that the tree refuses, status 2 for wrong use of the
  // command. Names are compared without regard to case, so cd07 collides with CD07, and the
  // sixteen characters of 0123456789abcdef are one too many for a disk. Without --node the new
  // name is for the database itself, which is why "pop" is refused.
  const struct {
    QStringList arguments;
    int status;
    const char* message;
  } refusals[] = {
      {{"--node", "I=Abba", "--node", "L=CD08", "--to", "cd07"}, 1, "disks cannot share a name"},
      {{"--node", "I=Abba", "--to", ""}, 1, "a name cannot be empty"},
      {{"--node", "L=CD08", "--to", "0123456789abcdef"}, 1, "at most 15 characters"},
      {{"--node", "L=CD08", "--node", "D=Rock", "--to", "Pop"}, 1, "folder names cannot be renamed"},
      {{"--to", "pop"}, 1, "databases cannot share a name"},
      {{"--node", "X=1", "--to", "a"}, 2, "KIND one of I, A, L, D"},
      {{"--node", "I=Abba"}, 2, "--to NEW is missing"},
  };
  for (const auto& c : refusals) {
    const CliRun refused = run(QStringList{"rename", "--database", "rock"} + c.arguments);
    EXPECT_EQ(refused.status, c.status) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(refused.err.contains(QLatin1String(c.message))) << refused.err.toStdString();
  }
  // None of the refused calls may have changed a row, so the list is the one left by the two
  // renames above.
  EXPECT_EQ(songs("rock"),
            QStringList({"Queen|Best|CD07", "Queen II|Best|CD07", "Queen|Live|CD08", "Abba|Gold|CD08"}));

  CliRun database = run({"rename", "--database", "rock", "--to", "Rock 2"});
  EXPECT_EQ(database.status, 0) << database.err.toStdString();
  // The database file moves to the new name, so the old one must be gone and all four songs must
  // be found under the new one.
  EXPECT_FALSE(QFile::exists(path("rock")));
  EXPECT_EQ(songs("Rock 2").size(), 4);
}

TEST_F(TreeCommands, DeleteRemovesTheSongsOfANodeOrAWholeDatabase) {
  CliRun deleted = run({"delete", "--database", "rock", "--node", "L=CD08", "--node", "I=Qeen"});
  EXPECT_EQ(deleted.status, 0) << deleted.err.toStdString();
  // The nodes narrow each other: CD08 holds Three by Qeen and Four by Abba, and only Three fits
  // both, so one song goes and three stay.
  EXPECT_EQ(deleted.out, QStringLiteral("deleted 1\n"));
  EXPECT_EQ(songs("rock").size(), 3);

  CliRun database = run({"delete", "--database", "pop"});
  EXPECT_EQ(database.status, 0) << database.err.toStdString();
  EXPECT_FALSE(QFile::exists(path("pop")));
  // The database is already gone, so the second delete fails with 1.
  EXPECT_EQ(run({"delete", "--database", "pop"}).status, 1);
}

TEST_F(TreeCommands, RenameAndDeleteOfADatabaseLeaveAUsersFilesOfTheSameName) {
  // The names share their base with the database before or after the rename, so a command that
  // moved or removed files by base name alone would be caught.
  const QStringList own{QStringLiteral("rock.txt"), QStringLiteral("rock.bak"), QStringLiteral("rock.html"),
                        QStringLiteral("rock.ini"), QStringLiteral("rock.m3u"), QStringLiteral("metal.txt")};
  for (const QString& name : own)
    ASSERT_TRUE(writeBytes(folder.dataFolder() + QLatin1Char('/') + name, "mine"));
  // The order matters: the second step deletes the database that the first one has just named
  // metal.
  const struct {
    QStringList arguments;
    const char* gone;
  } steps[] = {{{"rename", "--database", "rock", "--to", "metal"}, "rock.db"},
               {{"delete", "--database", "metal"}, "metal.db"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.arguments.join(QLatin1Char(' ')).toStdString());
    const CliRun done = run(step.arguments);
    EXPECT_EQ(done.status, 0) << done.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder.dataFolder() + QLatin1Char('/') + QLatin1String(step.gone)));
    for (const QString& name : own) {
      QFile file(folder.dataFolder() + QLatin1Char('/') + name);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
      EXPECT_EQ(file.readAll(), QByteArray("mine")) << name.toStdString();
    }
  }
}

TEST_F(TreeCommands, TransferCopiesANodeAndNeedsADiskNameForAClash) {
  // CD07 of rock meets another disk CD07 in pop.
  CliRun clash = run({"transfer", "--database", "rock", "--node", "L=CD07", "--to-database", "pop"});
  // A clash that needs another option counts as wrong use, and nothing may have been copied by
  // then.
  EXPECT_EQ(clash.status, 2);
  EXPECT_TRUE(clash.err.contains(QStringLiteral("--disk-name"))) << clash.err.toStdString();
  EXPECT_EQ(songs("pop").size(), 1);

  CliRun named = run(
      {"transfer", "--database", "rock", "--node", "L=CD07", "--to-database", "pop", "--disk-name", "CD07b"});
  EXPECT_EQ(named.status, 0) << named.err.toStdString();
  EXPECT_EQ(named.out, QStringLiteral("copied 2\n"));
  // Only the copied songs take the new disk name; the CD07 that pop already had keeps its own.
  EXPECT_EQ(songs("pop"), QStringList({"Abba|Gold|CD07", "Qeen|Best|CD07b", "Queen|Best|CD07b"}));

  // The same disk again keeps the name the target knows it by.
  CliRun again = run({"transfer", "--database", "rock", "--node", "I=Qeen", "--to-database", "pop"});
  // The disk with serial 1 is already known to pop as CD07b, so no --disk-name is needed. Song One
  // is copied a second time, since a transfer does not leave out songs the target has. mid(3)
  // skips the three rows that were there before.
  EXPECT_EQ(again.out, QStringLiteral("copied 2\n"));
  EXPECT_EQ(songs("pop").mid(3), QStringList({"Qeen|Best|CD07b", "Qeen|Live|CD08"}));

  // A database cannot be copied into itself, and the target has to exist already.
  EXPECT_EQ(run({"transfer", "--database", "rock", "--to-database", "rock"}).status, 1);
  EXPECT_EQ(run({"transfer", "--database", "rock", "--to-database", "jazz"}).status, 1);
}

TEST_F(TreeCommands, HelpDocumentsTheCommands) {
  const CliRun help = run({"--help"});
  for (const char* synopsis :
       {"rename --database NAME [--node KIND=TEXT]...", "delete --database NAME", "transfer --database SRC"})
    EXPECT_TRUE(help.out.contains(QLatin1String(synopsis))) << synopsis;
}

}  // namespace
