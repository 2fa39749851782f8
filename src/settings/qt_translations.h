#pragma once

#include <QLocale>
#include <optional>

class QCoreApplication;
class LanguageFile;

// Qt's own texts (the buttons of message boxes and file dialogs, their messages) in the
// interface language, from Qt's translation files (Debian: qt6-translations-l10n). One
// translator, a child of `application`, serves the whole run: each call loads the new
// language into it, so a language switched while the program runs reaches the dialogs
// opened after it. False when Qt has no file for the language; Qt's texts are then its
// own English.
bool installQtTranslations(QCoreApplication& application, const QLocale& language);

// The language of Qt's texts that a language file asks for: its [Main] locale ("en",
// "sk_SK"), else its [Main] language when that is a language's English or native name
// ("German", "Deutsch"); none when the file says neither, and Qt's texts stay as they are.
std::optional<QLocale> QtLanguageOf(const LanguageFile& file);
