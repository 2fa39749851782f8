#pragma once

#include <QLoggingCategory>

// "sonarch.gui": quiet unless QT_LOGGING_RULES switches it on ("sonarch.gui.*=true", or "sonarch.*=true" for all).
Q_DECLARE_LOGGING_CATEGORY(lcGui)
