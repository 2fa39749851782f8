#pragma once

#include <QByteArray>
#include <QString>

// Text files that may come from Windows (settings, language files, playlists): UTF-8
// when the bytes are valid UTF-8 (a leading byte-order mark is dropped), otherwise
// Windows-1250. `wasLegacy`, when given, tells which of the two it was.
QString decodeUtf8OrWindows1250(const QByteArray& bytes, bool* wasLegacy = nullptr);

// Windows-1250 bytes as text; the five bytes that the code page leaves undefined
// become U+FFFD.
QString decodeWindows1250(const QByteArray& bytes);
