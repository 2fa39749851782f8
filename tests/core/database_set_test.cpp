/*
 * Runs the commands that list, create, rename, empty and delete databases against real files in a
 * temporary folder, and compares the folder's contents with what each command may touch. The
 * fixture points a catalogue at that folder and gives it scripted dialogs, so answers have to be
 * queued before the command that asks for them. A typical test makes its files, picks one with
 * setCurrentTable, runs the command, then checks both the directory and the catalogue's current
 * table. Name rules and list matching need no files and run without the fixture. Creation is also
 * tested below the dialogs, by killing a forked child and by racing threads.
 */
#include "core/database_set.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

#include "core/catalogue.h"
#include "core/song_table.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

const QString kCaption = QStringLiteral("Nová databáza");
const QString kPrompt = QStringLiteral("Názov súboru databázy :");

// Sorting is case-sensitive, so capitals come first: "Rock.db-x" stands before "metal.db" in the
// lists expected below.
QStringList sorted(QStringList list) {
  list.sort();
  return list;
}

class DatabaseSetTest : public ::testing::Test {
 protected:
  DatabaseSetTest() : catalogue(dialogs) { catalogue.DataFolder = folder.dataFolder(); }

  // A database with `songs` rows and the companion files the engine may leave.
  void makeDatabase(const QString& name, int songs = 0, const QStringList& companions = {}) {
    const QString path = folder.dataFolder() + QLatin1Char('/') + name + QStringLiteral(".db");
    // A failed ASSERT here leaves only this helper, not the test that called it; the test goes on
    // and fails at its own checks.
    ASSERT_TRUE(SongTable::CreateSongTable(path));
    if (songs > 0) {
      // The table lives only in this block, so it is gone before the companion files are written
      // next to it.
      SongTable table(path);
      ASSERT_TRUE(table.open());
      for (int i = 0; i < songs; ++i) {
        TSongInfo song;
        song.skladba = QString::number(i);
        ASSERT_TRUE(table.InsertSong(song));
      }
    }
    for (const QString& extension : companions) {
      // The extension follows the bare name, not the ".db": "db-wal" gives rock.db-wal, while
      // "txt" gives rock.txt.
      folder.writeFile(QStringLiteral("data/") + name + QLatin1Char('.') + extension, "x");
    }
  }
  QStringList dataFiles() const {
    // Hidden entries count too, so a leftover whose name starts with a dot would also break a
    // comparison.
    return sorted(
        QDir(folder.dataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }
  // Lists the level above the data folder, where a name such as "../evil" would land if it were
  // joined to the path unchecked.
  QStringList rootEntries() const {
    return sorted(QDir(folder.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }

  // The order matters: the catalogue is built from the dialogs, and it is destroyed first, while
  // the dialogs and the folder with its files still exist.
  TempDataFolder folder;
  ScriptedDialogs dialogs;
  Catalogue catalogue;
};

}  // namespace

TEST(DatabaseNames, NameOfAFile) {
  // The folder and the last extension go, and only a dot in the file name itself counts:
  // rock.old.db keeps "rock.old", and the dot in "/x.y/" does not shorten "plain".
  const std::pair<const char*, const char*> cases[] = {
      {"rock.db", "rock"}, {"/x/data/rock.old.db", "rock.old"}, {"noextension", "noextension"},
      {"a.b.c", "a.b"},    {"trailing.", "trailing"},           {"/x.y/plain", "plain"},
  };
  for (const auto& [file, name] : cases)
    EXPECT_EQ(DatabaseNameOf(QString::fromUtf8(file)), QString::fromUtf8(name));
}

TEST(DatabaseNames, SafeNames) {
  // Dots are allowed, even three of them, because only "." and ".." name folders. 200 characters
  // are the longest name accepted; the list of bad names has the same letter 201 times.
  for (const QString& good : {QStringLiteral("rock"), QStringLiteral("Rock 70s"), QStringLiteral("rock.old"),
                              QStringLiteral("Žltý kôň"), QStringLiteral(".hidden"), QStringLiteral("..."),
                              QString(200, QLatin1Char('x'))}) {
    EXPECT_TRUE(IsSafeDatabaseName(good)) << good.toStdString();
  }
  for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../rock"),
                             QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("a:b"),
                             QStringLiteral("a*"), QStringLiteral("a?"), QStringLiteral("a\nb"),
                             QStringLiteral("a\tb"), QString(201, QLatin1Char('x'))}) {
    EXPECT_FALSE(IsSafeDatabaseName(bad)) << bad.toStdString();
  }
}

TEST_F(DatabaseSetTest, ListsTableFilesOnly) {
  makeDatabase(QStringLiteral("rock"), 0, {QStringLiteral("db-wal")});
  makeDatabase(QStringLiteral("Pop"));
  makeDatabase(QStringLiteral("rock.old"));
  folder.writeFile(QStringLiteral("data/notes.txt"), "x");
  // The extension is matched in lower case only, so this file is not listed; nor is the directory
  // made next, although its name ends in ".db".
  folder.writeFile(QStringLiteral("data/upper.DB"), "x");
  QDir().mkpath(folder.dataFolder() + QStringLiteral("/folder.db"));
  EXPECT_EQ(sorted(DatabaseNames(folder.dataFolder())),
            (QStringList{QStringLiteral("Pop"), QStringLiteral("rock"), QStringLiteral("rock.old")}));
  EXPECT_TRUE(DatabaseNames(folder.path(QStringLiteral("missing"))).isEmpty());
}

TEST_F(DatabaseSetTest, NewDatabaseBecomesCurrent) {
  dialogs.answerName(QStringLiteral("Jazz"));
  ASSERT_TRUE(NewDatabase(catalogue, kCaption, kPrompt));
  EXPECT_EQ(catalogue.CurrentTable(), QStringLiteral("Jazz.db"));
  ASSERT_NE(catalogue.table(), nullptr);
  EXPECT_EQ(catalogue.table()->CountSongs(), 0);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].caption, kCaption);
  EXPECT_EQ(dialogs.shown()[0].text, kPrompt);
  // The prompt's limit equals the longest name that IsSafeDatabaseName accepts, so the two have to
  // change together.
  EXPECT_EQ(dialogs.shown()[0].maxLength, 200);
  EXPECT_EQ(dialogs.shown()[0].field, QString());
}

