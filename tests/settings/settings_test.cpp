/*
 * Checks how Settings behaves when several holders write to one file, and when there is no file to
 * write to. The first test goes through a Catalogue, compares the exact text on disk and then
 * reads it back with a second Settings. The other test expects reads to give defaults and writes
 * to answer false.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/catalogue.h"
#include "import/drive_mapping.h"
#include "import/tag_code_page.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"

namespace {

// A file that cannot be opened gives "<missing>", so a failed comparison tells it from an empty
// file.
QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(Settings, TwoWritersInOneRunKeepBothKeys) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sonarch.ini"));
  {
    // The block closes the file, so its text is on disk before the catalogue opens the path.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Drives]\nE=cd07;CD07\n");
  }
  ScriptedDialogs dialogs;
  Catalogue catalogue(dialogs);
  catalogue.openSettings(path);

  // Two parts of the program, each holding the catalogue's settings.
  Settings& player = catalogue.settings();
  Settings& window = catalogue.settings();
  EXPECT_TRUE(player.writeInteger(QStringLiteral("Settings"), QStringLiteral("IntPlayerPriority"), 5));
  EXPECT_TRUE(window.writeInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), 800));
  {
    // No commit() is called here: the two values must be in the file once the batch goes out of
    // scope, as the comparison below expects.
    Settings::Batch batch(window);
    EXPECT_TRUE(window.writeString(QStringLiteral("Settings"), QStringLiteral("TagCodePage"),
                                   QStringLiteral("WINDOWS-1250")));
    EXPECT_TRUE(window.writeBool(QStringLiteral("Settings"), QStringLiteral("UseWinamp"), true));
  }

  // A new key goes to the end of its own section: TagCodePage was written after [MainWindow] had
  // appeared, yet stands under [Settings]. New sections follow at the end, after an empty line.
  EXPECT_EQ(
      contents(path),
      "[Drives]\nE=cd07;CD07\n\n[Settings]\nIntPlayerPriority=5\nTagCodePage=WINDOWS-1250\nUseWinamp=1\n\n"
      "[MainWindow]\nWidth=800\n");
  const Settings again(path);
  EXPECT_EQ(tagCodePageSetting(again), QStringLiteral("WINDOWS-1250"));
  const QList<DriveMapping> drives = readDriveMappings(again);
  ASSERT_EQ(drives.size(), 1);
  EXPECT_EQ(drives.at(0).folder, dir.filePath(QStringLiteral("cd07"))) << "relative to the settings file";
  EXPECT_EQ(drives.at(0).label, QStringLiteral("CD07"));
}

TEST(Settings, WithoutAFileReadsGiveDefaultsAndWritesFail) {
  ScriptedDialogs dialogs;
  Catalogue catalogue(dialogs);
  // openSettings was never called, so these settings have no file behind them.
  Settings& none = catalogue.settings();
  EXPECT_EQ(tagCodePageSetting(none), QString::fromLatin1(kDefaultTagCodePage));
  EXPECT_TRUE(readDriveMappings(none).isEmpty());
  EXPECT_FALSE(none.writeInteger(QStringLiteral("Settings"), QStringLiteral("Repeat"), 1));

  QTemporaryDir dir;
  QDir().mkpath(dir.filePath(QStringLiteral("sonarch.ini")));  // a folder in the file's place
  Settings blocked(dir.filePath(QStringLiteral("sonarch.ini")));
  EXPECT_FALSE(blocked.writeInteger(QStringLiteral("Settings"), QStringLiteral("Repeat"), 1));
}

}  // namespace
