#pragma once

#include <QStringList>

class Catalogue;
class LongCommandRunner;

// What the given files go to: the main window, which outlives their opening.
class GivenFilesReceiver {
 public:
  virtual Catalogue& catalogue() = 0;
  // The opening waits until no long command runs; the waiting goes with the runner.
  virtual LongCommandRunner& runner() = 0;
  // Playlists are loaded into the playlist, whose window then shows.
  virtual void OpenPlaylistFiles(const QStringList& files) = 0;
  // Songs go through the import of "Načítaj skladby".
  virtual void ImportSongFiles(const QStringList& files) = 0;

 protected:
  ~GivenFilesReceiver() = default;
};

// The files that the program is started with (the desktop's "Open with", a file
// manager, a shell), by what the program does with each.
struct GivenFiles {
  QStringList playlists;  // .m3u and .m3u8: loaded into the playlist
  QStringList songs;      // .mp3: imported into the current database
  QStringList others;     // left alone, and named in a message
};

// Sorts the arguments by their file-name extension, in any case; relative paths are
// taken from the working folder.
GivenFiles SortGivenFiles(const QStringList& arguments);

// Opens the files once the main window has been shown and no long command runs: the
// playlists into the playlist (whose window then shows), the songs through the import
// of "Načítaj skladby" with its questions. With no database selected and only one in
// the tree, the songs go into that one.
void OpenGivenFilesAfterStart(GivenFilesReceiver& form, const QStringList& arguments);
void OpenGivenFiles(GivenFilesReceiver& form, const QStringList& arguments);
