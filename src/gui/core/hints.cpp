/*
 * Splits "short|long" hints at the first bar and routes status-tip events to one handler.
 * SetHint() stores the whole hint as the status tip; Qt sends that text on hover, and an
 * application-wide filter passes it on unsplit, so the handler applies LongHint() itself.
 */
#include "gui/core/hints.h"

#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QWidget>

namespace {

class HintFilter : public QObject {
 public:
  HintFilter(QObject* owner, std::function<void(const QString&)> handler)
      : QObject(owner), m_handler(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::StatusTip) m_handler(static_cast<QStatusTipEvent*>(event)->tip());
    // The event is only observed here; the base result lets it go on to its widget.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(const QString&)> m_handler;
};

}  // namespace

QString ShortHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  return bar < 0 ? hint : hint.left(bar);
}

QString LongHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  // A leading bar, as in "|abc", leaves the short part empty and gives "abc" here.
  return bar < 0 ? hint : hint.mid(bar + 1);
}

void SetHint(QWidget* widget, const QString& hint) {
  QString tip = ShortHint(hint);
  tip.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  widget->setToolTip(tip);
  widget->setStatusTip(hint);
}

QString Hint(const QWidget* widget) { return widget->statusTip(); }

void SetApplicationHintHandler(QObject* owner, std::function<void(const QString&)> handler) {
  QCoreApplication::instance()->installEventFilter(new HintFilter(owner, std::move(handler)));
}