TEST_F(DatabaseSetTest, ExistingNameInAnyCaseBringsThePromptBack) {
  makeDatabase(QStringLiteral("rock"), 3);
  makeDatabase(QStringLiteral("pop"));
  catalogue.setCurrentTable(QStringLiteral("pop.db"));
  const QStringList before = dataFiles();

  // The first answer clashes with rock.db only when case is ignored, the second exactly. Each
  // brings the prompt back, and the cancel ends the loop with false, which makes three prompts.
  dialogs.answerName(QStringLiteral("Rock"));
  dialogs.answerName(QStringLiteral("rock"));
  dialogs.cancelName();
  EXPECT_FALSE(NewDatabase(catalogue, kCaption, kPrompt, QStringLiteral("proposed")));
  EXPECT_EQ(catalogue.CurrentTable(), QStringLiteral("pop.db"));
  EXPECT_EQ(dataFiles(), before);
  ASSERT_EQ(dialogs.count(QStringLiteral("name")), 3);
  EXPECT_EQ(dialogs.shown()[0].field, QStringLiteral("proposed"));
  EXPECT_EQ(dialogs.shown()[1].field, QStringLiteral("Rock")) << "the typed text stays in the field";
  EXPECT_EQ(dialogs.shown()[2].field, QStringLiteral("rock"));
  // An unchanged file list would not show that rock.db had been replaced by an empty table; its
  // three rows do.
  SongTable rock(folder.dataFolder() + QStringLiteral("/rock.db"));
  ASSERT_TRUE(rock.open());
  EXPECT_EQ(rock.CountSongs(), 3);
}

