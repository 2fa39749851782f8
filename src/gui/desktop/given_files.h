#pragma once

#include <QStringList>

class TMainForm;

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
void OpenGivenFilesAfterStart(TMainForm& form, const QStringList& arguments);
void OpenGivenFiles(TMainForm& form, const QStringList& arguments);
