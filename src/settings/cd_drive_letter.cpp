/*
 * Reads a drive letter from the first character alone: "d:\x" gives D, while "a:" and an empty
 * text give '?'.
 */
#include "settings/cd_drive_letter.h"

bool IsCdDriveLetter(QChar c) {
  const char16_t code = c.unicode();
  return (code >= u'C' && code <= u'Z') || (code >= u'c' && code <= u'z');
}

QChar CdDriveLetterOf(const QString& text) {
  if (text.isEmpty() || !IsCdDriveLetter(text.front())) return kNoCdDrive;
  return text.front().toUpper();
}