TEST_F(DatabaseSetTest, UnsafeNamesNeverMakeFilesOutsideTheDataFolder) {
  makeDatabase(QStringLiteral("blues"));
  // "soul" is a well-formed name, but it has to be refused as taken: SQLite would look at this old
  // write-ahead log as belonging to a new soul.db.
  folder.writeFile(QStringLiteral("data/soul.db-wal"), "stale");  // left without its table
  const QStringList rootBefore = rootEntries();
  const QStringList unsafe = {QStringLiteral("../evil"),  QStringLiteral("sub/evil"),
                              QStringLiteral("..\\evil"), QStringLiteral(".."),
                              QStringLiteral("."),        QString(),
                              QStringLiteral("a:b"),      QStringLiteral("soul")};
  // Answers are used up in the order they are queued. The eight refused names each cost one prompt
  // and "ok" is the ninth.
  for (const QString& name : unsafe) dialogs.answerName(name);
  dialogs.answerName(QStringLiteral("ok"));
  ASSERT_TRUE(NewDatabase(catalogue, kCaption, kPrompt));
  EXPECT_EQ(dialogs.count(QStringLiteral("name")), unsafe.size() + 1);
  EXPECT_EQ(rootEntries(), rootBefore);
  EXPECT_EQ(dataFiles(), (QStringList{QStringLiteral("blues.db"), QStringLiteral("ok.db"),
                                      QStringLiteral("soul.db-wal")}));
  EXPECT_EQ(catalogue.CurrentTable(), QStringLiteral("ok.db"));
}

TEST_F(DatabaseSetTest, RenameMovesOnlyTheFilesOfTheDatabase) {
  // Of these files only rock.db moves. The db-bak and txt files share its name but are not the
  // engine's, and rock.old is a database of its own.
  makeDatabase(QStringLiteral("rock"), 2, {QStringLiteral("db-bak"), QStringLiteral("txt")});
  makeDatabase(QStringLiteral("rock.old"), 1, {QStringLiteral("db-wal")});
  folder.writeFile(QStringLiteral("data/Rock.db-x"), "another case: not a file of rock");
  catalogue.setCurrentTable(QStringLiteral("rock.db"));
  ASSERT_NE(catalogue.table(), nullptr);

  ASSERT_TRUE(SetDatabaseFileNames(catalogue, QStringLiteral("metal")));
  EXPECT_EQ(dataFiles(), (QStringList{QStringLiteral("Rock.db-x"), QStringLiteral("metal.db"),
                                      QStringLiteral("rock.db-bak"), QStringLiteral("rock.old.db"),
                                      QStringLiteral("rock.old.db-wal"), QStringLiteral("rock.txt")}));
  EXPECT_EQ(catalogue.CurrentTable(), QStringLiteral("metal.db"));
  // The table was open before the rename, so the catalogue has to have it open again under the new
  // name, with the same two rows.
  ASSERT_NE(catalogue.table(), nullptr);
  EXPECT_EQ(catalogue.table()->CountSongs(), 2);

  // Only the letter case changes.
  ASSERT_TRUE(SetDatabaseFileNames(catalogue, QStringLiteral("Metal")));
  // A clash is looked for without regard to case, so the database must not count as a clash with
  // itself, or this rename would be refused.
  EXPECT_TRUE(QFileInfo::exists(folder.dataFolder() + QStringLiteral("/Metal.db")));
  EXPECT_EQ(catalogue.CurrentTable(), QStringLiteral("Metal.db"));
}

TEST_F(DatabaseSetTest, RenameToATakenOrUnsafeNameMovesNothing) {
  makeDatabase(QStringLiteral("rock"), 1, {QStringLiteral("db-wal")});
  makeDatabase(QStringLiteral("Pop"));
  // The stale file alone makes "soul" a taken name, though there is no soul.db.
  folder.writeFile(QStringLiteral("data/soul.db-shm"), "stale");
  catalogue.setCurrentTable(QStringLiteral("rock.db"));
  const QStringList before = dataFiles();
  const QStringList rootBefore = rootEntries();
  for (const QString& name : {QStringLiteral("pop"), QStringLiteral("POP"), QStringLiteral("soul"),
                              QStringLiteral("../rock"), QStringLiteral(".."), QString()}) {
    EXPECT_FALSE(SetDatabaseFileNames(catalogue, name)) << name.toStdString();
    // Checked after every name, so a failure points at the name that caused it and each attempt
    // starts from the same files.
    EXPECT_EQ(dataFiles(), before) << name.toStdString();
    EXPECT_EQ(catalogue.CurrentTable(), QStringLiteral("rock.db"));
  }
  EXPECT_EQ(rootEntries(), rootBefore);
}

