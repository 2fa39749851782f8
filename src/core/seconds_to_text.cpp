/*
 * Formats a length in seconds by integer division, padding each part to two digits.
 */
#include "core/seconds_to_text.h"

namespace {

QString twoDigits(qint64 x) {
  return x < 10 ? QStringLiteral("0") + QString::number(x) : QString::number(x);
}

}  // namespace

QString SecondsToText(qint32 seconds, bool withHours) {
  const qint64 hours = seconds / 3600;
  QString text;
  // 3599 gives 59:59 and 3600 gives 01:00:00; withHours turns 59 into 00:00:59.
  if (hours > 0 || withHours) {
    const qint64 rest = seconds - hours * 3600;
    const qint64 minutes = rest / 60;
    const qint64 secs = rest - minutes * 60;
    text = twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') +
           twoDigits(secs);
  } else {
    const qint64 minutes = seconds / 60;
    const qint64 secs = seconds - minutes * 60;
    text = twoDigits(minutes) + QLatin1Char(':') + twoDigits(secs);
  }
  // Ten characters hold up to 9999:59:59; longer text loses its end.
  return text.left(10);
}
