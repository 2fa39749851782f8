#pragma once

#include <QChar>
#include <QString>

// The primary CD-ROM drive is one of the drives C to Z; '?' stands for none chosen.
inline constexpr QChar kNoCdDrive = u'?';

// A key typed into the drive field is taken when it is a letter from C to Z (either
// case; the field shows capitals). A and B are never CD-ROM drives.
bool IsCdDriveLetter(QChar c);

// The drive that a stored or typed text names: its first character in capitals when that
// is a letter from C to Z, otherwise '?'.
QChar CdDriveLetterOf(const QString& text);
