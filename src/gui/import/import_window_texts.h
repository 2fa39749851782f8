#pragma once

class ImportController;
class MessageTexts;
class TAdresarForm;
class TextRegistry;

// The folder chooser's texts, and the open dialog of "Načítaj skladby" (the main
// window's [Main]), bound once to their language-file keys (see TextRegistry).
void RegisterAdresarFormTexts(TextRegistry& registry, TAdresarForm& form, const MessageTexts& texts);
void RegisterImportTexts(TextRegistry& registry, ImportController& imports);
