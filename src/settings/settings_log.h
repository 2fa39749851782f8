#pragma once

#include <QLoggingCategory>

// "sonarch.settings": quiet unless QT_LOGGING_RULES switches it on ("sonarch.settings.*=true", or
// "sonarch.*=true" for all).
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
