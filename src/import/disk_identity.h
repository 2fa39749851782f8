#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

class Catalogue;
class SongTable;
class Volumes;

// The identity of the disk in one drive.
struct TVolumeInfo {
  QString VolLabel;       // the volume label; in the import, the disk name to store
  qint32 VolSerial = -1;  // -1 when the drive cannot be read
};

TVolumeInfo ReadVolumeInfo(const Volumes& volumes, QChar letter);

// The letters of the drives that exist, in letter order ("CDE").
QString GetDriveLetters(const Volumes& volumes);

// Rebuilds catalogue.DriveList (a line serial "=" letter per drive, in letter order, -1
// for a drive that cannot be read). The CD drive letter stays when it names a CD-ROM drive;
// otherwise the first CD-ROM drive becomes it (when there is one).
void BuildDriveList(Catalogue& catalogue, const Volumes& volumes);

// The disk name to store for a disk with this serial in the current database: the name
// the disk has there already, else `proposed` (cut to the column's 15 characters) when
// no other disk bears it in any letter case, else empty. Empty on any database failure.
QString FindDiskName(Catalogue& catalogue, qint32 serial, const QString& proposed);
// The same in the database of `table` (empty for a null table).
QString FindDiskName(SongTable* table, qint32 serial, const QString& proposed);

// The drive's serial and the disk name for its songs: FindDiskName of its label, else
// the name prompt until a usable name is confirmed (Cancel brings the prompt back). Only
// when the current database cannot be read at all does Cancel end the prompt, and the
// answer's VolLabel is then empty.
TVolumeInfo AskDiskName(Catalogue& catalogue, const Volumes& volumes, QChar letter);
