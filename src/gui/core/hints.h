#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

// A control's hint is "short|long": the short part is its tooltip, the long part (after
// the first "|", or the whole hint when it holds none) goes to the main window's status
// bar while the pointer is over the control.
QString ShortHint(const QString& hint);
QString LongHint(const QString& hint);

// Gives `widget` its hint: the tooltip becomes the short part and the status tip keeps
// the whole hint, which the main window turns into its long part.
void SetHint(QWidget* widget, const QString& hint);
QString Hint(const QWidget* widget);

// Calls `handler` with the hint of every control of the program that the pointer comes
// to (and with an empty text when it leaves one), for as long as `owner` lives.
void SetApplicationHintHandler(QObject* owner, std::function<void(const QString&)> handler);
