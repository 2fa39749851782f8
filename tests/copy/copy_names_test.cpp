/*
 * Checks how file names are made from a pattern and how a stored Windows path is split into folder
 * names and a file name. The splitting drops unfit folder parts but may still return an unfit file
 * name, so isUsableFileName() is needed as a further step.
 */
#include "copy/copy_names.h"

#include <gtest/gtest.h>

#include "support/qstring_printer.h"

namespace {

TEST(CopyNames, PatternCodesAndCleaning) {
  const SongNameFields queen{QStringLiteral("Queen"), QStringLiteral("A/B"), QStringLiteral("Jazz: Live?"),
                             7};
  const struct {
    const char* pattern;
    const char* name;
  } cases[] = {
      {"%4 - %2.mp3", "7 - A_B.mp3"}, {"%1%%%x", "Queen%%x"}, {"%1 - %3%", "Queen - Jazz_ Live_"},
      {"%9 100%", "%9 100"},          {"%%%", "%"},           {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(formatSongName(QString::fromUtf8(c.pattern), queen), QString::fromUtf8(c.name)) << c.pattern;

  // Without a track %4 gives nothing; quotes and angle brackets stay, control characters do not.
  const SongNameFields odd{QStringLiteral("a*b|c\\d"), QStringLiteral("\"x\" <y>\tz\n"), QString(),
                           std::nullopt};
  EXPECT_EQ(formatSongName(QStringLiteral("%4.%1.%2.%3"), odd), QStringLiteral(".a_b_c_d.\"x\" <y>_z_."));
}

TEST(CopyNames, StoredPathsNeverLeadOutOfTheTarget) {
  const struct {
    const char* stored;
    QStringList folders;
    const char* file;
  } cases[] = {
      {"D:\\music\\rock\\a.mp3", {"music", "rock"}, "a.mp3"},
      {"D:\\a.mp3", {}, "a.mp3"},
      {"D:\\..\\..\\etc\\passwd", {"etc"}, "passwd"},
      {"D:\\music\\.\\..\\x\\\\y\\b.mp3", {"music", "x", "y"}, "b.mp3"},
      {"/etc/cron.d/job", {"etc", "cron.d"}, "job"},
      {"D:\\music\\C:\\x.mp3", {"music"}, "x.mp3"},
      {"D:\\a|b\\c\x01.mp3", {"a_b"}, "c_.mp3"},
      {"D:\\music\\..", {"music"}, ".."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(storedFolders(QString::fromUtf8(c.stored)), c.folders) << c.stored;
    EXPECT_EQ(storedFileName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.file)) << c.stored;
  }
  for (const char* refused : {"", ".", "..", "a/b"})
    EXPECT_FALSE(isUsableFileName(QString::fromUtf8(refused)));
  // Only the exact names "." and ".." are refused, not every name that starts with dots.
  for (const char* usable : {"...", "..a", "a b.mp3"})
    EXPECT_TRUE(isUsableFileName(QString::fromUtf8(usable)));
}

}  // namespace
