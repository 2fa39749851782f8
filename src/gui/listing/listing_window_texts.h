#pragma once

#include <QString>
#include <QStringList>

class ListingController;
class MessageTexts;
class TSaveForm;
class TextRegistry;

// The listing window's texts ([ListSettingsWindow]) with the working texts of the listing
// and the save dialog's title and filters, bound once to their keys (see TextRegistry).
void RegisterSaveFormTexts(TextRegistry& registry, TSaveForm& form, ListingController& listing,
                           const MessageTexts& texts);

// The save dialog's two file types in Qt's form, from sw8 (text) and sw9 (HTML). The
// Slovak defaults are built from the keys' own texts by the same function.
QStringList SaveFileTypes(const QString& text, const QString& html);
