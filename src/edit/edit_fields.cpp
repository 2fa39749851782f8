/*
 * Carries the edit window's texts through a path template and fills empty fields before a save.
 * ApplyTemplate builds a record from the current fields, lets MatchPathTemplate overwrite parts of
 * it, copies the unlocked ones back and re-cases the texts.
 */
#include "edit/edit_fields.h"

#include "edit/format_text.h"
#include "edit/path_template.h"

quint8 TemplateTrack(const QString& track) {
  bool number = false;
  const qulonglong value = track.toULongLong(&number);
  if (number) return quint8(value % 256);
  // Beyond 64 bits: the remainder digit by digit.
  unsigned remainder = 0;
  for (const QChar c : track) {
    if (!c.isDigit() || c.unicode() > '9') return 0;
    // Reducing at each digit gives the same remainder as the whole number would: for digits 3, 0,
    // 0 it runs 3, 30, 300 % 256 = 44.
    remainder = (remainder * 10 + unsigned(c.unicode() - '0')) % 256;
  }
  return quint8(remainder);
}

void ApplyTemplate(const TemplatePattern& pattern, const QString& path, EditFields& fields) {
  // Starting from the current values lets texts that the template does not capture survive the
  // copy back.
  TemplateResult record{fields.artist, fields.title, fields.album, TemplateTrack(fields.track)};
  MatchPathTemplate(pattern.pathTemplate, path, record);
  const EditLocks& locks = pattern.locks;
  if (!locks.artist) fields.artist = record.artist;
  if (!locks.album) fields.album = record.album;
  if (!locks.title) fields.title = record.title;
  if (!locks.track) fields.track = record.track == 255 ? QStringLiteral("1") : QString::number(record.track);
  fields.title = FormatText(pattern.modes.title, fields.title);
  fields.artist = FormatText(pattern.modes.artist, fields.artist);
  fields.album = FormatText(pattern.modes.album, fields.album);
}

void FillDefaults(EditFields& fields) {
  const QString unknown = QStringLiteral("?");
  for (QString* text : {&fields.title, &fields.album, &fields.artist})
    if (text->isEmpty()) *text = unknown;
  if (fields.track.isEmpty()) fields.track = QStringLiteral("1");
}
