/*
 * Builds a settings file and matching folders in a temporary directory, then loads Volumes from
 * them. Disks have to be added before volumes() is called, since each call loads the file as it is
 * then.
 */
#include "support/drive_mappings.h"

#include <QDir>

#include "settings/ini_file.h"
#include "settings/settings.h"

DriveMappings::DriveMappings() = default;

QString DriveMappings::folder(QChar letter) const {
  // Upper-casing makes 'e' and 'E' share the folder disk_E.
  return m_dir.filePath(QStringLiteral("disk_") + letter.toUpper());
}

QString DriveMappings::addDisk(QChar letter, const QString& label, const QString& serialHex,
                               const QString& type) {
  const QString path = folder(letter);
  QDir().mkpath(path);
  // The value has four fields, as in "<folder>;CD07;;fixed" for a disk without a serial.
  addLine(QString(letter),
          path + QLatin1Char(';') + label + QLatin1Char(';') + serialHex + QLatin1Char(';') + type);
  return path;
}

void DriveMappings::addEmpty(QChar letter, const QString& type) {
  // The folder is named but not created; label and serial stay empty.
  addLine(QString(letter), folder(letter) + QStringLiteral(";;;") + type);
}

void DriveMappings::addLine(const QString& key, const QString& value) {
  IniFile(settingsFile()).writeString(QStringLiteral("Drives"), key, value);
}

Volumes DriveMappings::volumes() const {
  return Volumes::load(Settings(settingsFile()), VolumeSources::mappingsOnly());
}
