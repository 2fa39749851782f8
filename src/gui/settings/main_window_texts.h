#pragma once

class ImportController;
class MessageTexts;
class QTableView;
struct TInterfaceWords;
class TextRegistry;
struct TMainFrame;

// The main window's texts ([Main]): menus, menu items, pop-up menus, hints, the grid's
// column titles, the toolbar hints built from the menu captions, and the open dialog of
// "Načítaj skladby". `texts` gives the interface words the derived texts use.
void RegisterMainWindowTexts(TextRegistry& registry, TMainFrame& frame, const MessageTexts& texts,
                             ImportController& imports);

// Each column of the grid whose field has a word (artist, song, album, time, track) takes
// that word as its title; other columns keep theirs.
void TitleGridColumns(QTableView* grid, const TInterfaceWords& words);
