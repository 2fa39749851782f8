#include <QFileInfo>

#include "browse/song_grid.h"
#include "core/catalogue.h"
#include "import/volumes.h"

CatalogueFileExists volumeFileExists(const Volumes& volumes) {
  return [&volumes](const QString& cataloguePath) {
    const QString native = volumes.toNativePath(cataloguePath);
    return !native.isEmpty() && QFileInfo(native).isFile();
  };
}

DriveContext driveContext(const Catalogue& catalogue, const Volumes& volumes) {
  return {catalogue.CDDriveLetter, catalogue.DriveList, volumeFileExists(volumes)};
}
