#pragma once

#include <QString>

// Re-cases a title, artist, album or tree-node name:
//   1 "Formát textu"  the first character in capitals, the rest in small letters; only the
//                     first 256 characters are kept
//   2 "Formát Textu"  a character in capitals when it comes first or after a blank (U+0020),
//                     every other in small letters
//   3 "formát textu"  all in small letters
//   4 "FORMÁT TEXTU"  all in capitals
// Any other mode answers the text unchanged. A character is a Unicode code point, so a
// surrogate pair is cased and counted as one and never split.
QString FormatText(int mode, const QString& text);
