#include "gui/core/hints.h"

#include <QWidget>

QString ShortHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  return bar < 0 ? hint : hint.left(bar);
}

QString LongHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  return bar < 0 ? hint : hint.mid(bar + 1);
}

void SetHint(QWidget* widget, const QString& hint) {
  QString tip = ShortHint(hint);
  tip.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  widget->setToolTip(tip);
  widget->setStatusTip(hint);
}

QString Hint(const QWidget* widget) { return widget->statusTip(); }
