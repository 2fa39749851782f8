#pragma once

#include <QLoggingCategory>

// "sonarch.convert": quiet unless QT_LOGGING_RULES switches it on ("sonarch.convert.*=true").
Q_DECLARE_LOGGING_CATEGORY(lcConvert)
