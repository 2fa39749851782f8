#pragma once

#include <QString>

class ImportController;
class MessageTexts;
class TAdresarForm;
class TextRegistry;

// The folder chooser's texts, and the open dialog of "Načítaj skladby" (the main
// window's [Main]), bound once to their language-file keys (see TextRegistry).
void RegisterAdresarFormTexts(TextRegistry& registry, TAdresarForm& form, const MessageTexts& texts);
void RegisterImportTexts(TextRegistry& registry, ImportController& imports);

// The file types in Qt's form, from the words of [Main]: d4 (songs), d5 (playlists) and
// d6 (both). The Slovak defaults are built from the keys' own texts by the same functions.
QString SongsFileType(const QString& songs);
QString PlaylistsFileType(const QString& playlists);
// The open dialog of "Načítaj skladby": both, then songs, then playlists.
QString SongOpenFilter(const QString& songs, const QString& playlists, const QString& both);
