#pragma once

class PlaybackController;
class Playlist;
class TPlaylistForm;

// The playlist window's title strip, rolled up, shows the title of the playlist's
// playing song (the window's LabTitul) and otherwise the window's own caption. Call it
// after the window's player is connected, so that the strip reads the label once the
// player has filled or emptied it.
void FollowPlayingTitle(TPlaylistForm& form, PlaybackController& player, Playlist& playlist);
