#pragma once

#include <QString>

// The texts of the edit window's fields for one song, as they stand in the window:
// numbers are texts too, so that what the user typed survives a refused save.
struct EditFields {
  QString title;   // skladba
  QString artist;  // interpret
  QString album;
  QString track;
  QString length;  // sekundy
};

// The window's lock buttons: a locked field keeps what it holds when another song is
// shown and when a template is applied.
struct EditLocks {
  bool title = false;
  bool artist = false;
  bool album = false;
  bool track = false;
};

// The case mode of each "Formátuj text" box (FormatText's modes, 0 leaves the text).
struct CaseModes {
  int title = 0;
  int artist = 0;
  int album = 0;
};

// What applying a template needs besides the song: the template, the locks and the case
// modes.
struct TemplatePattern {
  QString pathTemplate;
  EditLocks locks;
  CaseModes modes;
};

// The track field as the one-byte track of a template record: its number modulo 256,
// 0 for an empty field or one that is not a number.
quint8 TemplateTrack(const QString& track);

// Takes song data out of `path` by the pattern's template into the unlocked fields
// (artist, album, title and track; a track 255 is shown as 1, a template without %4 sets
// it to 0), then re-cases title, artist and album, locked or not, each by its mode.
// Nothing else changes: the length stays.
void ApplyTemplate(const TemplatePattern& pattern, const QString& path, EditFields& fields);

// The defaults a save puts into empty fields: "?" for the title, artist and album (the
// catalogue's sign for an unknown value), "1" for the track. The length has none.
void FillDefaults(EditFields& fields);
