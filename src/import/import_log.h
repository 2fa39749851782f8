#pragma once

#include <QLoggingCategory>

// "sonarch.import": quiet unless QT_LOGGING_RULES switches it on ("sonarch.import.*=true", or "sonarch.*=true" for all).
Q_DECLARE_LOGGING_CATEGORY(lcImport)
