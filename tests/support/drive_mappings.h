#pragma once

#include <QChar>
#include <QString>
#include <QTemporaryDir>

#include "import/volumes.h"

// Drives for tests: a temporary settings file whose [Drives] section maps letters to
// temporary folders, so a test has disks of every type without touching the machine's.
class DriveMappings {
 public:
  DriveMappings();

  // A readable disk: a new folder mapped to `letter` with this label, serial (in
  // hexadecimal, empty for none) and type (cdrom, fixed, removable, remote). Answers
  // the folder.
  QString addDisk(QChar letter, const QString& label, const QString& serialHex,
                  const QString& type = QStringLiteral("fixed"));
  // An empty drive: a mapping to a folder that does not exist.
  void addEmpty(QChar letter, const QString& type = QStringLiteral("cdrom"));
  // A [Drives] line as it stands.
  void addLine(const QString& key, const QString& value);

  QString settingsFile() const { return m_dir.filePath(QStringLiteral("sonarch.ini")); }
  QString folder(QChar letter) const;
  // The mapped drives only, none of the machine's own.
  Volumes volumes() const;

 private:
  QTemporaryDir m_dir;
};
