#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where a window whose frame was stored as `frame` is to appear, given the free areas of
// the screens there are now (the primary one first). A window whose caption strip
// shows on some screen enough to be grabbed stays where it was; any other (a screen
// that has gone, a hand-edited position) moves onto the primary screen, as near to its
// stored place as fits. Without screens the place stays.
QPoint WindowPlaceOnScreens(const QRect& frame, const QList<QRect>& screens);
