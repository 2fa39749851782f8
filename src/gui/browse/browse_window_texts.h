#pragma once

class MessageTexts;
class QTableView;
class TSearchForm;
class TextRegistry;
struct TInterfaceWords;
struct TMainFrame;

// Each column of the grid whose field has a word (artist, song, album, time, track) takes
// that word as its title; other columns keep theirs.
void TitleGridColumns(QTableView* grid, const TInterfaceWords& words);
// The grid's column titles, retitled from the interface words at every load.
void RegisterGridTitles(TextRegistry& registry, TMainFrame& frame, const MessageTexts& texts);
// The search window's texts; its caption follows the main window's menu item.
void RegisterSearchFormTexts(TextRegistry& registry, TSearchForm& form, const TMainFrame& frame,
                             const MessageTexts& texts);