TEST_F(DatabaseSetTest, RenameThatFailsHalfwayPutsTheNamesBack) {
  makeDatabase(QStringLiteral("rock"), 1, {QStringLiteral("db-wal"), QStringLiteral("db-shm")});
  // An empty journal holds nothing to roll back, so SQLite can still open the table beside it.
  folder.writeFile(QStringLiteral("data/rock.db-journal"), "");
  catalogue.setCurrentTable(QStringLiteral("rock.db"));
  const QStringList before = dataFiles();
  // 124 two-byte letters: "<name>.db-wal" fits a file name of 255 bytes, "<name>.db-journal"
  // does not, so one of the renames fails, mostly after others.
  const QString longName(124, QChar(0x10D));
  // The letter takes two bytes in UTF-8: 248 bytes plus 7 for ".db-wal" make 255, plus 11 for
  // ".db-journal" make 259. At 124 characters the name is within the limit of 200, so it is the
  // file system that stops the rename.
  EXPECT_FALSE(SetDatabaseFileNames(catalogue, longName));
  EXPECT_EQ(dataFiles(), before);
  EXPECT_EQ(catalogue.CurrentTable(), QStringLiteral("rock.db"));
  ASSERT_NE(catalogue.table(), nullptr);
  // The row can be read again, so the table was reopened after the names went back, not just the
  // files restored.
  EXPECT_EQ(catalogue.table()->CountSongs(), 1);
}

TEST_F(DatabaseSetTest, DeleteLeavesADatabaseWithALongerName) {
  makeDatabase(QStringLiteral("rock"), 1, {QStringLiteral("db-wal"), QStringLiteral("db-shm")});
  // Matching on "rock." would take these files as well, and matching on "rock" would take
  // rockabilly.db too.
  makeDatabase(QStringLiteral("rock.old"), 0, {QStringLiteral("db-wal")});
  makeDatabase(QStringLiteral("rockabilly"));
  catalogue.setCurrentTable(QStringLiteral("rock.db"));
  // Makes sure the table is open, so that the deletion has to cope with an open database.
  ASSERT_NE(catalogue.table(), nullptr);
  DeleteDatabaseFiles(catalogue);
  EXPECT_EQ(catalogue.CurrentTable(), QString());
  EXPECT_EQ(dataFiles(), (QStringList{QStringLiteral("rock.old.db"), QStringLiteral("rock.old.db-wal"),
                                      QStringLiteral("rockabilly.db")}));
}

TEST_F(DatabaseSetTest, RenameAndDeleteLeaveAUsersOwnFilesOfTheSameName) {
  // Notes, backups, a listing, settings, a playlist: named like the database, not of it.
  const QStringList endings{QStringLiteral(".txt"),    QStringLiteral(".bak"), QStringLiteral(".html"),
                            QStringLiteral(".ini"),    QStringLiteral(".m3u"), QStringLiteral(".db-bak"),
                            QStringLiteral(".db.txt"), QStringLiteral(".dbx")};
  makeDatabase(QStringLiteral("T"), 2);
  folder.writeFile(QStringLiteral("data/T.db-journal"), "");  // left by SQLite
  QStringList own;
  // The user's files exist under the new name too before the rename: they must neither block it
  // nor be overwritten by it. Eight endings for two names give 16 files.
  for (const QString& name : {QStringLiteral("T"), QStringLiteral("U")}) {
    for (const QString& ending : endings) {
      own << name + ending;
      folder.writeFile(QStringLiteral("data/") + own.last(), "mine");
    }
  }
  // Reads the contents as well, since a file that was overwritten would still exist.
  auto ownFilesStay = [&] {
    for (const QString& file : own) {
      QFile kept(folder.dataFolder() + QLatin1Char('/') + file);
      EXPECT_TRUE(kept.open(QIODevice::ReadOnly)) << file.toStdString();
      EXPECT_EQ(kept.readAll(), QByteArray("mine")) << file.toStdString();
    }
  };
  catalogue.setCurrentTable(QStringLiteral("T.db"));

  ASSERT_TRUE(SetDatabaseFileNames(catalogue, QStringLiteral("U")));
  ownFilesStay();
  // T.txt, T.dbx and the others are still there, so an empty list shows that they are not counted
  // as files of the database.
  EXPECT_EQ(DatabaseFiles(folder.dataFolder(), QStringLiteral("T")), QStringList());
  // SQLite finds a journal by the name of its table file, so the journal has to move along with
  // it.
  EXPECT_TRUE(
      DatabaseFiles(folder.dataFolder(), QStringLiteral("U")).contains(QStringLiteral("U.db-journal")));
  ASSERT_NE(catalogue.table(), nullptr);
  EXPECT_EQ(catalogue.table()->CountSongs(), 2);

  DeleteDatabaseFiles(catalogue);
  ownFilesStay();
  EXPECT_EQ(DatabaseFiles(folder.dataFolder(), QStringLiteral("U")), QStringList());
  // The database and its journal are gone and nothing but the user's 16 files remains.
  EXPECT_EQ(dataFiles(), sorted(own));
}

