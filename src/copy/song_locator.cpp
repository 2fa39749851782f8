/*
 * Resolves the song's recorded drive into a native path, leaving the file empty when the result
 * starts with '?', and checks the disk's serial independently.
 */
#include "copy/song_locator.h"

#include "browse/node_filter.h"
#include "import/volumes.h"

SongLocation locateSong(const CopySong& song, const DriveContext& drives, const Volumes& volumes) {
  SongLocation location;
  const QString resolved = ResolveDrive(song.subor, QString::number(song.serial), drives);
  if (!resolved.startsWith(QLatin1Char('?'))) location.file = volumes.toNativePath(resolved);
  location.diskPresent = driveListSerials(drives.driveList).contains(song.serial);
  return location;
}
