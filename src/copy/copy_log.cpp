/*
 * Defines the copy's log category; messages below critical are off by default.
 */
#include "copy/copy_log.h"

Q_LOGGING_CATEGORY(lcCopy, "sonarch.copy", QtCriticalMsg)
