/*
 * Checks the pure string functions that translate between playlist entries and full paths with
 * backslashes; no file is touched. ResolvePlaylistEntry joins an entry to the list's folder,
 * CollapseParentRefs removes the parent references left in the result, and MakePlaylistEntry goes
 * the opposite way.
 */
#include "import/playlist_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaylistPaths, CollapseParentRefs) {
  const struct {
    const char* path;
    // A folder goes together with the "..\" after it, repeatedly if needed: D:\a\b\..\..\c.mp3
    // ends as D:\c.mp3. A final ".." without a backslash and a single "." stay as they are.
    const char* expected;
  } cases[] = {
      {"D:\\music\\old\\..\\new\\a.mp3", "D:\\music\\new\\a.mp3"},
      {"D:\\lists\\..\\mp3\\a.mp3", "D:\\mp3\\a.mp3"},
      {"D:\\a\\b\\..\\..\\c.mp3", "D:\\c.mp3"},
      {"D:\\a\\b\\c\\..\\d\\..\\e.mp3", "D:\\a\\b\\e.mp3"},
      {"a\\..\\b.mp3", "b.mp3"},
      {"\\..\\b.mp3", "b.mp3"},
      {"D:\\music\\..", "D:\\music\\.."},
      {"D:\\music\\.\\a.mp3", "D:\\music\\.\\a.mp3"},
      {"D:\\x...\\..\\a.mp3", "D:\\a.mp3"},
      {"D:\\music\\a.mp3", "D:\\music\\a.mp3"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CollapseParentRefs(QString::fromLatin1(c.path)), QString::fromLatin1(c.expected)) << c.path;
}

TEST(PlaylistPaths, ResolveAndMakeEntries) {
  const QString folder = QStringLiteral("D:\\lists\\");
  const struct {
    const char* entry;
    const char* resolved;
  } resolve[] = {
      {"E:\\a.mp3", "E:\\a.mp3"},
      {"a.mp3", "D:\\lists\\a.mp3"},
      {"\\mp3\\a.mp3", "D:\\mp3\\a.mp3"},
      {"sub\\a.mp3", "D:\\lists\\sub\\a.mp3"},
      {"..\\mp3\\a.mp3", "D:\\lists\\..\\mp3\\a.mp3"},
  };
  for (const auto& c : resolve)
    EXPECT_EQ(ResolvePlaylistEntry(folder, QString::fromLatin1(c.entry)), QString::fromLatin1(c.resolved))
        << c.entry;
  // Resolving leaves the ".." in place, so a caller who wants a plain path has to collapse it
  // afterwards.
  EXPECT_EQ(CollapseParentRefs(ResolvePlaylistEntry(folder, QStringLiteral("..\\mp3\\a.mp3"))),
            QStringLiteral("D:\\mp3\\a.mp3"));

  const struct {
    const char* path;
    const char* entry;
  } make[] = {
      {"D:\\lists\\sub\\a.mp3", "sub\\a.mp3"},
      {"D:\\mp3\\a.mp3", "\\mp3\\a.mp3"},
      {"E:\\a.mp3", "E:\\a.mp3"},
      {"d:\\lists\\a.mp3", "d:\\lists\\a.mp3"},  // letter case counts
  };
  for (const auto& c : make) {
    const QString path = QString::fromLatin1(c.path);
    const QString entry = MakePlaylistEntry(folder, path);
    EXPECT_EQ(entry, QString::fromLatin1(c.entry)) << c.path;
    // Whatever form was chosen, resolving it against the same folder must return the original
    // path.
    EXPECT_EQ(ResolvePlaylistEntry(folder, entry), path) << c.path;
  }
}

}  // namespace
