/*
 * Checks how the program's folder decides where its shared, language, data and settings files are,
 * using folder trees built in a temporary directory. A bin folder with share/sonarch/lang next to
 * it counts as installed and sends the user's files to the XDG folders; in the other trees
 * everything stays beside the program. The fixture points both XDG variables into its own tree, so
 * results do not depend on the user's environment.
 */
#include "core/program_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "support/qstring_printer.h"
#include "support/scoped_env.h"

namespace {

// A folder tree with the given subfolders, and XDG folders of its own.
class ProgramPathsTest : public ::testing::Test {
 protected:
  void make(const QStringList& folders) {
    for (const QString& folder : folders) ASSERT_TRUE(QDir().mkpath(path(folder)));
  }
  QString path(const QString& relative) const { return m_root.filePath(relative); }

 private:
  // Has to stay the first member: the two variables below take their values from its path when
  // they are initialized.
  QTemporaryDir m_root;
  ScopedEnv m_dataHome{"XDG_DATA_HOME", m_root.filePath(QStringLiteral("home/share")).toLocal8Bit()};
  ScopedEnv m_configHome{"XDG_CONFIG_HOME", m_root.filePath(QStringLiteral("home/config")).toLocal8Bit()};
};

TEST_F(ProgramPathsTest, SystemInstallReadsShareAndKeepsUserFilesInXdgFolders) {
  make({QStringLiteral("usr/bin"), QStringLiteral("usr/share/sonarch/lang")});
  const ProgramPaths paths = ProgramPaths::forProgramFolder(path(QStringLiteral("usr/bin")));
  EXPECT_EQ(paths.programFolder, path(QStringLiteral("usr/bin")));
  EXPECT_EQ(paths.shareFolder, path(QStringLiteral("usr/share/sonarch")));
  EXPECT_EQ(paths.langFolder, path(QStringLiteral("usr/share/sonarch/lang")));
  // Writable as the folder is (root runs the tests), nothing goes below the prefix.
  EXPECT_EQ(paths.dataFolder, path(QStringLiteral("home/share/Sonarch/data")));
  EXPECT_EQ(paths.settingsFile, path(QStringLiteral("home/config/Sonarch/sonarch.ini")));
  // Working out the paths must not create anything in the program's folder, such as a data folder.
  EXPECT_EQ(QDir(path(QStringLiteral("usr/bin"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList());
}

TEST_F(ProgramPathsTest, EmptyXdgVariablesMeanTheHomeFolders) {
  make({QStringLiteral("usr/bin"), QStringLiteral("usr/share/sonarch/lang"), QStringLiteral("me")});
  const ScopedEnv home("HOME", path(QStringLiteral("me")).toLocal8Bit());
  // Set but empty, which is not the same as unset: taken literally, it would give "/Sonarch/data".
  const ScopedEnv dataHome("XDG_DATA_HOME", "");
  const ScopedEnv configHome("XDG_CONFIG_HOME", "");
  const ProgramPaths paths = ProgramPaths::forProgramFolder(path(QStringLiteral("usr/bin")));
  EXPECT_EQ(paths.dataFolder, path(QStringLiteral("me/.local/share/Sonarch/data")));
  EXPECT_EQ(paths.settingsFile, path(QStringLiteral("me/.config/Sonarch/sonarch.ini")));
}

TEST_F(ProgramPathsTest, FilesBesideTheProgramKeepEverythingBesideIt) {
  struct Case {
    const char* what;
    QStringList folders;
    QString program;
  };
  const Case cases[] = {
      {"dist/ with lang/", {QStringLiteral("dist/lang")}, QStringLiteral("dist")},
      {"lang/ beside wins over an installed share",
       {QStringLiteral("usr/bin/lang"), QStringLiteral("usr/share/sonarch/lang")},
       QStringLiteral("usr/bin")},
      {"a bin folder without any language files", {QStringLiteral("opt/bin")}, QStringLiteral("opt/bin")},
      {"a share folder without lang/ is no install",
       {QStringLiteral("x/bin"), QStringLiteral("x/share/sonarch")},
       QStringLiteral("x/bin")},
  };
  for (const Case& c : cases) {
    // The cases share one tree and earlier folders stay, so each uses a top folder of its own:
    // dist, usr, opt and x.
    make(c.folders);
    const QString program = path(c.program);
    const ProgramPaths paths = ProgramPaths::forProgramFolder(program);
    EXPECT_EQ(paths.shareFolder, program) << c.what;
    EXPECT_EQ(paths.langFolder, program + QStringLiteral("/lang")) << c.what;
    EXPECT_EQ(paths.dataFolder, program + QStringLiteral("/data")) << c.what;
    EXPECT_EQ(paths.settingsFile, program + QStringLiteral("/sonarch.ini")) << c.what;
  }
}

}  // namespace
