#pragma once

class ConvertController;
class TextRegistry;

// The open dialogs and texts of the two conversion commands (the main window's [Main]).
void RegisterConvertTexts(TextRegistry& registry, ConvertController& converts);
