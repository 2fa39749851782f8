#pragma once

#include <QLoggingCategory>

// "sonarch.edit": quiet unless QT_LOGGING_RULES switches it on ("sonarch.edit.*=true", or "sonarch.*=true"
// for all).
Q_DECLARE_LOGGING_CATEGORY(lcEdit)
