#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "playback/playlist.h"

class Volumes;

// M3U playlists as other players on this machine read and write them.
//
// Written: UTF-8 without a byte-order mark, "#EXTM3U", then per entry "#EXTINF:" seconds
// "," title and the song's path on this machine: relative with "/" when the song lies
// below the playlist's folder, absolute otherwise. A path that no drive holds now (its
// disk is out) is written in the catalogue's notation, which this program reads back.
//
// Read: "#EXTM3U" first or not (other players write lists of paths without it); every
// line that is not blank and does not start with "#" is an entry. "#EXTINF:" lines give
// the length and title of the next path line; other "#" lines are passed over. Paths may be POSIX paths,
// file:// URIs, relative entries written with "/" or "\", or in the catalogue's notation; UTF-8, else
// Windows-1250; CR LF or LF.

// The line end of written playlists.
extern const char* const kPlaylistLineEnd;

// A path holds no line break, so one line of a playlist file can hold it.
bool LineCanHold(const QString& path);
// The songs whose path one line of a playlist file cannot hold (a name with a line feed
// or carriage return), as native paths where a drive holds them: PlaylistFileBytes and
// SavePlaylist leave them out, and whoever saves says so.
QStringList PathsPlaylistCannotHold(const QList<TPlaylistEntry>& entries, const Volumes& volumes);

// The bytes of a playlist file in the native folder `nativeFolder` (no trailing "/").
QByteArray PlaylistFileBytes(const QList<TPlaylistEntry>& entries, const QString& nativeFolder,
                             const Volumes& volumes);

// Writes the playlist to `nativeFile` in one piece (a temporary file renamed into place):
// a failure leaves any earlier file of that name as it was and sets *error to the reason.
bool SavePlaylist(const QList<TPlaylistEntry>& entries, const QString& nativeFile, const Volumes& volumes,
                  QString* error);

// Lengths of songs by path (catalogue notation) for entries that bring none: the
// lengths as decimal text of those paths that are known. Called once per file.
using SongLengthLookup = std::function<QHash<QString, QString>(const QStringList& paths)>;

struct PlaylistFileRead {
  enum class Outcome {
    Read,        // entries holds what the file names
    Unreadable,  // the file cannot be read (or is no playlist): error says why
  };
  Outcome outcome = Outcome::Read;
  QList<TPlaylistEntry> entries;
  // Path lines that name no file this program can write in its notation.
  QStringList unresolved;
  QString error;
};

// The entries of the playlist file `nativeFile`, in file order. An entry without a
// usable "#EXTINF:" line takes its title from the file's name and its length from
// `lengths` (else "0").
PlaylistFileRead LoadPlaylist(const QString& nativeFile, const Volumes& volumes,
                              const SongLengthLookup& lengths = {});

// The same for lines already read from a playlist in `nativeFolder`.
PlaylistFileRead ParsePlaylistLines(const QStringList& lines, const QString& nativeFolder,
                                    const Volumes& volumes, const SongLengthLookup& lengths = {});
