#include "import/code_page_guess.h"

#include <cstring>

namespace {

bool isAny(unsigned char byte, const char* set) {
  return byte != 0 && std::strchr(set, char(byte)) != nullptr;
}

// Š Ś Ť Ž Ź š ś ť ž ź in Windows-1250; nothing printable in Latin-1.
bool isWindows1250OnlyLetter(unsigned char b) {
  return (b >= 0x8A && b <= 0x8F && b != 0x8B) || (b >= 0x9A && b <= 0x9F && b != 0x9B);
}

// Ł Ą Ż ł ą Ľ ľ, which Latin-1 reads as the symbols £ ¥ ¯ ³ ¹ ¼ ¾. (Ş ş ż are left
// out: their ª º ¿ stand next to letters in Western texts too: "Nº", "¿Qué".)
constexpr const char kSymbolLetters[] = "\xA3\xA5\xAF\xB3\xB9\xBC\xBE";

// Vowels that both readings share.
constexpr const char kSharedVowels[] =
    "aeiouAEIOU\xC1\xC2\xC4\xC9\xCB\xCD\xCE\xD3\xD4\xD6\xDA\xDC\xDD\xE1\xE2\xE4\xE9\xEB\xED\xEE\xF3\xF4\xF6"
    "\xFA\xFC\xFD";

bool isLetter(unsigned char b) {
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) return true;
  if (b >= 0xC0) return b != 0xD7 && b != 0xF7;
  return isWindows1250OnlyLetter(b) || isAny(b, kSymbolLetters);
}

bool isVowel(unsigned char b) { return isAny(b, kSharedVowels); }
bool isConsonant(unsigned char b) { return isLetter(b) && !isVowel(b); }

// +1 for Windows-1250, -1 for Western, 0 when the byte tells nothing. prev and next are
// the neighbouring letters in the same word, 0 at the word's edges.
int vote(unsigned char b, unsigned char prev, unsigned char next) {
  const bool vowelNear = isVowel(prev) || isVowel(next);
  const auto is = [b](unsigned char lower) { return b == lower || b == lower - 0x20; };
  if (isAny(b, kSymbolLetters)) return (prev || next) ? 1 : 0;
  if (is(0xE8)) return (vowelNear || (!prev && next)) ? 1 : -1;       // č / è
  if (is(0xEC)) return (next || isAny(prev, "vmnbpVMNBP")) ? 1 : -1;  // ě / ì: "dvě", but "così"
  if (is(0xF9)) {                                                     // ů / ù
    if (next) return 1;
    return (isConsonant(prev) && prev != 't') ? 1 : -1;
  }
  if (is(0xF2)) {  // ň / ò
    if (next) return 1;
    return (isVowel(prev) && !isAny(prev, "iuIU")) ? 1 : -1;
  }
  if (is(0xF8)) return vowelNear ? 1 : -1;                                 // ř / ø
  if (is(0xEF)) return (!prev || !next || isVowel(next)) ? 1 : -1;         // ď / ï
  if (is(0xE0)) return (isConsonant(prev) && isConsonant(next)) ? 1 : -1;  // ŕ / à
  if (is(0xE3) || is(0xF5) || is(0xF1) || is(0xE6) || is(0xEA) || is(0xFB) || is(0xF0) || is(0xFE) ||
      b == 0xFF)
    return -1;
  return 0;
}

}  // namespace

bool looksLikeWindows1250(const QList<QByteArray>& texts) {
  int score = 0;
  for (const QByteArray& text : texts) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
      const unsigned char b = bytes[at];
      if (b < 0x80) continue;
      if (isWindows1250OnlyLetter(b)) return true;
      const unsigned char prev = (at > 0 && isLetter(bytes[at - 1])) ? bytes[at - 1] : 0;
      const unsigned char next = (at + 1 < size && isLetter(bytes[at + 1])) ? bytes[at + 1] : 0;
      score += vote(b, prev, next);
    }
  }
  return score > 0;
}
