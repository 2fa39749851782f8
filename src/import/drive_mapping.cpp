/*
 * Turns each key and value of the [Drives] section into a drive letter with its folder, label,
 * serial and type. readDriveMappings fetches the entries and hands them one by one to
 * parseDriveMapping, which uses the two local helpers for the last two fields. An entry without a
 * usable letter or folder is dropped with a warning, while a bad serial or type only falls back to
 * no serial or to Fixed.
 */
#include "import/drive_mapping.h"

#include <QDir>
#include <QRegularExpression>

#include "import/import_log.h"
#include "settings/settings.h"

namespace {

// The pattern admits at most eight digits, so the number fits 32 bits; from 80000000 up it comes
// out negative, as "FFFFFFFF" gives -1. A dash is dropped only from the nine-character form:
// "1A2B-3C4D" is read as 1A2B3C4D.
std::optional<qint32> parseSerial(QString text) {
  static const QRegularExpression hex(QStringLiteral("^(0x)?[0-9A-Fa-f]{1,8}$"),
                                      QRegularExpression::CaseInsensitiveOption);
  if (text.size() == 9 && text.at(4) == QLatin1Char('-')) text.remove(4, 1);
  if (!hex.match(text).hasMatch()) return std::nullopt;
  if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) text.remove(0, 2);
  return static_cast<qint32>(text.toUInt(nullptr, 16));
}

DriveType parseType(const QString& text) {
  const QString word = text.toLower();
  if (word == QLatin1String("cdrom")) return DriveType::CdRom;
  if (word == QLatin1String("removable")) return DriveType::Removable;
  if (word == QLatin1String("remote")) return DriveType::Remote;
  return DriveType::Fixed;
}

}  // namespace

std::optional<DriveMapping> parseDriveMapping(const QString& key, const QString& value,
                                              const QString& baseFolder) {
  const QString letterText = key.trimmed().toUpper();
  if (letterText.size() != 1 || letterText.at(0) < QLatin1Char('C') || letterText.at(0) > QLatin1Char('Z')) {
    return std::nullopt;
  }
  const QStringList fields = value.split(QLatin1Char(';'));
  QString folder = fields.value(0).trimmed();
  if (folder.isEmpty()) return std::nullopt;
  // Only a bare "~" or a leading "~/" is expanded; "~x/cd" stays a relative folder under
  // baseFolder.
  if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/"))) {
    folder = QDir::homePath() + folder.mid(1);
  }
  DriveMapping mapping;
  mapping.letter = letterText.at(0);
  mapping.folder = QDir::cleanPath(QDir(baseFolder).absoluteFilePath(folder));
  mapping.label = fields.value(1).trimmed();
  mapping.serial = parseSerial(fields.value(2).trimmed());
  mapping.type = parseType(fields.value(3).trimmed());
  return mapping;
}

QList<DriveMapping> readDriveMappings(const Settings& settings) {
  QList<DriveMapping> mappings;
  const QString section = QStringLiteral("Drives");
  const QString base = settings.folder();
  for (const QString& key : settings.keys(section)) {
    const QString value = settings.readString(section, key);
    const auto mapping = parseDriveMapping(key, value, base);
    if (!mapping) {
      qCWarning(lcImport) << "ignored the drive mapping" << key << "=" << value << "in" << settings.path()
                          << ": a letter C to Z and a folder are needed";
      continue;
    }
    bool taken = false;
    // Letters are upper case by now, so the keys "e" and "E" collide here.
    for (const DriveMapping& m : mappings) taken = taken || m.letter == mapping->letter;
    if (taken)
      qCWarning(lcImport) << "ignored the second mapping of drive" << key << "in" << settings.path();
    else
      mappings << *mapping;
  }
  return mappings;
}