TEST_F(DatabaseSetTest, EmptyingKeepsTheFiles) {
  makeDatabase(QStringLiteral("rock"), 5);
  catalogue.setCurrentTable(QStringLiteral("rock.db"));
  ASSERT_TRUE(EmptyCurrentDatabase(catalogue));
  EXPECT_EQ(catalogue.table()->CountSongs(), 0);
  EXPECT_EQ(DatabaseNames(folder.dataFolder()), QStringList{QStringLiteral("rock")});
  // Without a current table there is nothing to empty, and the call reports false.
  catalogue.setCurrentTable(QString());
  EXPECT_FALSE(EmptyCurrentDatabase(catalogue));
}

TEST(DatabaseList, NodesAndFilesMatchWithoutRegardToCase) {
  const DatabaseListChanges changes = ReconcileDatabaseList(
      {QStringLiteral("pop"), QStringLiteral("Jazz"), QStringLiteral("gone"), QStringLiteral("čaj")},
      {QStringLiteral("Pop"), QStringLiteral("new"), QStringLiteral("jazz"), QStringLiteral("NEW"),
       QStringLiteral("ČAJ")});
  // Indexes count in the list of nodes as it was passed in: "čaj" below is still 3 although node 2
  // is removed. Whoever applies the changes has to allow for that shift.
  EXPECT_EQ(changes.removed, QList<int>{2});
  // "new" and "NEW" are one database to the list, added once in the spelling that came first.
  EXPECT_EQ(changes.added, QStringList{QStringLiteral("new")});
  EXPECT_EQ(changes.respelled,
            (QList<QPair<int, QString>>{
                {0, QStringLiteral("Pop")}, {1, QStringLiteral("jazz")}, {3, QStringLiteral("ČAJ")}}));
  const DatabaseListChanges none = ReconcileDatabaseList({QStringLiteral("a"), QStringLiteral("b")}, {});
  EXPECT_EQ(none.removed, (QList<int>{0, 1}));
  EXPECT_TRUE(none.added.isEmpty());
}

