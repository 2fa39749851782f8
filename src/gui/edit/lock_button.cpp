/*
 * Draws an open and a closed padlock in code and hands them to a checkable tool button as its off
 * and on icons, so Qt swaps the picture with the checked state and no handler is needed.
 */
#include "gui/edit/lock_button.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "gui/core/hints.h"

namespace {

QPixmap padlock(bool closed) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(70, 70, 70), 1.6));
  // The shackle: down into the body when closed, lifted and open on the right otherwise.
  QPainterPath shackle;
  // Open, the right leg stops at y 2.5 (5 - 2.5), clear of the body, which starts at 7.5; closed,
  // it reaches y 8.
  const qreal lift = closed ? 0 : 2.5;
  shackle.moveTo(4.5, 8 - lift);
  shackle.lineTo(4.5, 5 - lift);
  shackle.arcTo(4.5, 1.5 - lift, 7, 7, 180, -180);
  shackle.lineTo(11.5, closed ? 8 : 5 - lift);
  painter.drawPath(shackle);
  painter.setBrush(closed ? QColor(200, 160, 40) : QColor(190, 190, 190));
  painter.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
  return picture;
}

}  // namespace

TLockButton::TLockButton(const char* name, const QString& hint, QWidget* parent) : QToolButton(parent) {
  setObjectName(QLatin1String(name));
  setCheckable(true);
  setAutoRaise(false);
  setFocusPolicy(Qt::NoFocus);
  QIcon icon;
  icon.addPixmap(padlock(false), QIcon::Normal, QIcon::Off);
  icon.addPixmap(padlock(true), QIcon::Normal, QIcon::On);
  setIcon(icon);
  SetHint(this, hint);
}
