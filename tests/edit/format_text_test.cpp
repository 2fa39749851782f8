/*
 * Checks the four letter-case modes of FormatText: 1 capitalizes the first character and lowers
 * the rest, 2 does so for each word, 3 lowers and 4 raises the whole text. The tests hold it to
 * whole characters instead of UTF-16 code units, so surrogate pairs are cased, counted and cut as
 * one. Only mode 1 shortens its result, to 256 characters.
 */
#include "edit/format_text.h"

#include <gtest/gtest.h>

namespace {

// U+1D11E MUSICAL SYMBOL G CLEF (no case) and the Deseret letters U+10428 / U+10400
// (small / capital), all outside the BMP.
const QString kClef = QString::fromUtf8("\xF0\x9D\x84\x9E");
// These letters have case but take two code units each in a QString, so code that cases one QChar
// at a time would leave them unchanged.
const QString kDeseretSmall = QString::fromUtf8("\xF0\x90\x90\xA8");
const QString kDeseretCapital = QString::fromUtf8("\xF0\x90\x90\x80");

}  // namespace

TEST(FormatText, ReCasesInEachMode) {
  struct Case {
    int mode;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {1, "rOCK'N'ROLL-band (live) at heart", "Rock'n'roll-band (live) at heart"},
      {2, "rOCK'N'ROLL-band (live) at heart", "Rock'n'roll-band (live) At Heart"},
      {3, "rOCK'N'ROLL-band (live) at heart", "rock'n'roll-band (live) at heart"},
      {4, "rOCK'N'ROLL-band (live) at heart", "ROCK'N'ROLL-BAND (LIVE) AT HEART"},
      // Only the blank (U+0020) starts a word: not a hyphen, dot, underscore or no-break space.
      {2, " abc  def", " Abc  Def"},
      {2,
       "a.b_c-d\xC2\xA0"
       "e\tf",
       "A.b_c-d\xC2\xA0"
       "e\tf"},
      {1, "", ""},
      {2, "", ""},
      {1, " x", " x"},
      // Letters with diacritics change too.
      {4, "čľôä ťžň", "ČĽÔÄ ŤŽŇ"},
      {3, "ČĽÔÄ ŤŽŇ", "čľôä ťžň"},
      {1, "čIERNA ľALIA", "Čierna ľalia"},
      {2, "ľUBICA ôSMA ä", "Ľubica Ôsma Ä"},
      // Modes other than 1 to 4 leave the text as it is.
      {0, "mIxEd čĽ", "mIxEd čĽ"},
      {5, "mIxEd čĽ", "mIxEd čĽ"},
      {-1, "mIxEd čĽ", "mIxEd čĽ"},
  };
  for (const Case& c : cases) {
    // Comparing as UTF-8 std::string lets a failure print readable text.
    EXPECT_EQ(FormatText(c.mode, QString::fromUtf8(c.text)).toStdString(), c.expected)
        << "mode " << c.mode << ": " << c.text;
  }
}

TEST(FormatText, SentenceCaseKeepsTheFirst256Characters) {
  // Of the 300 letters 256 stay: one capital and 255 small ones.
  const QString text = QStringLiteral("a").repeated(300);
  EXPECT_EQ(FormatText(1, text), QStringLiteral("A") + QStringLiteral("a").repeated(255));

  // 300 characters of two code units each: 256 whole characters stay, no half pair.
  const QString wide = FormatText(1, kDeseretCapital.repeated(300));
  // The 256 characters kept are 512 code units. A cut at 256 units would keep just 128 letters.
  EXPECT_EQ(wide, kDeseretCapital + kDeseretSmall.repeated(255));
  EXPECT_TRUE(wide.isValidUtf16());
}

TEST(FormatText, OtherModesHandleLongTextsWhole) {
  const QString words = QStringLiteral("ab cd ").repeated(100);  // 600 characters
  EXPECT_EQ(FormatText(2, words), QStringLiteral("Ab Cd ").repeated(100));
  // The words are in small letters to begin with, so raising and then lowering them must give back
  // all 600 characters, including the blank at the end.
  EXPECT_EQ(FormatText(3, words.toUpper()), words);
  EXPECT_EQ(FormatText(4, words), words.toUpper());
}

TEST(FormatText, CasesCharactersOutsideTheBmpWhole) {
  // The second word begins with the clef, which has no case. It still counts as the word's first
  // character, so the capital after it is lowered in modes 1 and 2.
  const QString text = kDeseretSmall + kDeseretSmall + QLatin1Char(' ') + kClef + kDeseretCapital +
                       QLatin1Char(' ') + kDeseretSmall;
  EXPECT_EQ(FormatText(1, text), kDeseretCapital + kDeseretSmall + QLatin1Char(' ') + kClef + kDeseretSmall +
                                     QLatin1Char(' ') + kDeseretSmall);
  // Unlike mode 1, this raises the last letter too, because a blank stands before it.
  EXPECT_EQ(FormatText(2, text), kDeseretCapital + kDeseretSmall + QLatin1Char(' ') + kClef + kDeseretSmall +
                                     QLatin1Char(' ') + kDeseretCapital);
  EXPECT_EQ(FormatText(4, text), kDeseretCapital + kDeseretCapital + QLatin1Char(' ') + kClef +
                                     kDeseretCapital + QLatin1Char(' ') + kDeseretCapital);
  for (int mode = 1; mode <= 4; ++mode) EXPECT_TRUE(FormatText(mode, text).isValidUtf16()) << mode;
}

TEST(FormatText, KeepsLoneSurrogatesAsTheyAre) {
  // The two halves would form the clef if they were adjacent. Apart, each is an invalid single
  // unit that must keep its place without disturbing the letters around it.
  const QString text = QStringLiteral("ab") + QChar(0xD834) + QStringLiteral(" cd") + QChar(0xDD1E);
  EXPECT_EQ(FormatText(1, text),
            QStringLiteral("Ab") + QChar(0xD834) + QStringLiteral(" cd") + QChar(0xDD1E));
  // The half before the blank does not hide the start of the next word: "cd" still becomes "Cd".
  EXPECT_EQ(FormatText(2, text),
            QStringLiteral("Ab") + QChar(0xD834) + QStringLiteral(" Cd") + QChar(0xDD1E));
}