TEST_F(DatabaseSetTest, ANameMeansItsExactSpellingElseTheOnlyOneInAnotherCase) {
  makeDatabase(QStringLiteral("Rock"));
  // CreateSongTable accepts a name that differs in case alone, unlike the prompt of NewDatabase.
  // The test needs a file system that tells the two apart.
  makeDatabase(QStringLiteral("ROCK"));  // made outside the program: names differ in case alone
  makeDatabase(QStringLiteral("Jazz"));
  const struct {
    const char* typed;
    DatabaseMatch::Kind kind;
    const char* name;
  } cases[] = {
      {"Rock", DatabaseMatch::Kind::Found, "Rock"}, {"ROCK", DatabaseMatch::Kind::Found, "ROCK"},
      {"rock", DatabaseMatch::Kind::Ambiguous, ""}, {"jazz", DatabaseMatch::Kind::Found, "Jazz"},
      {"Blues", DatabaseMatch::Kind::Missing, ""},
  };
  // "rock" matches neither spelling exactly and both without case, so no name is returned; "jazz"
  // has a single candidate and gets its real spelling.
  for (const auto& c : cases) {
    const DatabaseMatch match = FindDatabase(folder.dataFolder(), QString::fromLatin1(c.typed));
    EXPECT_EQ(match.kind, c.kind) << c.typed;
    EXPECT_EQ(match.name, QString::fromLatin1(c.name)) << c.typed;
  }
  EXPECT_EQ(sorted(FindDatabase(folder.dataFolder(), QStringLiteral("rock")).candidates),
            (QStringList{QStringLiteral("ROCK"), QStringLiteral("Rock")}));
}

// A creation killed at each of its steps leaves no database or a whole empty one, and
// never a file that no command can open or make again.
TEST_F(DatabaseSetTest, ACreationKilledAtAnyStepLeavesNoDatabaseOrAWholeOne) {
  using Stage = SongTable::CreationStage;
  // The file gets its final name in the last step, so a kill before that leaves nothing that is
  // listed as a database, even when the table is already made.
  const struct {
    Stage stage;
    bool exists;
  } cases[] = {{Stage::TemporaryFileMade, false}, {Stage::TableMade, false}, {Stage::Renamed, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.stage));
    // Static, so that the hook can read it without a capture. It is assigned on its own line
    // because a static initializer would run for the first case only.
    static Stage killAt;
    killAt = c.stage;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Set in the child only, so the parent's own creations below run through. SIGKILL leaves no
      // chance to clean up; if the hook never fires, the child exits normally and the check for
      // the signal fails.
      SongTable::setCreationHook([](Stage stage) {
        if (stage == killAt) ::raise(SIGKILL);
      });
      CreateDatabase(folder.dataFolder(), QStringLiteral("New"));
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(DatabaseNames(folder.dataFolder()).contains(QStringLiteral("New")), c.exists);
    if (c.exists) {
      SongTable table(folder.dataFolder() + QStringLiteral("/New.db"));
      ASSERT_TRUE(table.open());
      EXPECT_EQ(table.CountSongs(), 0);
    } else {
      // Whatever the killed child left behind must not block a second creation under the same
      // name.
      EXPECT_TRUE(CreateDatabase(folder.dataFolder(), QStringLiteral("New")));
    }
    // Both branches end with New.db in place; deleting it lets the next case start without one.
    catalogue.setCurrentTable(QStringLiteral("New.db"));
    DeleteDatabaseFiles(catalogue);
  }
}

TEST_F(DatabaseSetTest, OfCreatorsRacingForOneNameOneWinsAndTheOthersFindItTaken) {
  constexpr int kCreators = 8;
  for (int round = 0; round < 5; ++round) {
    const QString name = QStringLiteral("Race%1").arg(round);
    std::atomic<int> created{0};
    std::vector<std::unique_ptr<QThread>> creators;
    for (int i = 0; i < kCreators; ++i) {
      // The threads share the name and the counter by reference, so both have to outlive them; the
      // wait below sees to that.
      creators.emplace_back(QThread::create([&] {
        if (SongTable::CreateSongTable(folder.dataFolder() + QLatin1Char('/') + name + QStringLiteral(".db")))
          ++created;
      }));
    }
    // Started only after all eight exist, so that their attempts overlap as much as possible.
    for (auto& creator : creators) creator->start();
    // All have to finish before the counter is read, and a QThread must not be destroyed while it
    // runs.
    for (auto& creator : creators) creator->wait();
    EXPECT_EQ(created, 1);
    // The one winner must leave a table that opens, not a file spoilt by the other seven.
    SongTable table(folder.dataFolder() + QLatin1Char('/') + name + QStringLiteral(".db"));
    EXPECT_TRUE(table.open());
  }
  // Nothing of the losers stays behind.
  for (const QString& file : dataFiles())
    EXPECT_TRUE(file.startsWith(QLatin1String("Race"))) << file.toStdString();
}
