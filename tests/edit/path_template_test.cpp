#include "edit/path_template.h"

#include <gtest/gtest.h>

namespace {

const char* const kUnchanged = "(unchanged)";

struct Case {
  const char* pathTemplate;
  const char* path;
  const char* artist;
  const char* title;
  const char* album;
  int track;
};

// The record starts with marks in every field and track 7, so a field the template does
// not touch shows as unchanged.
TemplateResult match(const QString& pathTemplate, const QString& path) {
  TemplateResult record{QString::fromLatin1(kUnchanged), QString::fromLatin1(kUnchanged),
                        QString::fromLatin1(kUnchanged), 7};
  MatchPathTemplate(pathTemplate, path, record);
  return record;
}

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const TemplateResult record = match(QString::fromUtf8(c.pathTemplate), QString::fromUtf8(c.path));
    const std::string where = std::string(c.pathTemplate) + " on " + c.path;
    EXPECT_EQ(record.artist.toStdString(), c.artist) << where;
    EXPECT_EQ(record.title.toStdString(), c.title) << where;
    EXPECT_EQ(record.album.toStdString(), c.album) << where;
    EXPECT_EQ(record.track, c.track) << where;
  }
}

}  // namespace

TEST(MatchPathTemplate, ReadsTheUsualTemplates) {
  expectCases({
      {R"(?:\%1 - %3\??_%2.mp3)", R"(E:\Queen - Greatest Hits\01_One Vision.mp3)", "Queen", "One Vision",
       "Greatest Hits", 0},
      {R"(?:\%1 - %3\?? - %2.mp3)", R"(E:\Queen - Greatest Hits\01 - One Vision.mp3)", "Queen", "One Vision",
       "Greatest Hits", 0},
      // The dot after "Mr" does not end the title: "m" does not fit the blank after it.
      {R"(?:\%1\%3\?? - %2.mp3)", R"(E:\Queen\Greatest Hits\01 - Mr. Blue.mp3)", "Queen", "Mr. Blue",
       "Greatest Hits", 0},
      {R"(?:\%1\?? - %2.mp3)", R"(E:\Queen\01 - One Vision.mp3)", "Queen", "One Vision", kUnchanged, 0},
      {R"(?:\%3\%1 - %2.mp3)", R"(E:\Greatest Hits\Queen - One Vision.mp3)", "Queen", "One Vision",
       "Greatest Hits", 0},
      {R"(?:\%3\%2.mp3)", R"(E:\Greatest Hits\One Vision.mp3)", kUnchanged, "One Vision", "Greatest Hits", 0},
      // Literal characters only stand for one character each: any drive letter fits "X:".
      {R"(X:\%1 - %3\??_%2.mp3)", R"(E:\Queen - Greatest Hits\01_One Vision.mp3)", "Queen", "One Vision",
       "Greatest Hits", 0},
  });
}

TEST(MatchPathTemplate, FollowsTheRulesOnPathsThatDoNotFit) {
  expectCases({
      // The first place where the delimiter and what follows fit ends the capture.
      {R"(?:\%1 - %3\%4 - %2.mp3)", R"(E:\AC - DC - Back in Black\03 - Hells Bells.mp3)", "AC", "Hells Bells",
       "DC - Back in Black", 3},
      // One folder only: the album runs to the path's second-last character, the title
      // starts beyond the end and is empty.
      {R"(?:\%1\%3\?? - %2.mp3)", R"(E:\Queen\01 - One Vision.mp3)", "Queen", "", "01 - One Vision.mp", 0},
      // A capture at the template's end stops before the path's last character ...
      {R"(?:\%1\%2)", R"(E:\ABC\song)", "ABC", "son", kUnchanged, 0},
      // ... unless it starts on it.
      {R"(?:\%1\%2)", R"(E:\ABC\s)", "ABC", "s", kUnchanged, 0},
      // "%" before anything but a digit from 1 to 4 consumes no character.
      {"%x%1.mp3", "xABC.mp3", "ABC", kUnchanged, kUnchanged, 0},
      {"%5%1.mp3", "5ABC.mp3", "ABC", kUnchanged, kUnchanged, 0},
      // "*" skips to the next fitting character, and always at least one.
      {R"(?:\*\%2.mp3)", R"(E:\Rock\Song.mp3)", kUnchanged, "Song", kUnchanged, 0},
      {R"(?:\*\%2.mp3)", R"(E:\\Song.mp3)", kUnchanged, "", kUnchanged, 0},
      // A capture that begins beyond the path's end still replaces its field.
      {"%1", "", "", kUnchanged, kUnchanged, 0},
      {R"(?:\%3\%2)", "E:", kUnchanged, "", "", 0},
      // The same sign twice: the second capture goes on from the first.
      {"%1-%1.mp3", "ab-cd.mp3", "abcd", kUnchanged, kUnchanged, 0},
  });
}

