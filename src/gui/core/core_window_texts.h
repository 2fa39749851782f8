#pragma once

class MessageTexts;
class TNewDbForm;
class TWaitForm;
class TextRegistry;

// The texts of the name prompt and the wait window, bound once to their language-file
// keys (see TextRegistry).
void RegisterNewDbFormTexts(TextRegistry& registry, TNewDbForm& form, const MessageTexts& texts);
void RegisterWaitFormTexts(TextRegistry& registry, TWaitForm& form, const MessageTexts& texts);
