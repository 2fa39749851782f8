/*
 * Fills message texts only after checking that their placeholders match the given values.
 * PlaceholderKinds and FormatMessage share one placeholder test, so what is counted is what gets
 * filled.
 */
#include "settings/safe_format.h"

namespace {

bool isPlaceholderAt(const QString& text, qsizetype i) {
  return text.at(i) == QLatin1Char('%') && i + 1 < text.size() &&
         (text.at(i + 1) == QLatin1Char('d') || text.at(i + 1) == QLatin1Char('s'));
}

QChar kindLetter(MessageArgument::Kind kind) {
  return kind == MessageArgument::Kind::Number ? QLatin1Char('d') : QLatin1Char('s');
}

}  // namespace

QString PlaceholderKinds(const QString& text) {
  QString kinds;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!isPlaceholderAt(text, i)) continue;
    kinds += text.at(i + 1);
    ++i;
  }
  return kinds;
}

QString FormatMessage(const QString& text, const QList<MessageArgument>& arguments) {
  QString wanted;
  for (const MessageArgument& argument : arguments) wanted += kindLetter(argument.kind);
  // A text "Disk %s" with the number 5 has "s" against "d" and shows as "Disk %s 5".
  if (PlaceholderKinds(text) != wanted) {
    QString shown = text;
    for (const MessageArgument& argument : arguments) shown += QLatin1Char(' ') + argument.value;
    return shown;
  }
  QString filled;
  filled.reserve(text.size());
  int next = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (isPlaceholderAt(text, i)) {
      // The check above makes next stay within the arguments. Inserted values are not scanned
      // again, so a "%d" inside one stays.
      filled += arguments.at(next++).value;
      ++i;
    } else {
      filled += text.at(i);
    }
  }
  return filled;
}
