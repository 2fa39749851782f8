#pragma once

class ListingController;
class MessageTexts;
class TSaveForm;
class TextRegistry;

// The listing window's texts ([ListSettingsWindow]) with the working texts of the listing
// and the save dialog's title and filters, bound once to their keys (see TextRegistry).
void RegisterSaveFormTexts(TextRegistry& registry, TSaveForm& form, ListingController& listing,
                           const MessageTexts& texts);
