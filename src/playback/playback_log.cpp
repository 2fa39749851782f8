/*
 * Defines the playback log category; by default even warnings stay hidden.
 */
#include "playback/playback_log.h"

Q_LOGGING_CATEGORY(lcPlayback, "sonarch.playback", QtCriticalMsg)
