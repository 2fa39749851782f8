/*
 * Builds the table of drives and translates paths between the catalogue's notation and native
 * ones. load() fills a map by letter in three passes, first the mappings, then the mounts, then
 * the empty optical drives, and each later pass takes only letters still free. The constructor
 * brings the result into the form that the lookups expect: letters C to Z, upper case, in order.
 * The path functions then work on that table alone and do not touch the disk.
 */
#include "import/volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>

#include "core/catalogue.h"
#include "import/drive_mapping.h"
#include "import/import_log.h"
#include "import/mount_table.h"
#include "import/volume_ids.h"
#include "settings/settings.h"

namespace {

constexpr char16_t kFirstLetter = u'C';
constexpr char16_t kLastLetter = u'Z';

// A file that cannot be opened reads as empty, so a missing sysfs attribute simply fails the
// comparison made with it.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray readMountTable(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(lcImport) << "cannot read the mount table" << path << ":" << file.errorString()
                        << "; the root file system alone is drive C:";
    // The empty table makes load() add a root entry of its own.
    return {};
  }
  return file.readAll();
}

// Sysfs values end in a line feed; without the trim "1" would never match.
QString readText(const QString& path) { return QString::fromLatin1(readAll(path)).trimmed(); }

Drive driveOfMapping(const DriveMapping& mapping) {
  Drive drive;
  drive.letter = mapping.letter;
  drive.root = mapping.folder;
  drive.type = mapping.type;
  // A mapping whose folder is missing still holds its letter, so no mount can take it; the drive
  // is not ready and its serial stays -1.
  drive.ready = QFileInfo(mapping.folder).isDir();
  if (drive.ready) {
    drive.label = mapping.label;
    // Hashing the folder's path gives a mapping without a serial the same one on each run.
    drive.serial = mapping.serial ? *mapping.serial : stableSerial(QFile::encodeName(mapping.folder));
  }
  return drive;
}

// The sysfs folder of a block device; removable disks say so there, partitions in their
// parent disk's folder, and USB disks often only by their path.
bool isRemovableDevice(const VolumeSources& sources, const QString& source) {
  if (!source.startsWith(QLatin1Char('/'))) return false;
  const QString blockFolder = sources.path(QStringLiteral("/sys/class/block"));
  // The node may be a link, while sysfs lists devices by kernel name: the name is taken from the
  // link's final target.
  const QString device = QFileInfo(QFileInfo(sources.path(source)).canonicalFilePath()).fileName();
  if (device.isEmpty()) return false;
  const QString folder = QFileInfo(blockFolder + QLatin1Char('/') + device).canonicalFilePath();
  if (folder.isEmpty()) return false;
  // The folder of a partition ends in sdb/sdb1, so its parent is the folder of the disk sdb.
  for (const QString& candidate : {folder, QFileInfo(folder).path()}) {
    if (readText(candidate + QStringLiteral("/removable")) == QLatin1String("1")) return true;
  }
  return folder.contains(QLatin1String("/usb"));
}

// Fills in everything but the letter, which load() adds.
Drive driveOfMount(const MountEntry& mount, const DiskIds& ids, const VolumeSources& sources) {
  Drive drive;
  // Stays the machine's own path, without sources.root; files are looked up through
  // sources.path().
  drive.root = mount.mountPoint;
  drive.ready = true;
  if (isOpticalMount(mount)) {
    drive.type = DriveType::CdRom;
  } else if (isRemoteFileSystem(mount.fsType)) {
    drive.type = DriveType::Remote;
  } else if (isRemovableDevice(sources, mount.source)) {
    drive.type = DriveType::Removable;
  } else {
    drive.type = DriveType::Fixed;
  }
  // DiskIds holds canonical paths as found below sources.root, so a device path needs the same
  // prefix before it is compared.
  const QString device =
      mount.source.startsWith(QLatin1Char('/')) ? sources.path(mount.source) : mount.source;
  drive.label = ids.label(mount.major, mount.minor, device);
  const QString uuid = ids.uuid(mount.major, mount.minor, device);
  if (!uuid.isEmpty()) {
    drive.serial = serialFromUuid(uuid);
  } else if (drive.type == DriveType::Remote) {
    // The share's own name: asking a network file system could hang on a dead server.
    drive.serial = stableSerial(mount.source.toUtf8());
  } else {
    drive.serial = serialFromFsid(sources.path(mount.mountPoint));
    // serialFromFsid() gives -1 only on failure, so here -1 means that the mount point cannot be
    // read.
    drive.ready = drive.serial != -1;
  }
  return drive;
}

