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

// Resolves one line of a playlist, in this order: a file: URI ("file:///a/b%20c.mp3",
// "file://localhost/…") and an absolute POSIX path are native paths; a relative entry
// written with "/" alone counts from the playlist's native folder; every other entry is
// in the catalogue's notation and resolves with ResolvePlaylistEntry ("/" taken as "\").
// Native paths come into the catalogue's notation through the drive table. An entry with
// %XX escapes that names nothing as written is taken decoded when that names a file.
PlaylistEntryPath ResolveEntryPaths(const Volumes& volumes, const PlaylistPlace& playlist,
                                    const QString& entry);

// The file name is a playlist's: ".m3u" or ".m3u8", letter case ignored.
bool IsPlaylistFileName(const QString& path);

// A playlist line longer than this is no path: the file is not read as a playlist.
constexpr int kMaxPlaylistLineBytes = 64 * 1024;

// The lines of a playlist file, read line by line (UTF-8, else Windows-1250; an .m3u8
// file always UTF-8; CR LF or LF; a byte-order mark dropped); false with the reason in
// *error when the file cannot be read, is no regular file (a FIFO, a device) or holds a
// line longer than kMaxPlaylistLineBytes.
bool ReadPlaylistLines(const QString& nativePath, QStringList& lines, QString* error = nullptr);
