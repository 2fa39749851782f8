/*
 * Defines the edit code's logging category, with only critical messages on by default.
 */
#include "edit/edit_log.h"

Q_LOGGING_CATEGORY(lcEdit, "sonarch.edit", QtCriticalMsg)
