/*
 * Re-cases a text by a numbered mode. The sentence and title modes walk it character by character
 * through characterSize, so surrogate pairs stay whole; the other modes hand the entire text to Qt
 * or return it as it is.
 */
#include "edit/format_text.h"

namespace {

constexpr qsizetype kSentenceCaseLength = 256;

// Code units of the character that starts at `at`: 2 for a surrogate pair, else 1 (a lone
// surrogate stays a character of its own).
qsizetype characterSize(const QString& text, qsizetype at) {
  return at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
}

QString sentenceCase(const QString& text) {
  QString result;
  result.reserve(text.size());
  qsizetype at = 0;
  // `count` counts characters while `at` counts code units, so the two drift apart after a
  // surrogate pair.
  for (qsizetype count = 0; at < text.size() && count < kSentenceCaseLength; ++count) {
    const qsizetype size = characterSize(text, at);
    const QString character = text.mid(at, size);
    result += count == 0 ? character.toUpper() : character.toLower();
    at += size;
  }
  return result;
}

QString titleCase(const QString& text) {
  QString result;
  result.reserve(text.size());
  bool wordStart = true;
  for (qsizetype at = 0; at < text.size();) {
    const qsizetype size = characterSize(text, at);
    const QString character = text.mid(at, size);
    result += wordStart ? character.toUpper() : character.toLower();
    // Only a blank starts a new word: "AC/DC live" becomes "Ac/dc Live".
    wordStart = size == 1 && text.at(at) == QLatin1Char(' ');
    at += size;
  }
  return result;
}

}  // namespace

QString FormatText(int mode, const QString& text) {
  switch (mode) {
    case 1:
      return sentenceCase(text);
    case 2:
      return titleCase(text);
    case 3:
      return text.toLower();
    case 4:
      return text.toUpper();
    default:
      return text;
  }
}
