/*
 * Saves the fields of an edit window to one song and reads them back. SaveSong fills empty texts
 * and an empty track in the caller's fields, checks that track and length are usable numbers, and
 * then writes the row with the given id. A refusal gives its reason and leaves the table as it
 * was.
 */
#include "edit/song_saver.h"

#include <gtest/gtest.h>

#include "edit/song_table_fixture.h"
#include "support/qstring_printer.h"

namespace {

// The title comes first here, while the fixture's add() takes the artist first, so the two
// argument lists must not be copied from one another.
EditFields fieldsOf(const char* title, const char* artist, const char* album, const char* track,
                    const char* length) {
  return {QString::fromUtf8(title), QString::fromUtf8(artist), QString::fromUtf8(album),
          QString::fromUtf8(track), QString::fromUtf8(length)};
}

}  // namespace

TEST(SaveSong, WritesTheFieldsAndFillsDefaultsVisibly) {
  SongTableFixture db;
  const int id = db.add("Queen", "One Vision", "Greatest Hits", "E:\\a.mp3");
  const int other = db.add("Queen", "Bicycle", "Jazz", "E:\\b.mp3");

  EditFields fields = fieldsOf("", "Queen", "", "", "3600");
  EXPECT_TRUE(SaveSong(*db.table, id, fields).saved());
  const EditFields expected = fieldsOf("?", "Queen", "?", "1", "3600");
  EXPECT_EQ(fields, expected);  // the defaults show in the window
  EXPECT_EQ(db.stored(id), expected);
  // The second song guards against an update that reaches more than the given id.
  EXPECT_EQ(db.stored(other), fieldsOf("Bicycle", "Queen", "Jazz", "3", "180"));

  // Texts go in as typed, longer than the column too: nothing cuts them.
  fields = fieldsOf("x", "y", "z", "300", "5");
  fields.title = QString(200, QLatin1Char('t'));
  EXPECT_TRUE(SaveSong(*db.table, id, fields).saved());
  EXPECT_EQ(db.stored(id).title.size(), 200);
  // A typed track is stored as it stands: 300 stays 300 and is not reduced to 44 as in a template.
  EXPECT_EQ(db.stored(id).track, QStringLiteral("300"));
}

TEST(SaveSong, RefusalsSayWhyAndChangeNothing) {
  SongTableFixture db;
  const int id = db.add("Queen", "One Vision", "Greatest Hits", "E:\\a.mp3");
  const EditFields before = db.stored(id);
  struct Case {
    EditFields fields;
    int song;
    SaveRefusal refusal;
  };
  // 4294967296 is 2^32, one more than 32 unsigned bits can hold, and 99999999999 is larger still.
  // Both consist of digits alone, so it is their size that gets them refused.
  const Case cases[] = {
      {fieldsOf("t", "a", "b", "1", ""), id, SaveRefusal::EmptyLength},
      {fieldsOf("t", "a", "b", "1", "99999999999"), id, SaveRefusal::BadLength},
      {fieldsOf("t", "a", "b", "1", "12x"), id, SaveRefusal::BadLength},
      {fieldsOf("t", "a", "b", "4294967296", "5"), id, SaveRefusal::BadTrack},
      {fieldsOf("t", "a", "b", "1", "5"), id + 100, SaveRefusal::NoSuchSong},
  };
  for (const Case& c : cases) {
    // SaveSong may change the fields it is given, so it works on a copy and the case keeps the
    // typed texts for comparison.
    EditFields fields = c.fields;
    EXPECT_EQ(SaveSong(*db.table, c.song, fields).refusal, c.refusal) << c.fields.length.toStdString();
    EXPECT_EQ(fields.title, c.fields.title);  // what was typed stays for correcting
  }
  // One check after the loop is enough, because a write by any of the refused saves to this song
  // would still show.
  EXPECT_EQ(db.stored(id), before);
}

TEST(SaveSong, ReadsTheStoredFieldsBack) {
  SongTableFixture db;
  const int id = db.add("Queen", "One Vision", "Greatest Hits", "E:\\a.mp3", 4, 245);
  EditFields fields;
  ASSERT_TRUE(ReadEditFields(*db.table, id, fields));
  EXPECT_EQ(fields, fieldsOf("One Vision", "Queen", "Greatest Hits", "4", "245"));
  // An id without a song makes reading fail instead of passing for a song with empty fields.
  EXPECT_FALSE(ReadEditFields(*db.table, id + 1, fields));
}
