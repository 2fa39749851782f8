/*
 * Checks what the command line program says about its own use: help on standard output with status
 * 0, and wrong use on standard error with status 2, one line of reason and then the usage. A last
 * test covers how fromname turns paths of a mapped drive into catalogue paths. Each case is a
 * separate RunCli call, and only the last test needs files, a temporary folder with a settings
 * file in it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/cli_run.h"

namespace {

TEST(CliUsage, HelpGoesToStandardOutput) {
  const CliRun overview = RunCli({QStringLiteral("--help")});
  EXPECT_EQ(overview.status, 0);
  EXPECT_TRUE(overview.err.isEmpty());
  EXPECT_TRUE(overview.out.startsWith(QStringLiteral("usage: sonarch-cli [--data DIR]")))
      << overview.out.toStdString();
  for (const char* command : {"case", "edit", "fromname", "import", "list", "listing", "retag", "tags"}) {
    // The line break, the indent and the space behind the name make this match a whole entry;
    // otherwise "list" would be found in "listing".
    EXPECT_TRUE(overview.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command)))) << command;

    // Help wins over everything else the command is given.
    const CliRun help =
        RunCli({QString::fromLatin1(command), QStringLiteral("--bogus"), QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_TRUE(help.err.isEmpty()) << command;
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: sonarch-cli %1 ").arg(QLatin1String(command))))
        << help.out.toStdString();
  }
}

TEST(CliUsage, WrongUseSaysWhyInOneLineThenTheUsage) {
  struct Case {
    QStringList arguments;
    QString firstLine;
  };
  // The prefix shows who refuses. Faults in the global options or the command name are reported by
  // "sonarch-cli:", those in a command's own arguments by "sonarch-cli tags:" and the like.
  const Case cases[] = {
      {{}, QStringLiteral("sonarch-cli: no command given")},
      {{QStringLiteral("--bogus"), QStringLiteral("tags")},
       QStringLiteral("sonarch-cli: unknown option --bogus")},
      {{QStringLiteral("--data")}, QStringLiteral("sonarch-cli: --data needs a value")},
      {{QStringLiteral("dance")}, QStringLiteral("sonarch-cli: unknown command dance")},
      {{QStringLiteral("--settings"), QStringLiteral("/dev/null"), QStringLiteral("list")},
       QStringLiteral("sonarch-cli: the settings file /dev/null is not a regular file")},
      {{QStringLiteral("play")}, QStringLiteral("sonarch-cli play: no file or playlist given")},
      {{QStringLiteral("tags"), QStringLiteral("--bogus"), QStringLiteral("a.mp3")},
       QStringLiteral("sonarch-cli tags: unknown option --bogus")},
      {{QStringLiteral("tags"), QStringLiteral("--codepage"), QStringLiteral("NO-SUCH-PAGE"),
        QStringLiteral("a.mp3")},
       QStringLiteral("sonarch-cli tags: unknown code page NO-SUCH-PAGE")},
      {{QStringLiteral("case"), QStringLiteral("--mode"), QStringLiteral("1"), QStringLiteral("--upper"),
        QStringLiteral("text")},
       QStringLiteral("sonarch-cli case: unknown option --upper")},
      {{QStringLiteral("fromname"), QStringLiteral("--template"), QStringLiteral("%1"),
        QStringLiteral("--x")},
       QStringLiteral("sonarch-cli fromname: unknown option --x")},
  };
  for (const Case& c : cases) {
    const CliRun result = RunCli(c.arguments);
    const std::string call = c.arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(result.status, 2) << call;
    EXPECT_TRUE(result.out.isEmpty()) << call;
    const QStringList lines = result.err.split(QLatin1Char('\n'));
    // Has to be fatal, because lines.at(1) below needs a second line to exist.
    ASSERT_GE(lines.size(), 2) << call;
    EXPECT_EQ(lines.at(0), c.firstLine) << call;
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("usage: sonarch-cli "))) << result.err.toStdString();
  }
}

TEST(CliUsage, FromNameTakesPathsOfAMappedDriveInEitherNotation) {
  QTemporaryDir dir;
  const QString disk = dir.filePath(QStringLiteral("cd07"));
  QDir().mkpath(disk);
  const QString settings = dir.filePath(QStringLiteral("sonarch.ini"));
  QFile file(settings);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The mapping gives only the folder here, without the label and serial that may follow it after
  // semicolons.
  file.write("[Drives]\nE=" + disk.toUtf8() + "\n");
  file.close();

  // The four paths are a file on the mapped disk, a drive path with slashes, one with a small
  // drive letter and backslashes, and a file whose name itself holds a backslash.
  const CliRun result =
      RunCli({QStringLiteral("--settings"), settings, QStringLiteral("fromname"),
              QStringLiteral("--template"), QStringLiteral("?:\\%1\\%2.mp3"),
              disk + QStringLiteral("/Queen/One Vision.mp3"), QStringLiteral("E:/Queen/Bicycle.mp3"),
              QStringLiteral("e:\\Queen\\Innuendo.mp3"), disk + QStringLiteral("/a\\b.mp3")});
  // In a catalogue path the backslash separates folders, so such a name cannot be expressed. That
  // path fails alone, and the other three are still printed.
  EXPECT_EQ(result.status, 1) << "a name with a backslash has no catalogue path";
  // Slashes become backslashes, but the drive letter keeps the case it was given in.
  EXPECT_EQ(result.out, QStringLiteral("E:\\\\Queen\\\\One Vision.mp3\tQueen\tOne Vision\t\t0\n"
                                       "E:\\\\Queen\\\\Bicycle.mp3\tQueen\tBicycle\t\t0\n"
                                       "e:\\\\Queen\\\\Innuendo.mp3\tQueen\tInnuendo\t\t0\n"));
  // The message names the path as the user typed it.
  EXPECT_TRUE(
      result.err.startsWith(QStringLiteral("sonarch-cli fromname: ") + disk + QStringLiteral("/a\\b.mp3")))
      << result.err.toStdString();
}

}  // namespace
