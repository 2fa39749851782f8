#pragma once

#include <QString>

#include "edit/song_saver.h"

// Why a save was refused, in English for sonarch-cli.
QString refusalText(const SaveResult& result);
