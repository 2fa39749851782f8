#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One line of /proc/self/mountinfo.
struct MountEntry {
  QString mountPoint;
  QString fsType;
  QString source;  // the device ("/dev/sdb1"), the share ("server:/export"), or a word
  unsigned major = 0;
  unsigned minor = 0;
};

// Every well-formed line, in file order; the octal escapes (\040) are decoded.
QList<MountEntry> parseMountInfo(const QByteArray& text);

// Kernel and helper file systems that hold no user's files (proc, tmpfs, cgroup,
// overlay, squashfs, ...). The root file system is a drive whatever its type.
bool isPseudoFileSystem(const QString& fsType);
bool isRemoteFileSystem(const QString& fsType);
// iso9660, udf, or a device /dev/sr*.
bool isOpticalMount(const MountEntry& entry);
