/*
 * Defines the import's log category, with warnings and infos off by default.
 */
#include "import/import_log.h"

Q_LOGGING_CATEGORY(lcImport, "sonarch.import", QtCriticalMsg)
