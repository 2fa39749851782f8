#pragma once

#include <QIcon>
#include <QString>

// The picture of a toolbar button, drawn from the program's own resource
// :/toolbar/<button name>.svg at `size` pixels (and twice that for dense screens), with
// its own disabled look: grey and faint, so a disabled button cannot pass for a working
// one in any style. A null icon when the button has no picture.
//
// With `greyUntilHover` the picture shows in grey tones while the button is neither under
// the pointer (the icon's Active mode, which flat buttons use for the hovered look) nor
// down (its On state), and in its own colours otherwise.
QIcon toolbarPicture(const QString& buttonName, int size, bool greyUntilHover = false);
