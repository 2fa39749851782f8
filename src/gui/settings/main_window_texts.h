#pragma once

class MessageTexts;
class TextRegistry;
struct TMainFrame;

// The main window's texts ([Main]): menus, menu items, pop-up menus, hints and the toolbar
// hints built from the menu captions. `texts` gives the interface words the derived texts
// use. The grid's titles and the commands' dialogs are bound by their own folders.
void RegisterMainWindowTexts(TextRegistry& registry, TMainFrame& frame, const MessageTexts& texts);
