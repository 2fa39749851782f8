#pragma once

#include "settings/program_settings.h"

class QWidget;

// The kept states of a tool window's caption buttons: LoadSettings sets the roll-up
// button from Mini and then the pin from OnTop, each applied at once; SaveSettings
// takes both back. A window without a title strip is left alone.
void ApplyCaptionSettings(QWidget* window, const ProgramSettings::ToolWindowPlace& place);
void CollectCaptionSettings(const QWidget* window, ProgramSettings::ToolWindowPlace& place);

// The window's opening command unrolls it first while `noMiniWindows` ("open rolled-up
// windows at normal size") is on; the value is read at every opening and must outlive
// the window.
void FollowOpeningPreference(QWidget* window, const bool& noMiniWindows);
