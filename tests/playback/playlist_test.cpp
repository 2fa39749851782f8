/*
 * Checks the playlist's bookkeeping while entries are added, marked and removed: the current
 * index, the marks and the total time must stay in step with the entries. Most tests build a list
 * with fill(), where each letter is one entry of 60 seconds, run one operation, and compare the
 * letters left. Signal spies are attached before the operation, since they count only what is
 * emitted after they connect.
 */
#include "playback/playlist.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/qstring_printer.h"

namespace {

TPlaylistEntry song(const QString& name, const QString& seconds = QStringLiteral("60")) {
  return {name, QStringLiteral("E:\\") + name + QStringLiteral(".mp3"), seconds};
}

// A playlist of entries named by the letters of `names`, these marked, this current.
void fill(Playlist& playlist, const QString& names, const QString& marked, int current) {
  QList<TPlaylistEntry> entries;
  for (const QChar name : names) entries << song(name);
  playlist.append(entries);
  // Each entry is set explicitly to marked or unmarked, so the marks depend on the letters alone.
  // A letter used twice in names would be marked in both places.
  for (int i = 0; i < names.size(); ++i) playlist.setMarked(i, marked.contains(names.at(i)));
  // Appending does not choose a current entry, so it is set here; -1 means none.
  playlist.setCurrentIndex(current);
}

QString titles(const Playlist& playlist) {
  QString text;
  for (const TPlaylistEntry& entry : playlist.Entries()) text += entry.Title;
  return text;
}

TEST(PlaylistTest, AppendingKeepsCurrentUntilTheButtonsFixIt) {
  Playlist playlist;
  EXPECT_EQ(playlist.CurrentIndex(), -1);
  EXPECT_EQ(playlist.totalText(), QStringLiteral("00:00"));
  EXPECT_FALSE(playlist.fixCurrentIndex());  // nothing to point at
  playlist.append({song("a", "3599"), song("b", "1")});
  EXPECT_EQ(playlist.CurrentIndex(), -1);
  EXPECT_TRUE(playlist.fixCurrentIndex());
  EXPECT_EQ(playlist.CurrentIndex(), 0);
  // 3599 + 1 = 3600 seconds, the first total that needs the hours part; an empty list shows only
  // minutes and seconds.
  EXPECT_EQ(playlist.totalText(), QStringLiteral("01:00:00"));
  // Index 7 lies past the two entries, and after fixCurrentIndex() the current one is the first,
  // not the last.
  playlist.setCurrentIndex(7);
  EXPECT_TRUE(playlist.fixCurrentIndex());
  EXPECT_EQ(playlist.CurrentIndex(), 0);
}

TEST(PlaylistTest, LengthsThatAreNoWholeNumberCountNothing) {
  Playlist playlist;
  playlist.append({song("a", "x"), song("b", "-5"), song("c", ""), song("d", " 30 ")});
  // Only " 30 " counts, its blanks ignored. The negative length is left out rather than
  // subtracted, which would give 25.
  EXPECT_EQ(playlist.TotalSeconds(), 30);
  EXPECT_EQ(playlist.entry(0).Seconds, QStringLiteral("x"));  // kept as it came
}

// One deletion and its expected result. Both indexes count from 0, current in the full list and
// currentAfter in the shortened one, with -1 for no current entry.
struct DeleteCase {
  const char* names;
  const char* marked;
  int current;
  const char* left;
  int currentAfter;
  bool currentRemoved;
};

TEST(PlaylistTest, DeletingMarkedEntriesKeepsTheCurrentOneInStep) {
  const DeleteCase cases[] = {
      {"abcde", "b", 3, "acde", 2, false},    // before the current one
      {"abcde", "d", 1, "abce", 1, false},    // after it
      {"abcde", "c", 2, "abde", 2, true},     // the current one: the next takes its place
      {"abcde", "cd", 2, "abe", 2, true},     // it and the next
      {"abcde", "e", 4, "abcd", 3, true},     // the last one while current
      {"abcde", "ade", 4, "bc", 1, true},     // a block at the end with the current one
      {"abcde", "ace", -1, "bd", -1, false},  // no current entry
  };
  // The expected index is the old one less the marked entries before it, held to the last entry
  // left. For "ade" at 4, a and d go from before it, giving 2, but "bc" ends at 1.
  for (const DeleteCase& c : cases) {
    Playlist playlist;
    fill(playlist, QString::fromLatin1(c.names), QString::fromLatin1(c.marked), c.current);
    QSignalSpy removed(&playlist, &Playlist::currentEntryRemoved);
    const Playlist::Removal removal = playlist.DeleteMarked();
    SCOPED_TRACE(std::string(c.marked) + " at " + std::to_string(c.current));
    EXPECT_EQ(titles(playlist), QString::fromLatin1(c.left));
    EXPECT_EQ(playlist.CurrentIndex(), c.currentAfter);
    EXPECT_EQ(removal.currentRemoved, c.currentRemoved);
    EXPECT_EQ(removed.count(), c.currentRemoved ? 1 : 0);
    EXPECT_EQ(playlist.markedCount(), 0);
    // Every entry lasts 60 seconds, so a total not reduced along with the entries shows up here.
    EXPECT_EQ(playlist.TotalSeconds(), 60 * playlist.count());
  }
}

TEST(PlaylistTest, EveryEntryMarkedEmptiesThePlaylistAndStopsPlaying) {
  Playlist playlist;
  fill(playlist, QStringLiteral("abc"), QStringLiteral("abc"), 1);
  QSignalSpy clearing(&playlist, &Playlist::clearing);
  const Playlist::Removal removal = playlist.DeleteMarked();
  EXPECT_TRUE(removal.emptied);
  EXPECT_EQ(clearing.count(), 1);
  EXPECT_TRUE(playlist.isEmpty());
  EXPECT_EQ(playlist.CurrentIndex(), -1);
  EXPECT_EQ(playlist.totalText(), QStringLiteral("00:00"));

  // An empty playlist counts as all marked.
  EXPECT_TRUE(playlist.DeleteMarked().emptied);
  // Deleting from a list that is already empty still emits clearing, so a listener must cope with
  // the signal when there is nothing to clear.
  EXPECT_EQ(clearing.count(), 2);
}

TEST(PlaylistTest, RemovingMissingFilesKeepsMarksWithTheirEntries) {
  Playlist playlist;
  fill(playlist, QStringLiteral("abcd"), QStringLiteral("cd"), 3);
  QSignalSpy changes(&playlist, &Playlist::entriesChanged);
  // The function answers whether a file exists, so only b, whose path is E:\b.mp3, is removed. The
  // current index moves from 3 to 2 and still means d.
  const Playlist::Removal removal =
      playlist.RemoveMissing([](const QString& path) { return !path.contains(QLatin1Char('b')); });
  EXPECT_EQ(removal.removed, 1);
  EXPECT_EQ(titles(playlist), QStringLiteral("acd"));
  EXPECT_EQ(playlist.marks(), (QList<bool>{false, true, true}));
  EXPECT_EQ(playlist.CurrentIndex(), 2);
  EXPECT_EQ(changes.count(), 1);  // one refill, whatever was removed

  playlist.RemoveMissing([](const QString&) { return false; });
  EXPECT_TRUE(playlist.isEmpty());
  EXPECT_EQ(playlist.CurrentIndex(), -1);
}

TEST(PlaylistTest, InvertingTogglesEveryMark) {
  Playlist playlist;
  fill(playlist, QStringLiteral("abc"), QStringLiteral("b"), 0);
  playlist.InvertMarks();
  EXPECT_EQ(playlist.marks(), (QList<bool>{true, false, true}));
  EXPECT_EQ(playlist.CurrentIndex(), 0);
}

}  // namespace
