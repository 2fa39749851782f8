/*
 * Defines the conversion's logging category, by default silent below critical messages.
 */
#include "convert/convert_log.h"

Q_LOGGING_CATEGORY(lcConvert, "sonarch.convert", QtCriticalMsg)
