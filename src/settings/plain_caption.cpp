/*
 * Copies a caption in one pass, deciding on each mark by the character that follows it in the
 * source text.
 */
#include "settings/plain_caption.h"

QString PlainCaption(const QString& text) {
  QString plain;
  plain.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('&')) {
      const bool kept =
          i + 1 < text.size() && (text.at(i + 1) == QLatin1Char(' ') || text.at(i + 1) == QLatin1Char('&'));
      if (!kept) continue;
    }
    plain += c;
  }
  return plain;
}
