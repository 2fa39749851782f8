#pragma once

#include <QString>

// Paths in the catalogue's notation (D:\music\a.mp3).

// Folds away every parent reference "\..\" together with the folder name before it:
// D:\music\old\..\new\a.mp3 gives D:\music\new\a.mp3. A trailing "\.." and "\.\" stay.
QString CollapseParentRefs(const QString& path);

// The full path of an M3U entry; `folder` is the playlist's folder ending in "\".
QString ResolvePlaylistEntry(const QString& folder, const QString& entry);

// The entry that stands for `path` in a playlist in `folder` (ending in "\"): relative
// below the folder, from the root on the same drive, otherwise the full path.
QString MakePlaylistEntry(const QString& folder, const QString& path);
