#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <optional>

#include "import/volumes.h"

class Settings;

// A folder that the [Drives] section of the settings file maps to a drive letter:
// E=/home/me/isos/cd07;CD07;1A2B3C4D;cdrom (folder; then optionally the label, the
// serial in hexadecimal, also written 1A2B-3C4D, and cdrom, fixed, removable or remote).
struct DriveMapping {
  QChar letter;
  QString folder;  // absolute and clean
  QString label;
  std::optional<qint32> serial;
  DriveType type = DriveType::Fixed;
};

// A relative folder counts from baseFolder, "~/" from the home folder. Nothing for a
// letter outside C to Z or a value without a folder.
std::optional<DriveMapping> parseDriveMapping(const QString& key, const QString& value,
                                              const QString& baseFolder);

// The [Drives] section of the settings, one mapping per letter (the first wins);
// relative folders count from the settings file's folder.
QList<DriveMapping> readDriveMappings(const Settings& settings);
