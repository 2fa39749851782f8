#pragma once

#include <QLoggingCategory>

// "sonarch.core": quiet unless QT_LOGGING_RULES switches it on ("sonarch.core.*=true", or "sonarch.*=true" for all).
Q_DECLARE_LOGGING_CATEGORY(lcCore)
