/*
 * Runs the language-check command on whole translation files and compares its report and exit
 * status. The shipped files must pass with nothing to report. Small files written to a temporary
 * folder show that missing and unknown keys are only listed, while a differing placeholder or an
 * absent file gives 1 and a call without arguments gives 2.
 */
#include <gtest/gtest.h>

#include "support/cli_run.h"
#include "support/qstring_printer.h"
#include "support/temp_data_folder.h"

namespace {

CliRun languageCheck(const QStringList& arguments) {
  return RunCli(QStringList{QStringLiteral("language-check")} + arguments);
}

TEST(LanguageCheckCommand, ShippedFilesPassWithNothingMissing) {
  for (const char* name : {"english.lng", "slovak.lng"}) {
    const QString path = QStringLiteral(SONARCH_TEST_DATA "/../../lang/") + QLatin1String(name);
    const CliRun run = languageCheck({path});
    EXPECT_EQ(run.status, 0) << name << run.err.toStdString();
    EXPECT_EQ(run.out, path + QStringLiteral(": every key present, placeholders match\n"));
  }
}

TEST(LanguageCheckCommand, ListsMissingAndUnknownKeysAndFailsOnPlaceholders) {
  TempDataFolder folder;
  // The text of s3 keeps its placeholder, so it must not be listed; s1 is left out and new is
  // added, and neither moves the status from 0.
  const QString missingOnly = folder.writeFile(QStringLiteral("a.lng"), "[Main]\ns3=Added %d\nnew=1\n");
  const CliRun passes = languageCheck({missingOnly});
  EXPECT_EQ(passes.status, 0);
  EXPECT_TRUE(passes.out.contains(QStringLiteral("\n  Main/s1\n"))) << passes.out.toStdString();
  EXPECT_TRUE(passes.out.contains(QStringLiteral("unknown keys (1):\n  Main/new\n")))
      << passes.out.toStdString();
  EXPECT_FALSE(passes.out.contains(QStringLiteral("\n  Main/s3\n")));

  const QString swapped = folder.writeFile(QStringLiteral("b.lng"), "[Main]\ns3=Added %s\n");
  const CliRun fails = languageCheck({swapped});
  EXPECT_EQ(fails.status, 1);
  EXPECT_TRUE(
      fails.out.contains(QStringLiteral("placeholders differ from the Slovak text (1):\n  Main/s3\n")))
      << fails.out.toStdString();

  EXPECT_EQ(languageCheck({folder.path(QStringLiteral("none.lng"))}).status, 1);
  EXPECT_EQ(languageCheck({}).status, 2);
}

}  // namespace
