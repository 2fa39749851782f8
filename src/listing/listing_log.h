#pragma once

#include <QLoggingCategory>

// "sonarch.listing": quiet unless QT_LOGGING_RULES switches it on ("sonarch.listing.*=true", or
// "sonarch.*=true" for all).
Q_DECLARE_LOGGING_CATEGORY(lcListing)
