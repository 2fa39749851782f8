#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QtGlobal>

// The machine's storage as drives C to Z in the catalogue's notation (E:\Rock\a.mp3).
// Drives come from the mounted file systems and from the [Drives] section of the
// settings file (E=/home/me/isos/cd07;CD07;1A2B3C4D;cdrom).
enum class DriveType { Unknown, Removable, Fixed, Remote, CdRom };

struct Drive {
  QChar letter;        // 'C' to 'Z'
  QString root;        // native folder that the drive's root stands for
  QString label;       // volume label, empty when none
  qint32 serial = -1;  // volume serial; -1 when the drive cannot be read
  DriveType type = DriveType::Unknown;
  bool ready = false;  // the drive holds a readable disk
};

class Catalogue;
class Settings;

// The file system in which Volumes::load finds the machine's storage: the mount table
// (/proc/self/mountinfo), the devices' labels and UUIDs (/dev/disk/by-label, by-uuid),
// the block devices (/sys/class/block), the devices and the mount points themselves.
// Every one of these paths is read below `root`: empty for this machine, or a folder
// laid out like a machine's root, so that tests never see the machine's own storage.
struct VolumeSources {
  QString root;
  bool mounts = true;  // false: only the [Drives] mappings, none of the machine's storage

  QString path(const QString& machinePath) const { return root + machinePath; }

  static VolumeSources machineAt(const QString& root) { return {root, true}; }
  static VolumeSources mappingsOnly() { return {QString(), false}; }
};

class Volumes {
 public:
  Volumes() = default;
  explicit Volumes(QList<Drive> drives);

  // Reads the mounted file systems and the [Drives] section of the settings. Letters:
  // each mapping takes its own (a mapping of C: replaces the root file system); the
  // root file system takes C: when free; the other mounts take the next free letters in
  // the order of their mount points, then optical drives without a disk.
  static Volumes load(const Settings& settings, const VolumeSources& sources = {});
  // The same for a settings file read just for this; for callers that have no
  // Catalogue's settings at hand yet.
  static Volumes load(const QString& settingsFile, const VolumeSources& sources = {});

  // In letter order; never A or B.
  const QList<Drive>& drives() const { return m_drives; }
  const Drive* drive(QChar letter) const;

  // E:\Rock\a.mp3 -> /media/cd07/Rock/a.mp3 through the drive table; empty when the
  // letter names no drive. ".." never climbs above the drive's root.
  QString toNativePath(const QString& cataloguePath) const;
  // The longest matching drive root gives the letter, the rest gets backslashes; empty
  // when no drive holds the path or the path cannot be written in the notation (a
  // file name with a backslash).
  QString toCataloguePath(const QString& nativePath) const;

 private:
  QList<Drive> m_drives;
};

// The drives as the catalogue's program sees them now: the [Drives] of its settings and
// the machine below its MachineRoot.
Volumes currentVolumes(const Catalogue& catalogue);
