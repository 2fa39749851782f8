#pragma once

class PlayerController;
class PlaylistController;
class TPlaylistForm;
class TextRegistry;
struct TMainFrame;

// The playlist window's texts; its caption and transport hints follow the main window's
// menu items. Bound once to their language-file keys (see TextRegistry).
void RegisterPlaylistFormTexts(TextRegistry& registry, TPlaylistForm& form, PlaylistController& playlists,
                               const TMainFrame& frame);
// The message shown when the outside player is not found (the preferences' section).
void RegisterPlayerTexts(TextRegistry& registry, PlayerController& players);
