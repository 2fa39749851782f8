#pragma once

#include <QString>

// "mm:ss", or "hh:mm:ss" from one hour on or when withHours is set.
QString SecondsToText(qint32 seconds, bool withHours);
