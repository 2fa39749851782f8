#pragma once

class MessageTexts;
class TEditForm;
class TextRegistry;
struct TMainFrame;

// The edit window's texts, bound once to their language-file keys (see TextRegistry);
// its caption and format box follow the main window's menu items.
void RegisterEditFormTexts(TextRegistry& registry, TEditForm& form, const TMainFrame& frame,
                           const MessageTexts& texts);