TEST(MatchPathTemplate, TakesTheTrackModulo256) {
  expectCases({
      {R"(?:\%4 %2.mp3)", R"(E:\03 Song.mp3)", kUnchanged, "Song", kUnchanged, 3},
      {R"(?:\%4 %2.mp3)", R"(E:\300 Song.mp3)", kUnchanged, "Song", kUnchanged, 44},
      {R"(?:\%4 %2.mp3)", R"(E:\255 Song.mp3)", kUnchanged, "Song", kUnchanged, 255},
      {R"(?:\%4 %2.mp3)", R"(E:\-1 Song.mp3)", kUnchanged, "Song", kUnchanged, 255},
      // Far beyond any integer type, still a number: 10^20 - 1 is 255 modulo 256.
      {R"(?:\%4 %2.mp3)", R"(E:\99999999999999999999 Song.mp3)", kUnchanged, "Song", kUnchanged, 255},
      // Not a number: the track stays.
      {R"(?:\%4 %2.mp3)", R"(E:\A3 Song.mp3)", kUnchanged, "Song", kUnchanged, 7},
      {R"(?:\%4 %2.mp3)", R"(E:\3a Song.mp3)", kUnchanged, "Song", kUnchanged, 7},
      {R"(?:\%4 %2.mp3)", R"(E:\- Song.mp3)", kUnchanged, "Song", kUnchanged, 7},
      {R"(?:\%4)", "E:", kUnchanged, kUnchanged, kUnchanged, 7},
  });
}

TEST(MatchPathTemplate, CountsCharactersOutsideTheBmpAsOne) {
  const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
  TemplateResult record = match(QStringLiteral("?%1\\?%2.mp3"),
                                clef + QStringLiteral("AB\\") + clef + clef + QStringLiteral("C.mp3"));
  EXPECT_EQ(record.artist, QStringLiteral("AB"));
  EXPECT_EQ(record.title, clef + QStringLiteral("C"));

  // A capture that stops before the path's last character keeps that pair whole.
  record = match(QStringLiteral("%1"), QStringLiteral("ab") + clef);
  EXPECT_EQ(record.artist, QStringLiteral("ab"));
}

TEST(MatchPathTemplate, KeepsAtMost255CharactersInAField) {
  const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
  TemplateResult record = match(QStringLiteral("?:\\%1\\%2.mp3"),
                                QStringLiteral("E:\\") + QStringLiteral("a").repeated(300) +
                                    QStringLiteral("\\") + clef.repeated(300) + QStringLiteral(".mp3"));
  EXPECT_EQ(record.artist, QStringLiteral("a").repeated(255));
  EXPECT_EQ(record.title, clef.repeated(255));
}

TEST(MatchPathTemplate, NeverFailsOnOddInput) {
  const char* const texts[] = {"",     "%",   "%%",   "%1", "%4",         "*",     "?", "%1%2%3%4",
                               "*%1*", "%1*", "**%4", "\\", "%1\\%1\\%1", "E:\\a", "a%"};
  for (const char* pathTemplate : texts) {
    for (const char* path : texts) {
      const TemplateResult record = match(QString::fromLatin1(pathTemplate), QString::fromLatin1(path));
      EXPECT_LE(record.artist.size(), kTemplateFieldLength);
    }
  }
  // Lone surrogates neither crash the matcher nor lose their place.
  const TemplateResult record = match(QStringLiteral("%1.x"), QChar(0xDC00) + QStringLiteral("b.x"));
  EXPECT_EQ(record.artist, QChar(0xDC00) + QStringLiteral("b"));
}
