#include "browse/browse_log.h"

// Defines the browse logging category, which by default passes only critical messages.
Q_LOGGING_CATEGORY(lcBrowse, "sonarch.browse", QtCriticalMsg)
