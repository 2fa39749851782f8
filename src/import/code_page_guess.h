#pragma once

#include <QByteArray>
#include <QList>

// Whether the single-byte texts of one tag (its ID3v1 fields and ID3v2 frames declared
// Latin-1) were written in Windows-1250 rather than in a Western code page.
//
// A byte that Windows-1250 makes one of the letters Š Ś Ť Ž Ź š ś ť ž ź (0x8A-0x8F,
// 0x9A-0x9F: control characters in Latin-1) decides for Windows-1250 at once. Otherwise
// each byte on which the two readings differ casts a vote, judged by its neighbours in
// its word: Slovak and Czech č ď ĺ ľ ň ŕ ř are consonants that Latin-1 turns into the
// vowels è ï å ¾ ò à ø, so they stand where a Western vowel rarely does (next to another
// vowel, at a word's start, between consonants); ě ů ň are read as ì ù ò, which Italian
// and French write only at a word's end, and there after other letters than Czech does. Western-only letters
// (ñ ã õ æ ê û ð þ ÿ) vote Western. Windows-1250 wins when its votes outnumber the Western ones.
bool looksLikeWindows1250(const QList<QByteArray>& texts);
