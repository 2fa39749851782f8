#pragma once

#include <QString>
#include <QStringList>

class Volumes;

// An M3U playlist on its way into the import: where it is in both notations.
struct PlaylistPlace {
  QString nativeFolder;     // the playlist's folder on this machine, no trailing "/"
  QString catalogueFolder;  // the same folder in the catalogue's notation, ending in "\"
};

// Where one playlist line points.
struct PlaylistEntryPath {
  enum class Kind {
    Found,          // both paths are set
    Unresolvable,   // no drive holds it, or it is no path at all
    NotInNotation,  // on a drive, but its name holds a backslash: nativePath is set
  };
  Kind kind = Kind::Unresolvable;
  QString nativePath;
  QString cataloguePath;  // parent references folded
};

// Resolves one line of a playlist, in this order: a file:// URI and an absolute POSIX
// path are native paths; a relative entry written with "/" alone counts from the
// playlist's native folder; every other entry is in the catalogue's notation and
// resolves with ResolvePlaylistEntry ("/" taken as "\"). Native paths come into the
// catalogue's notation through the drive table. Whether the file exists is not checked.
PlaylistEntryPath ResolveEntryPaths(const Volumes& volumes, const PlaylistPlace& playlist,
                                    const QString& entry);

// The lines of a playlist file, however long (UTF-8, else Windows-1250; CR LF or LF);
// false when the file cannot be read or is no regular file (a FIFO, a device).
bool ReadPlaylistLines(const QString& nativePath, QStringList& lines);
