#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>

// Volume serial numbers as Windows would show them, made from what Linux knows.

// FAT and exFAT "1A2B-3C4D": that 32-bit number; NTFS (16 hexadecimal digits): its low
// 32 bits; any other UUID: stableSerial of its lower-case text.
qint32 serialFromUuid(const QString& uuid);
// A 32-bit hash (FNV-1a) that never gives -1, which stands for "cannot be read".
qint32 stableSerial(const QByteArray& bytes);
// The statvfs file-system id folded to 32 bits; -1 when the folder cannot be read.
qint32 serialFromFsid(const QString& folder);

// The labels and UUIDs of block devices, from /dev/disk/by-label and /dev/disk/by-uuid
// (or folders laid out like them). A device is known by its device number and by its
// canonical path.
class DiskIds {
 public:
  explicit DiskIds(const QString& diskFolder);
  QString label(unsigned major, unsigned minor, const QString& source) const;
  QString uuid(unsigned major, unsigned minor, const QString& source) const;

 private:
  struct Names {
    QHash<quint64, QString> byDevice;
    QHash<QString, QString> byPath;
  };
  static void read(const QString& folder, Names& names);
  static QString find(const Names& names, unsigned major, unsigned minor, const QString& source);

  Names m_labels;
  Names m_uuids;
};
