/*
 * Tells whether a catalogue path leads to a regular file on this system, and hands that test on
 * together with the drive letter and drive list.
 */
#include <sys/stat.h>

#include <QFile>

#include "browse/song_grid.h"
#include "core/catalogue.h"
#include "import/volumes.h"

CatalogueFileExists volumeFileExists(const Volumes& volumes) {
  // Holds the volumes by reference, so they must outlive the returned function.
  return [&volumes](const QString& cataloguePath) {
    const QString native = volumes.toNativePath(cataloguePath);
    // A plain stat(): long playlists check a file per entry.
    struct stat status;
    return !native.isEmpty() && ::stat(QFile::encodeName(native).constData(), &status) == 0 &&
           S_ISREG(status.st_mode);
  };
}

DriveContext driveContext(const Catalogue& catalogue, const Volumes& volumes) {
  return {catalogue.CDDriveLetter(), catalogue.DriveList, volumeFileExists(volumes)};
}
