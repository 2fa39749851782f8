/*
 * Checks the fromname and case commands, which work on the text of their arguments, so no
 * database, settings or song files are set up. Each test goes through runCli, which cuts the
 * result down to the exit code and the output bytes, compared as UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/cli_run.h"

namespace {

// The exit code and the standard output as written.
struct TextRun {
  // No test expects -1, so a result that was never filled in cannot pass.
  int status = -1;
  std::string out;
};

TextRun runCli(const QStringList& arguments) {
  const CliRun run = RunCli(arguments);
  return {run.status, run.output.toStdString()};
}

}  // namespace

TEST(FromNameCommand, PrintsOneEscapedLinePerPath) {
  const TextRun run = runCli(
      {QStringLiteral("fromname"), QStringLiteral("--template"), QStringLiteral("?:\\%1 - %3\\%4 - %2.mp3"),
       QStringLiteral("E:\\AC - DC - Back in Black\\03 - Hells Bells.mp3"),
       QStringLiteral("E:\\Čierna\tOvca - Album\\300 - Ľalia.mp3"), QStringLiteral("E:\\x")});
  // %1 stops at the first " - ", so the artist is AC and the album keeps "DC - Back in Black".
  // Track 300 comes out as 44, which is 300 - 256. A path that does not fit the template still
  // gets a line, and the status stays 0.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(
      run.out,
      std::string(
          "E:\\\\AC - DC - Back in Black\\\\03 - Hells Bells.mp3\tAC\tHells Bells\tDC - Back in Black\t3\n"
          "E:\\\\Čierna\\tOvca - Album\\\\300 - Ľalia.mp3\tČierna\\tOvca\tĽalia\tAlbum\t44\n"
          "E:\\\\x\tx\t\t\t0\n"));
}

TEST(FromNameCommand, LeavesTheTrackAtZeroWithoutATrackSign) {
  const TextRun run =
      runCli({QStringLiteral("fromname"), QStringLiteral("--template"), QStringLiteral("?:\\%1\\?? - %2.mp3"),
              QStringLiteral("E:\\Queen\\01 - One Vision.mp3")});
  // The two ? signs pass over "01" without storing it, so the track stays 0.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string("E:\\\\Queen\\\\01 - One Vision.mp3\tQueen\tOne Vision\t\t0\n"));
}

TEST(CaseCommand, PrintsEachTextReCased) {
  const TextRun run = runCli({QStringLiteral("case"), QStringLiteral("--mode"), QStringLiteral("2"),
                              QStringLiteral("rOCK'N'ROLL-band (live) at heart"),
                              QStringLiteral("čierna ľALIA"), QStringLiteral(" a\nb")});
  EXPECT_EQ(run.status, 0);
  // A capital follows a space or the start of the text, but not an apostrophe, hyphen, bracket or
  // newline.
  EXPECT_EQ(run.out, std::string("Rock'n'roll-band (live) At Heart\nČierna Ľalia\n A\\nb\n"));

  // An unknown mode number leaves the text as it is, while a mode that is no number is refused
  // with status 2.
  const TextRun unchanged = runCli(
      {QStringLiteral("case"), QStringLiteral("--mode"), QStringLiteral("9"), QStringLiteral("mIxEd")});
  EXPECT_EQ(unchanged.status, 0);
  EXPECT_EQ(unchanged.out, std::string("mIxEd\n"));
}

TEST(TextCommands, RefuseWrongUse) {
  const QStringList wrongUses[] = {
      {QStringLiteral("fromname"), QStringLiteral("E:\\a.mp3")},
      {QStringLiteral("fromname"), QStringLiteral("--template"), QStringLiteral("%1")},
      {QStringLiteral("case"), QStringLiteral("--mode"), QStringLiteral("x"), QStringLiteral("text")},
      {QStringLiteral("case"), QStringLiteral("text")},
  };
  for (const QStringList& arguments : wrongUses) {
    const TextRun run = runCli(arguments);
    EXPECT_EQ(run.status, 2) << arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(run.out.empty());
  }
}
