/*
 * Defines the log category with warnings off by default.
 */
#include "listing/listing_log.h"

Q_LOGGING_CATEGORY(lcListing, "sonarch.listing", QtCriticalMsg)
