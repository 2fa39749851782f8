#pragma once

class ConvertController;
class ListingController;
class MessageTexts;
class PlaylistController;
class TAdresarForm;
class TEditForm;
class TNewDbForm;
class TPlaylistForm;
class TSaveForm;
class TSearchForm;
class TWaitForm;
class TextRegistry;
struct TMainFrame;

// The texts of the windows besides the main one, one function per window, each binding
// the window's controls to their language-file keys once (see TextRegistry). A window
// built later adds its own function here and one call in LanguageController::setup.
void RegisterNewDbFormTexts(TextRegistry& registry, TNewDbForm& form, const MessageTexts& texts);
void RegisterAdresarFormTexts(TextRegistry& registry, TAdresarForm& form, const MessageTexts& texts);
void RegisterEditFormTexts(TextRegistry& registry, TEditForm& form, const TMainFrame& frame,
                           const MessageTexts& texts);
void RegisterSearchFormTexts(TextRegistry& registry, TSearchForm& form, const TMainFrame& frame,
                             const MessageTexts& texts);
void RegisterWaitFormTexts(TextRegistry& registry, TWaitForm& form, const MessageTexts& texts);
void RegisterSaveFormTexts(TextRegistry& registry, TSaveForm& form, ListingController& listing,
                           const MessageTexts& texts);
void RegisterPlaylistFormTexts(TextRegistry& registry, TPlaylistForm& form, PlaylistController& playlists,
                               const TMainFrame& frame);
// The open dialogs and texts of the two conversion commands (the main window's [Main]).
void RegisterConvertTexts(TextRegistry& registry, ConvertController& converts);