// Optical drives that hold no mounted disk, as "sr0" names with their device numbers.
QStringList emptyOpticalDrives(const QString& blockFolder, const QList<MountEntry>& mounts) {
  QStringList empty;
  const QStringList names =
      QDir(blockFolder).entryList({QStringLiteral("sr*")}, QDir::AllEntries | QDir::System, QDir::Name);
  for (const QString& name : names) {
    // The dev file holds the number as major:minor, the form built from each mount below.
    const QString number = readText(blockFolder + QLatin1Char('/') + name + QStringLiteral("/dev"));
    const bool mounted = std::any_of(mounts.begin(), mounts.end(), [&](const MountEntry& m) {
      // Either match is enough: the number also finds a disk mounted under another device name,
      // the name one whose number differs.
      return QStringLiteral("%1:%2").arg(m.major).arg(m.minor) == number ||
             m.source == QStringLiteral("/dev/") + name;
    });
    if (!mounted) empty << name;
  }
  return empty;
}

// True when `path` is `root` or lies below it; both are clean absolute paths.
bool isBelow(const QString& path, const QString& root) {
  // The general test would fail for "/": in "/home" the character after the root is h, not a
  // slash.
  if (root == QLatin1String("/")) return true;
  // The slash keeps /media/cd10 from counting as below /media/cd1. at() stays in range because a
  // path that starts with the root and differs from it is longer.
  return path == root || (path.startsWith(root) && path.at(root.size()) == QLatin1Char('/'));
}

}  // namespace

