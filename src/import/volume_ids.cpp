/*
 * Gives a volume its label and a signed 32-bit serial. DiskIds reads two folders of links once, in
 * its constructor, and keeps what they say under two keys, device number and canonical path;
 * label() and uuid() then share one lookup that tries the number first. The serial functions keep
 * no state: one works from a UUID, one from the file system itself, and a hash covers texts of no
 * known form.
 */
#include "import/volume_ids.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The major number fills the high half, so two devices cannot share a key: 8:1 gives 0x800000001.
quint64 deviceKey(unsigned major, unsigned minor) { return (quint64(major) << 32) | minor; }

// udev writes blanks and other odd bytes of a label as \x20.
QString udevUnescape(const QString& name) {
  // Works on bytes, so that a character escaped as several bytes is whole again before it is
  // decoded as UTF-8.
  QByteArray in = QFile::encodeName(name);
  QByteArray out;
  for (qsizetype i = 0; i < in.size(); ++i) {
    // An escape cut short at the end is copied as it stands. In a\x20b the match at index 1 adds a
    // blank and moves i to 4; the loop's own step then reaches b.
    if (in.at(i) == '\\' && i + 3 < in.size() && in.at(i + 1) == 'x') {
      bool ok = false;
      const int code = in.mid(i + 2, 2).toInt(&ok, 16);
      if (ok) {
        out += static_cast<char>(code);
        i += 3;
        continue;
      }
    }
    out += in.at(i);
  }
  return QString::fromUtf8(out);
}

}  // namespace

qint32 stableSerial(const QByteArray& bytes) {
  quint32 hash = 2166136261u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  // 0xFFFFFFFF would be -1 once signed, so it becomes 0xFFFFFFFE, which is -2.
  if (hash == 0xFFFFFFFFu) hash = 0xFFFFFFFEu;
  return static_cast<qint32>(hash);
}

qint32 serialFromUuid(const QString& uuid) {
  static const QRegularExpression fat(QStringLiteral("^([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})$"));
  static const QRegularExpression ntfs(QStringLiteral("^[0-9A-Fa-f]{16}$"));
  const auto fatMatch = fat.match(uuid);
  if (fatMatch.hasMatch()) {
    // The cast keeps the bits: 1A2B-3C4D gives 439041101, and a first digit of 8 or more gives a
    // negative number.
    return static_cast<qint32>((fatMatch.captured(1) + fatMatch.captured(2)).toUInt(nullptr, 16));
  }
  if (ntfs.match(uuid).hasMatch()) return static_cast<qint32>(uuid.right(8).toUInt(nullptr, 16));
  return stableSerial(uuid.toLower().toUtf8());
}

qint32 serialFromFsid(const QString& folder) {
  struct statvfs info {};
  if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0) return -1;
  const quint64 fsid = info.f_fsid;
  // Both halves count: the id 0x0000000100000003 folds to 3 ^ 1 = 2.
  quint32 folded = static_cast<quint32>(fsid) ^ static_cast<quint32>(fsid >> 32);
  if (folded == 0xFFFFFFFFu) folded = 0xFFFFFFFEu;
  return static_cast<qint32>(folded);
}

DiskIds::DiskIds(const QString& diskFolder) {
  // Without a folder both tables stay empty and each lookup gives an empty string.
  if (diskFolder.isEmpty()) return;
  read(diskFolder + QStringLiteral("/by-label"), m_labels);
  read(diskFolder + QStringLiteral("/by-uuid"), m_uuids);
}

void DiskIds::read(const QString& folder, Names& names) {
  // QDir leaves device nodes out of a listing unless System is asked for.
  const QFileInfoList links =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& link : links) {
    const QString value = udevUnescape(link.fileName());
    const QString target = link.canonicalFilePath();
    // A dangling link has no canonical path and names no device.
    if (target.isEmpty()) continue;
    names.byPath.insert(target, value);
    struct stat info {};
    // Targets that are not block devices, such as plain files, can be found by path only.
    if (::stat(QFile::encodeName(target).constData(), &info) == 0 && S_ISBLK(info.st_mode)) {
      names.byDevice.insert(deviceKey(major(info.st_rdev), minor(info.st_rdev)), value);
    }
  }
}

QString DiskIds::find(const Names& names, unsigned major, unsigned minor, const QString& source) {
  const auto device = names.byDevice.constFind(deviceKey(major, minor));
  if (device != names.byDevice.cend()) return *device;
  // Sources such as "tmpfs" are names, not paths, and must not be resolved against the working
  // directory.
  if (!source.startsWith(QLatin1Char('/'))) return {};
  const QString canonical = QFileInfo(source).canonicalFilePath();
  return canonical.isEmpty() ? QString() : names.byPath.value(canonical);
}

QString DiskIds::label(unsigned major, unsigned minor, const QString& source) const {
  return find(m_labels, major, minor, source);
}

QString DiskIds::uuid(unsigned major, unsigned minor, const QString& source) const {
  return find(m_uuids, major, minor, source);
}
