/*
 * Loads disk names from an ini-style file into a hash and finds them by disk serial. Keys and
 * searched serials are trimmed and upper-cased alike, so "1a2b" finds "1A2B".
 */
#include "convert/disk_name_file.h"

#include "convert/paradox_table.h"
#include "core/song_table.h"
#include "settings/ini_file.h"

namespace {

const QString kSection = QStringLiteral("MP3 Disky");

}  // namespace

DiskNameFile::DiskNameFile(const QString& tablePath)
    : m_path(companionFile(tablePath, QStringLiteral("dat"))) {
  if (!m_path.isEmpty()) take(IniFile(m_path));
}

DiskNameFile::DiskNameFile(const QString& name, const QByteArray& bytes) : m_path(name) {
  take(IniFile(QString(), bytes));
}

void DiskNameFile::take(const IniFile& file) {
  for (const QString& key : file.keys(kSection)) {
    const QString upper = key.trimmed().toUpper();
    // Of keys that differ only in case or outer spaces, the first one counts.
    if (!m_names.contains(upper)) m_names.insert(upper, file.readString(kSection, key));
  }
}

QString DiskNameFile::nameOf(const QString& disk) const {
  // An unknown disk gives an empty name.
  return m_names.value(disk.trimmed().toUpper()).left(SongTable::kDiskLabelWidth);
}
