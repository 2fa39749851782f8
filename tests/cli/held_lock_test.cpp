// Commands that write many songs while another program holds the database's write lock:
// one wait, then the reason and exit 1; a signal ends the wait at once.

#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QThread>
#include <memory>

#include "core/song_table.h"
#include "support/cli_run.h"
#include "support/drive_mappings.h"
#include "support/qstring_printer.h"
#include "support/song_files.h"
#include "support/temp_data_folder.h"

namespace {

// Serves as the number of files to import and of rows to retag. It must be large enough that one
// wait per song would take far longer than the limit in the test.
constexpr int kSongs = 300;

// The test process plays the other program: holder fills the table and then keeps it locked, while
// the commands run as child processes on the same file.
class HeldLock : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString e = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
    ASSERT_EQ(makeMp3Tree(e, kSongs).size(), kSongs);
    m_folder = e;
    const QString file = folder.dataFolder() + QStringLiteral("/Rock.db");
    ASSERT_TRUE(SongTable::CreateSongTable(file));
    holder = std::make_unique<SongTable>(file);
    ASSERT_TRUE(holder->open());
    // The query shares the connection of holder, so its BEGIN and COMMIT also enclose the
    // InsertSong calls. The rows must be committed before the lock is taken, or the final ROLLBACK
    // would remove them.
    QSqlQuery fill(holder->database());
    ASSERT_TRUE(fill.exec(QStringLiteral("BEGIN")));
    for (int n = 0; n < kSongs; ++n) {
      TSongInfo song;
      song.skladba = song.interpret = song.album = QStringLiteral("x");
      song.sekundy = 100;
      // arg replaces both places: n = 7 gives "E:\Artist7\01 - Song7.mp3", which fits the retag
      // template below.
      song.subor = QStringLiteral("E:\\Artist%1\\01 - Song%1.mp3").arg(n);
      ASSERT_TRUE(holder->InsertSong(song));
    }
    ASSERT_TRUE(fill.exec(QStringLiteral("COMMIT")));
    // The other program: it holds the write lock until the test ends.
    ASSERT_TRUE(fill.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(fill.exec(QStringLiteral("update songs set album = 'held' where skladba_id = 1")));
  }

  void TearDown() override { QSqlQuery(holder->database()).exec(QStringLiteral("ROLLBACK")); }

  // The environment variable sets how long the command waits for a lock, so each test picks its
  // own time. The process is returned running; the caller has to wait for it.
  std::unique_ptr<QProcess> start(const QStringList& command, int busyTimeoutMs) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SONARCH_BUSY_TIMEOUT_MS"), QString::number(busyTimeoutMs));
    return StartCli(QStringList{QStringLiteral("--data"), folder.dataFolder(), QStringLiteral("--settings"),
                                drives.settingsFile()} +
                        command,
                    environment);
  }

  QStringList command(const char* which) const {
    if (QLatin1String(which) == QLatin1String("import"))
      return {QStringLiteral("import"), QStringLiteral("--database"), QStringLiteral("Rock"), m_folder};
    // For "E:\Artist7\01 - Song7.mp3" the template gives the artist Artist7 and the title Song7,
    // so a retag that got through would replace the "x" in the rows.
    return {QStringLiteral("retag"), QStringLiteral("--database"), QStringLiteral("Rock"),
            QStringLiteral("--template"), QStringLiteral("?:\\%1\\?? - %2.mp3")};
  }

  TempDataFolder folder;
  DriveMappings drives;
  // Declared after folder and so destroyed before it: the table is closed while its data folder
  // still exists.
  std::unique_ptr<SongTable> holder;
  QString m_folder;
};

const char* const kCommands[] = {"import", "retag"};

}  // namespace

TEST_F(HeldLock, TheFirstRefusedWaitStopsTheCommandWithTheReason) {
  for (const char* which : kCommands) {
    SCOPED_TRACE(which);
    QElapsedTimer took;
    took.start();
    const auto process = start(command(which), 300);
    ASSERT_TRUE(process->waitForFinished(120000));
    // One wait of 0.3 s, not one per song (90 s).
    EXPECT_LT(took.elapsed(), 30000);
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 1);
    const QString out = QString::fromUtf8(process->readAllStandardOutput());
    const QString err = QString::fromUtf8(process->readAllStandardError());
    // The count line is printed even when nothing was written. Other lines may follow it, so only
    // the start is compared.
    EXPECT_TRUE(out.startsWith(
        QLatin1String(QLatin1String(which) == QLatin1String("import") ? "imported 0\n" : "updated 0\n")))
        << out.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String("database is locked"))) << err.toStdString();
  }
  // The count goes through holder, the connection that owns the lock and is not blocked by it.
  // Each row was filled with the artist "x", so another artist would mean a write got past the
  // lock.
  QSqlQuery count(holder->database());
  ASSERT_TRUE(count.exec(QStringLiteral("select count(*) from songs where interpret <> 'x'")) &&
              count.next());
  EXPECT_EQ(count.value(0).toInt(), 0);
}

TEST_F(HeldLock, ASignalEndsTheWaitAtOnce) {
  for (const char* which : kCommands) {
    SCOPED_TRACE(which);
    // With a wait of 60 s the command cannot give up by itself in the time measured below, so an
    // early end has to come from the signal.
    const auto process = start(command(which), 60000);
    ASSERT_TRUE(process->waitForStarted());
    // Long enough to be in the wait for the lock.
    QThread::msleep(2000);
    ASSERT_EQ(process->state(), QProcess::Running);
    QElapsedTimer stopping;
    stopping.start();
    ASSERT_EQ(::kill(pid_t(process->processId()), SIGINT), 0);
    ASSERT_TRUE(process->waitForFinished(60000));
    EXPECT_LT(stopping.elapsed(), 1500);
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    // 130 is 128 + 2, the number of SIGINT. NormalExit shows that the command handled the signal;
    // the default action would count as a crash.
    EXPECT_EQ(process->exitCode(), 130);
    // Ended by the command itself, not by the last-resort exit after the grace time.
    const QString err = QString::fromUtf8(process->readAllStandardError());
    EXPECT_FALSE(err.contains(QLatin1String("still being read"))) << err.toStdString();
  }
}