// Letters outside C to Z are dropped, lower case is accepted. The sort is stable, so of two drives
// with one letter the first given stays first, and drive() finds that one.
Volumes::Volumes(QList<Drive> drives) : m_drives(std::move(drives)) {
  m_drives.removeIf([](const Drive& d) {
    const QChar letter = d.letter.toUpper();
    return letter < QLatin1Char(kFirstLetter) || letter > QLatin1Char(kLastLetter);
  });
  for (Drive& d : m_drives) d.letter = d.letter.toUpper();
  std::stable_sort(m_drives.begin(), m_drives.end(),
                   [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
}

Volumes Volumes::load(const Settings& settings, const VolumeSources& sources) {
  // One drive per letter: of two mappings with the same letter the later one wins.
  QMap<QChar, Drive> byLetter;
  for (const DriveMapping& mapping : readDriveMappings(settings)) {
    byLetter.insert(mapping.letter, driveOfMapping(mapping));
  }
  // Gives a null QChar once all 24 letters are taken.
  auto nextFreeLetter = [&byLetter]() -> QChar {
    for (char16_t c = kFirstLetter; c <= kLastLetter; ++c) {
      if (!byLetter.contains(QChar(c))) return QChar(c);
    }
    return {};
  };

  QList<MountEntry> mounts;
  if (sources.mounts) {
    // A later mount on the same point hides the earlier one.
    QMap<QString, MountEntry> byPoint;
    for (const MountEntry& m :
         parseMountInfo(readMountTable(sources.path(QStringLiteral("/proc/self/mountinfo")))))
      byPoint.insert(m.mountPoint, m);
    // The root must be present even when the table could not be read, or C: would be missing.
    if (!byPoint.contains(QStringLiteral("/"))) {
      MountEntry root;
      root.mountPoint = QStringLiteral("/");
      byPoint.insert(root.mountPoint, root);
    }
    mounts = byPoint.values();  // in the order of the mount points' paths
  }
  const DiskIds ids(sources.mounts ? sources.path(QStringLiteral("/dev/disk")) : QString());
  for (const MountEntry& mount : std::as_const(mounts)) {
    const bool isRoot = mount.mountPoint == QLatin1String("/");
    if (isRoot) {
      // "/" sorts before the longer paths, so only a mapping can hold C: by now. The root file
      // system then gets no letter at all.
      if (byLetter.contains(QLatin1Char(kFirstLetter))) continue;
    } else {
      // Not asked of the root, which is kept whatever its file system type.
      if (isPseudoFileSystem(mount.fsType)) continue;
      // Containers bind single files (/etc/hosts) from the host's disk.
      const QFileInfo point(sources.path(mount.mountPoint));
      // A mount point that cannot be seen passes; only one known to be something other than a
      // folder is left out.
      if (point.exists() && !point.isDir()) continue;
    }
    // With a mapping of E: and the mounts /, /home and /media/a, the letters are C, D and F.
    const QChar letter = isRoot ? QChar(kFirstLetter) : nextFreeLetter();
    if (letter.isNull()) break;
    Drive drive = driveOfMount(mount, ids, sources);
    drive.letter = letter;
    byLetter.insert(letter, drive);
  }
  // Only the number matters: these drives have no root folder, so toNativePath() gives nothing for
  // them.
  const qsizetype emptyOptical =
      sources.mounts ? emptyOpticalDrives(sources.path(QStringLiteral("/sys/class/block")), mounts).size()
                     : 0;
  for (qsizetype i = 0; i < emptyOptical; ++i) {
    const QChar letter = nextFreeLetter();
    if (letter.isNull()) break;
    Drive drive;
    drive.letter = letter;
    drive.type = DriveType::CdRom;
    byLetter.insert(letter, drive);
  }
  return Volumes(byLetter.values());
}

// The pointer leads into m_drives and is good only as long as this object lives and is not
// assigned to.
const Drive* Volumes::drive(QChar letter) const {
  letter = letter.toUpper();
  for (const Drive& d : m_drives) {
    if (d.letter == letter) return &d;
  }
  return nullptr;
}

// Does not ask whether the drive is ready, only whether it has a root. With E: at /media/cd07,
// E:\Rock\..\a.mp3 puts Rock in parts, takes it out again and gives /media/cd07/a.mp3.
QString Volumes::toNativePath(const QString& cataloguePath) const {
  if (cataloguePath.size() < 2 || cataloguePath.at(1) != QLatin1Char(':')) return {};
  const Drive* d = drive(cataloguePath.at(0));
  if (!d || d->root.isEmpty()) return {};
  // Split by hand on both separators: this runs for every file check of long lists.
  QList<QStringView> parts;
  const QStringView rest(cataloguePath);
  // Starts after the colon. A separator there yields an empty piece, which is skipped, so E:a and
  // E:\a mean the same.
  qsizetype start = 2;
  // Runs one step past the last character, so that the end of the text closes the last piece too.
  for (qsizetype at = 2; at <= rest.size(); ++at) {
    if (at < rest.size() && rest.at(at) != QLatin1Char('\\') && rest.at(at) != QLatin1Char('/')) continue;
    const QStringView piece = rest.mid(start, at - start);
    start = at + 1;
    if (piece.isEmpty() || piece == QLatin1String(".")) continue;
    if (piece == QLatin1String("..")) {
      if (!parts.isEmpty()) parts.removeLast();
      continue;
    }
    parts << piece;
  }
  if (parts.isEmpty()) return d->root;
  // For the root "/" the loop's own slash is enough; keeping it would give //home.
  QString native = d->root == QLatin1String("/") ? QString() : d->root;
  native.reserve(native.size() + cataloguePath.size());
  for (const QStringView piece : parts) {
    native += QLatin1Char('/');
    native += piece;
  }
  return native;
}

QString Volumes::toCataloguePath(const QString& nativePath) const {
  if (!nativePath.startsWith(QLatin1Char('/'))) return {};
  // isBelow() needs a clean path: no "..", no doubled slash, none at the end.
  const QString path = QDir::cleanPath(nativePath);
  if (path.contains(QLatin1Char('\\'))) return {};
  const Drive* best = nullptr;
  for (const Drive& d : m_drives) {
    if (!d.ready || d.root.isEmpty() || !isBelow(path, d.root)) continue;
    // /media/cd07/a.mp3 lies below both / and /media/cd07; the longer root wins. At equal length
    // the earlier letter stays.
    if (!best || d.root.size() > best->root.size()) best = &d;
  }
  if (!best) return {};
  QString rest = best->root == QLatin1String("/") ? path.mid(1) : path.mid(best->root.size() + 1);
  rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return best->letter + QStringLiteral(":\\") + rest;
}

// Loads everything anew on each call, so the result does not follow later mounts.
Volumes currentVolumes(const Catalogue& catalogue) {
  return Volumes::load(catalogue.settings(), VolumeSources::machineAt(catalogue.MachineRoot));
}
