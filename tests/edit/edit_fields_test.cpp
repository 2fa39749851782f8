/*
 * Fills the texts of an edit window from a song's path, re-cases them, supplies defaults for empty
 * ones and keeps a short list of path templates. ApplyTemplate works in place: it starts from what
 * the window holds, replaces the unlocked fields that the template captures and then applies the
 * letter-case modes. The track is the special case, because it passes through a number modulo 256
 * even when the template doesn't mention it. The length is left alone throughout.
 */
#include "edit/edit_fields.h"

#include <gtest/gtest.h>

#include "edit/template_list.h"
#include "support/qstring_printer.h"

namespace {

const QString kGreatestHits = QStringLiteral("E:\\Greatest Hits\\One Vision.mp3");

// Each value differs from what the paths below contain, so a field that kept its old content can
// be told from one that was filled.
EditFields windowFields() {
  return {QStringLiteral("old title"), QStringLiteral("old artist"), QStringLiteral("old album"),
          QStringLiteral("7"), QStringLiteral("245")};
}

}  // namespace

TEST(ApplyTemplate, FillsUnlockedFieldsAndKeepsLockedOnes) {
  struct Case {
    const char* name;
    const char* pathTemplate;
    const char* path;
    EditLocks locks;
    EditFields expected;
  };
  // The locks stand in the order title, artist, album, track. An unlocked field missing from the
  // template keeps its text, except the track, which becomes 0.
  const Case cases[] = {
      {"no %4: an unlocked track becomes 0",
       "?:\\%3\\%2.mp3",
       "E:\\Greatest Hits\\One Vision.mp3",
       {},
       {"One Vision", "old artist", "Greatest Hits", "0", "245"}},
      {"a locked track stays",
       "?:\\%3\\%2.mp3",
       "E:\\Greatest Hits\\One Vision.mp3",
       {false, false, false, true},
       {"One Vision", "old artist", "Greatest Hits", "7", "245"}},
      {"locked title and album keep the window's texts",
       "?:\\%1 - %3\\??_%2.mp3",
       "E:\\Queen - Greatest Hits\\01_One Vision.mp3",
       {true, false, true, false},
       {"old title", "Queen", "old album", "0", "245"}},
      {"track 300 is 44",
       "?:\\%4 - %2.mp3",
       "E:\\300 - x.mp3",
       {},
       {"x", "old artist", "old album", "44", "245"}},
      {"track 255 shows as 1",
       "?:\\%4 - %2.mp3",
       "E:\\255 - x.mp3",
       {},
       {"x", "old artist", "old album", "1", "245"}},
      {"a track that is no number leaves the field's track",
       "?:\\%4 - %2.mp3",
       "E:\\ab - x.mp3",
       {},
       {"x", "old artist", "old album", "7", "245"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ApplyTemplate changes the fields in place, so each case needs a fresh set.
    EditFields fields = windowFields();
    ApplyTemplate({QString::fromUtf8(c.pathTemplate), c.locks, {}}, QString::fromUtf8(c.path), fields);
    EXPECT_EQ(fields.title, c.expected.title);
    EXPECT_EQ(fields.artist, c.expected.artist);
    EXPECT_EQ(fields.album, c.expected.album);
    EXPECT_EQ(fields.track, c.expected.track);
    EXPECT_EQ(fields.length, c.expected.length);
  }
}

TEST(ApplyTemplate, ReCasesEveryTextFieldLockedOrNot) {
  EditFields fields = windowFields();
  // The modes are title 4 (capitals), artist 2 (each word) and album 3 (small letters). The artist
  // is locked and absent from the template, so its change can come from the re-casing alone.
  TemplatePattern pattern{QStringLiteral("?:\\%3\\%2.mp3"), {false, true, false, false}, {4, 2, 3}};
  ApplyTemplate(pattern, kGreatestHits, fields);
  EXPECT_EQ(fields.title, QStringLiteral("ONE VISION"));
  EXPECT_EQ(fields.artist, QStringLiteral("Old Artist"));  // locked, re-cased all the same
  EXPECT_EQ(fields.album, QStringLiteral("greatest hits"));
}

TEST(ApplyTemplate, TrackFieldEntersTheRecordModulo256) {
  // 300 - 256 is 44 and 511 - 256 is 255. The 23 nines are 10^23 - 1, and 256 divides 10^23, so
  // the remainder is 255 although the number fits no integer type. Text that is not a number
  // counts as 0.
  const std::pair<const char*, int> cases[] = {
      {"", 0}, {"300", 44}, {"511", 255}, {"99999999999999999999999", 255}, {"12a", 0}};
  for (const auto& [text, track] : cases) EXPECT_EQ(TemplateTrack(QString::fromLatin1(text)), track) << text;

  // A captured track that is no number leaves the field's own, 511 = 255, shown as 1.
  EditFields fields = windowFields();
  fields.track = QStringLiteral("511");
  ApplyTemplate({QStringLiteral("?:\\%4\\%2.mp3"), {}, {}}, QStringLiteral("E:\\xy\\z.mp3"), fields);
  EXPECT_EQ(fields.track, QStringLiteral("1"));
}

TEST(FillDefaults, EmptyTextsBecomeQuestionMarksAndAnEmptyTrackOne) {
  EditFields fields{QString(), QString(), QString(), QString(), QString()};
  FillDefaults(fields);
  EXPECT_EQ(fields.title, QStringLiteral("?"));
  EXPECT_EQ(fields.artist, QStringLiteral("?"));
  EXPECT_EQ(fields.album, QStringLiteral("?"));
  EXPECT_EQ(fields.track, QStringLiteral("1"));
  // The length has no default: it stays empty, and SaveSong later refuses it as EmptyLength.
  EXPECT_EQ(fields.length, QString());
}

TEST(TemplateList, TakesNewTextsUpToTenEntries) {
  QStringList list = DefaultPathTemplates();
  ASSERT_EQ(list.size(), 5);
  EXPECT_FALSE(RememberTemplate(list, QString()));
  EXPECT_FALSE(RememberTemplate(list, QStringLiteral("?:\\%3\\%2.MP3")));  // there already, in other case
  // arg(n) replaces both %1 marks and leaves %2, so n = 6 gives "?:\6\%2 (6).mp3". Five different
  // texts bring the 5 defaults to the limit of 10.
  for (int n = 6; n <= 10; ++n)
    EXPECT_TRUE(RememberTemplate(list, QStringLiteral("?:\\%1\\%2 (%1).mp3").arg(n)));
  // A full list refuses a new text instead of dropping an old one.
  EXPECT_FALSE(RememberTemplate(list, QStringLiteral("?:\\eleventh\\%2.mp3")));
  EXPECT_EQ(list.size(), kMaxTemplates);
}
