#pragma once

#include <QLoggingCategory>

// "sonarch.copy": quiet unless QT_LOGGING_RULES switches it on ("sonarch.copy.*=true", or
// "sonarch.*=true" for all).
Q_DECLARE_LOGGING_CATEGORY(lcCopy)
