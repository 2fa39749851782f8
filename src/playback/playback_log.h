#pragma once

#include <QLoggingCategory>

// "sonarch.playback": quiet unless QT_LOGGING_RULES switches it on ("sonarch.playback.*=true", or "sonarch.*=true" for all).
Q_DECLARE_LOGGING_CATEGORY(lcPlayback)
