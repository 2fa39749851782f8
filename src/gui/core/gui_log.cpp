/*
 * Defines the GUI's log category, which drops messages below critical by default.
 */
#include "gui/core/gui_log.h"

Q_LOGGING_CATEGORY(lcGui, "sonarch.gui", QtCriticalMsg)
