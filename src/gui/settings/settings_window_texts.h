#pragma once

class MessageTexts;
class TSettingsForm;
class TextRegistry;
struct TMainFrame;

// The preferences window's texts ([SettingsWindow]), bound once to their keys (see
// TextRegistry); its caption follows the main window's menu item.
void RegisterSettingsFormTexts(TextRegistry& registry, TSettingsForm& form, const TMainFrame& frame,
                               const MessageTexts& texts);
