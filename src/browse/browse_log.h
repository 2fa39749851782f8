#pragma once

#include <QLoggingCategory>

// "sonarch.browse": quiet unless QT_LOGGING_RULES switches it on ("sonarch.browse.*=true", or "sonarch.*=true" for all).
Q_DECLARE_LOGGING_CATEGORY(lcBrowse)
