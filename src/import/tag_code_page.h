#pragma once

#include <QByteArray>
#include <QString>

class Settings;

// The legacy code page of single-byte tag texts (ID3v1, and ID3v2 frames marked
// Latin-1): collections tagged on Central European Windows hold Windows-1250 bytes
// there. One setting for the whole process; changing it affects the files read after.

inline constexpr const char* kDefaultTagCodePage = "ISO-8859-1";

// `name` as iconv knows it (ISO-8859-1, WINDOWS-1250, CP1251, ...). False, and the
// code page unchanged, when iconv does not know the name.
bool setTagCodePage(const QString& name);
QString tagCodePage();

// The code page that the settings file names ([Settings] TagCodePage), or the default.
QString tagCodePageSetting(const Settings& settings);
// The same for a settings file read just for this; for callers that have no
// Catalogue's settings at hand yet.
QString tagCodePageSetting(const QString& settingsFile);

// Bytes of a single-byte tag text in the current code page; bytes the code page does
// not define become U+FFFD.
QString decodeTagText(const QByteArray& bytes);
