#pragma once

#include "browse/song_grid.h"
#include "copy/copy_songs.h"

class Volumes;

// Where the song's file is now: ResolveDrive over the drive list, then the drive table
// gives the file on this machine. The disk counts as present when a drive holds its serial.
SongLocation locateSong(const CopySong& song, const DriveContext& drives, const Volumes& volumes);
