#include "playback/playlist_reorder.h"

#include <gtest/gtest.h>

#include "playback/playlist.h"
#include "support/qstring_printer.h"

namespace {

// A playlist of entries named by the letters of `names`, those in `marked` marked.
void fill(Playlist& playlist, const QString& names, const QString& marked, int current) {
  QList<TPlaylistEntry> entries;
  for (const QChar name : names)
    entries << TPlaylistEntry{name, QStringLiteral("E:\\") + name, QStringLiteral("1")};
  playlist.append(entries);
  for (int i = 0; i < names.size(); ++i) playlist.setMarked(i, marked.contains(names.at(i)));
  playlist.setCurrentIndex(current);
}

// The titles, a marked one in upper case.
QString lines(const Playlist& playlist) {
  QString text;
  for (int i = 0; i < playlist.count(); ++i)
    text += playlist.isMarked(i) ? playlist.entry(i).Title.toUpper() : playlist.entry(i).Title;
  return text;
}

TEST(PlaylistMoveMarkedTest, MovesTheMarkedLinesAndTheCurrentEntryFollows) {
  const struct {
    const char* names;
    const char* marked;
    int current;
    Playlist::Direction direction;
    bool moved;
    const char* after;
    int currentAfter;
  } cases[] = {
      // A block moves down; the current entry inside it goes along.
      {"abcde", "bc", 1, Playlist::Direction::Down, true, "adBCe", 2},
      // The unmarked current entry that the block passes takes the block's first place.
      {"abcde", "bc", 3, Playlist::Direction::Down, true, "adBCe", 1},
      // Scattered marks move each one line.
      {"abcde", "ac", 4, Playlist::Direction::Down, true, "bAdCe", 4},
      {"abcde", "bd", 0, Playlist::Direction::Up, true, "BaDce", 1},
      // A block at the top does not move up, one at the bottom not down.
      {"abcde", "ab", 0, Playlist::Direction::Up, false, "ABcde", 0},
      {"abcde", "ce", 2, Playlist::Direction::Down, false, "abCdE", 2},
      // Nothing marked, nothing moves.
      {"abc", "", 1, Playlist::Direction::Down, false, "abc", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.names) + " marked " + c.marked);
    Playlist playlist;
    fill(playlist, QString::fromLatin1(c.names), QString::fromLatin1(c.marked), c.current);
    EXPECT_EQ(playlist.MoveMarked(c.direction), c.moved);
    EXPECT_EQ(lines(playlist), QString::fromLatin1(c.after));
    EXPECT_EQ(playlist.CurrentIndex(), c.currentAfter);
  }
}

TEST(PlaylistReorderTest, RightDragOnAMarkedLineMovesItOneLinePerLineHeight) {
  Playlist playlist;
  fill(playlist, QStringLiteral("abcdef"), QStringLiteral("b"), 0);
  PlaylistReorder reorder(playlist);
  reorder.press(false, true, 20);  // left button: no drag
  EXPECT_FALSE(reorder.DragReorder());
  reorder.press(true, false, 20);  // right button on an unmarked line: no drag
  EXPECT_FALSE(reorder.DragReorder());

  reorder.press(true, true, 20);
  EXPECT_TRUE(reorder.DragReorder());
  reorder.moveInList(true, 32, 13);  // less than a line: direction only
  EXPECT_EQ(reorder.ReorderDirection(), PlaylistReorder::Direction::Down);
  EXPECT_EQ(lines(playlist), QStringLiteral("aBcdef"));
  reorder.moveInList(true, 33, 13);
  EXPECT_EQ(lines(playlist), QStringLiteral("acBdef"));
  EXPECT_EQ(reorder.ReorderAnchorY(), 33);
  reorder.moveInList(true, 21, 13);  // back up by less than a line
  EXPECT_EQ(reorder.ReorderDirection(), PlaylistReorder::Direction::Up);
  EXPECT_EQ(lines(playlist), QStringLiteral("acBdef"));
  reorder.moveInList(true, 20, 13);
  EXPECT_EQ(lines(playlist), QStringLiteral("aBcdef"));

  // Released outside the window's reach: the next move sees the button up and stops.
  reorder.moveInList(false, 60, 13);
  EXPECT_FALSE(reorder.DragReorder());
  reorder.moveOutside();
  EXPECT_EQ(lines(playlist), QStringLiteral("aBcdef"));
}

TEST(PlaylistReorderTest, PastTheListsEdgesTheBlockKeepsTravellingUntilItReachesTheEnd) {
  Playlist playlist;
  fill(playlist, QStringLiteral("abcde"), QStringLiteral("ab"), 0);
  PlaylistReorder reorder(playlist);
  reorder.press(true, true, 5);
  reorder.moveInList(true, 4, 13);  // upwards, but the block touches the top
  reorder.moveOutside();
  EXPECT_EQ(lines(playlist), QStringLiteral("ABcde"));

  reorder.moveInList(true, 6, 13);  // now downwards, then out over the lower panel
  for (int move = 0; move < 10; ++move) reorder.moveOutside();
  EXPECT_EQ(lines(playlist), QStringLiteral("cdeAB"));
  EXPECT_EQ(playlist.CurrentIndex(), 3);

  reorder.end();
  reorder.moveOutside();
  EXPECT_FALSE(reorder.DragReorder());
}

}  // namespace
