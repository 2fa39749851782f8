/*
 * Checks how paths given to the program are sorted into playlists, songs and others, and what the
 * main window then does with each sort. The sorting test needs no window. The window tests write
 * their files first, call start() once and then wait, because the opening is put off until the
 * event loop runs. The outcome is read from the playlist, from the messages the scripted dialogs
 * collected and from a SongTable opened anew on the database file.
 */
#include "gui/desktop/given_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QTreeWidget>

#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/main/main_form.h"
#include "gui/playback/playlist_controller.h"
#include "gui/playback/playlist_form.h"
#include "playback/playlist.h"
#include "support/drive_mappings.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/song_files.h"
#include "support/temp_data_folder.h"

namespace {

TEST(SortGivenFilesTest, ExtensionsInAnyCaseDecideAndRelativePathsGetTheWorkingFolder) {
  const QString here = QDir::currentPath();
  // Seven strings go in and six come out, because the empty one is dropped. "/m/mp3" has no dot
  // before its last letters, so it has no extension and is not a song.
  const GivenFiles files = SortGivenFiles({QStringLiteral("/m/a.M3U"), QStringLiteral("b.m3u8"), QString(),
                                           QStringLiteral("/m/c.Mp3"), QStringLiteral("notes.txt"),
                                           QStringLiteral("/m/mp3"), QStringLiteral("/m/d.mp3")});
  EXPECT_EQ(files.playlists, (QStringList{"/m/a.M3U", here + "/b.m3u8"}));
  EXPECT_EQ(files.songs, (QStringList{"/m/c.Mp3", "/m/d.mp3"}));
  // Other files keep the text they were given: notes.txt does not get the working folder in front,
  // while b.m3u8 does.
  EXPECT_EQ(files.others, (QStringList{"notes.txt", "/m/mp3"}));
}

// The main window with disk E (CD07) in a drive and the databases named; files given at
// start are opened as the program does it, after the window has been shown.
class GivenFilesTest : public ::testing::Test {
 protected:
  // Files and databases must exist before the window is built. An ASSERT_ that fails here leaves
  // only this helper, not the test that called it.
  void start(const QStringList& databases, const QStringList& arguments) {
    for (const QString& name : databases)
      ASSERT_TRUE(SongTable::CreateSongTable(folder.dataFolder() + QLatin1Char('/') + name + ".db"));
    ProgramPaths paths = folder.programPaths();
    // The settings file of the drive mappings replaces the folder's own, which is how the program
    // comes to know disk E.
    paths.settingsFile = drives.settingsFile();
    form = std::make_unique<TMainForm>(paths, &dialogs);
    form->CreateOtherWindows();
    form->show();
    OpenGivenFilesAfterStart(*form, arguments);
  }

  // Gives -1 when the file cannot be opened, so that a missing database is not taken for an empty
  // one.
  int storedSongs(const QString& database) {
    SongTable table(folder.dataFolder() + QLatin1Char('/') + database + ".db");
    return table.open() ? table.CountSongs() : -1;
  }

  TempDataFolder folder;
  DriveMappings drives;
  // This initializer calls drives, so drives has to be declared above it; members are initialized
  // in the order of declaration.
  QString disk = drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  ScriptedDialogs dialogs;
  std::unique_ptr<TMainForm> form;
};

TEST_F(GivenFilesTest, APlaylistIsLoadedIntoThePlaylistOnceTheWindowRunsAndItsWindowShows) {
  ASSERT_TRUE(writeBytes(disk + "/music/one.mp3", "x"));
  // The list names two.mp3, which is never written to the disk, and both entries are still
  // expected: loading does not depend on the song files being there. The titles come from the
  // #EXTINF lines.
  const QString m3u =
      folder.writeFile(QStringLiteral("best of.m3u"), "#EXTM3U\n#EXTINF:200,Abba - SOS\n" + disk.toUtf8() +
                                                          "/music/one.mp3\n#EXTINF:60,Toto - Africa\n" +
                                                          disk.toUtf8() + "/music/two.mp3\n");
  start({QStringLiteral("rock")}, {m3u});
  Playlist& playlist = form->playlists().playlist();
  EXPECT_TRUE(playlist.isEmpty());  // nothing before the event loop runs

  ASSERT_TRUE(QTest::qWaitFor([&] { return !playlist.isEmpty(); }));
  ASSERT_EQ(playlist.count(), 2);
  EXPECT_EQ(playlist.entry(0).Title, QStringLiteral("Abba - SOS"));
  // The list holds the path in the temporary folder, and the entry holds the same file as seen on
  // drive E.
  EXPECT_EQ(playlist.entry(0).Path, QStringLiteral("E:\\music\\one.mp3"));
  EXPECT_EQ(playlist.entry(1).Title, QStringLiteral("Toto - Africa"));
  EXPECT_TRUE(form->windows().PlaylistForm->isVisible());
  EXPECT_EQ(storedSongs(QStringLiteral("rock")), 0);  // a playlist is not imported
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(GivenFilesTest, SongsGoIntoTheOnlyDatabaseAndOtherFilesAreNamed) {
  const QString song = disk + "/Rock/a.mp3";
  ASSERT_TRUE(writeBytes(song, smallMp3()));
  start({QStringLiteral("rock")}, {song, QStringLiteral("cover.jpg")});

  // The song's row in the database is the sign that the import has run; nothing was selected by
  // the test, so the only database had to be chosen for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return storedSongs(QStringLiteral("rock")) == 1; }));
  EXPECT_EQ(form->browse().SelectedNode()->text(0), QStringLiteral("rock"));
  ASSERT_EQ(dialogs.messages().size(), 1);
  // The message ends with the name as it was given, without a folder.
  EXPECT_TRUE(dialogs.messages().first().endsWith(QStringLiteral(":\ncover.jpg")));
  EXPECT_TRUE(form->playlists().playlist().isEmpty());
}

TEST_F(GivenFilesTest, WithSeveralDatabasesAndNoneSelectedSongsAreRefusedWithTheMessage) {
  const QString song = disk + "/Rock/a.mp3";
  ASSERT_TRUE(writeBytes(song, smallMp3()));
  start({QStringLiteral("pop"), QStringLiteral("rock")}, {song});

  // The message is the only change to wait for, since a refused import leaves the tree and both
  // databases as they were.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages().isEmpty(); }));
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Musí byť otvorená nejaká databáza!")});
  EXPECT_EQ(form->browse().SelectedNode(), nullptr);
  EXPECT_EQ(storedSongs(QStringLiteral("pop")) + storedSongs(QStringLiteral("rock")), 0);
}

}  // namespace
