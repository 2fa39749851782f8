// Finding the outside player: known MPRIS players on PATH or as the desktop's default for
// MP3 files, and the built-in player taking over when the configured one cannot start.
#include "playback/outside_player.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "playback/playback_controller.h"
#include "support/qstring_printer.h"
#include "support/scoped_env.h"

namespace {

class OutsidePlayerTest : public ::testing::Test {
 protected:
  // An executable file in the test's own PATH folder.
  QString program(const QString& name, const QByteArray& script = "#!/bin/sh\nexit 0\n") {
    const QString path = m_dir.filePath(QStringLiteral("bin/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
  }
  QString bin() const { return m_dir.filePath(QStringLiteral("bin")); }

  QTemporaryDir m_dir;
  ScopedEnv m_path{"PATH", m_dir.filePath(QStringLiteral("bin")).toLocal8Bit()};
  ScopedEnv m_dataHome{"XDG_DATA_HOME", m_dir.filePath(QStringLiteral("home")).toLocal8Bit()};
  ScopedEnv m_dataDirs{"XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("share")).toLocal8Bit()};
};

TEST_F(OutsidePlayerTest, OnlyAnExistingKnownPlayerCounts) {
  const QString audacious = program(QStringLiteral("audacious"));
  const QString shell = program(QStringLiteral("myshell"));
  QFile(m_dir.filePath(QStringLiteral("bin/vlc"))).open(QIODevice::WriteOnly);  // not executable

  const std::pair<QString, bool> cases[] = {
      {audacious, true},
      {QStringLiteral("audacious"), true},  // found on PATH
      {QLatin1Char('"') + audacious + QStringLiteral("\" --enqueue"), true},
      {shell, false},                  // exists, no MPRIS player
      {QStringLiteral("vlc"), false},  // there, but no program
      {QStringLiteral("/no/such/audacious"), false},
      {bin(), false},  // a folder
      {QString(), false},
      {QStringLiteral("C:\\WINAMP\\Winamp.exe"), false},
  };
  for (const auto& [command, known] : cases)
    EXPECT_EQ(IsOutsidePlayerCommand(command), known) << command.toStdString();
  EXPECT_EQ(OutsidePlayerProgram(QStringLiteral("audacious -p")), audacious);
}

TEST_F(OutsidePlayerTest, TheLookupPrefersTheDesktopsPlayerForMp3FilesThenSearchesPath) {
  EXPECT_EQ(WinampPathFromRegistry(), QString());

  // VLC comes up minimised, not as a window over this program's.
  const QString vlc = program(QStringLiteral("vlc")) + QStringLiteral(" --qt-start-minimized");
  EXPECT_EQ(WinampPathFromRegistry(), vlc);
  const QString audacious = program(QStringLiteral("audacious"));
  EXPECT_EQ(WinampPathFromRegistry(), audacious);  // Audacious comes before VLC

  // The desktop names VLC for audio/mpeg: its entry's program, without field codes.
  program(QStringLiteral("xdg-mime"),
          "#!/bin/sh\n[ \"$*\" = \"query default audio/mpeg\" ] && echo vlc.desktop\n");
  QDir().mkpath(m_dir.filePath(QStringLiteral("share/applications")));
  QFile entry(m_dir.filePath(QStringLiteral("share/applications/vlc.desktop")));
  ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
  entry.write(
      "[Desktop Entry]\nType=Application\nName=VLC\nExec=vlc --started-from-file %U\n"
      "[Desktop Action Enqueue]\nExec=other %U\n");
  entry.close();
  EXPECT_EQ(WinampPathFromRegistry(), vlc);

  // A default that is no MPRIS player this program knows leaves the search of PATH.
  ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
  entry.write("[Desktop Entry]\nType=Application\nName=Other\nExec=" +
              program(QStringLiteral("other")).toLocal8Bit() + " %F\n");
  entry.close();
  EXPECT_EQ(WinampPathFromRegistry(), audacious);

  EXPECT_EQ(OutsidePlayerCommandFor(QStringLiteral("/opt/my players/vlc")),
            QStringLiteral("\"/opt/my players/vlc\" --qt-start-minimized"));
}

TEST_F(OutsidePlayerTest, APlayerProgramThatCannotRunHandsOverToTheBuiltInPlayer) {
  PlaybackController player(QDBusConnection(QStringLiteral("none")));
  player.MP3Player1().setWinAmpPath(QStringLiteral("/no/such/player"));
  player.setUseWinamp(true);
  QSignalSpy missing(&player, &PlaybackController::outsidePlayerMissing);
  QSignalSpy engine(&player, &PlaybackController::engineChanged);
  player.PreparePlayer();
  ASSERT_TRUE(missing.count() > 0 || missing.wait(2000));
  EXPECT_EQ(missing.count(), 1);
  EXPECT_FALSE(player.UseWinamp());
  EXPECT_FALSE(player.waTimer().isActive());
  ASSERT_EQ(engine.count(), 1);
  EXPECT_FALSE(engine.first().first().toBool());
}

}  // namespace
