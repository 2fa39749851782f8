#pragma once

#include <QLocale>

class QCoreApplication;

// Qt's own texts (the buttons of message boxes and file dialogs, their messages) in the
// interface language, from Qt's translation files (Debian: qt6-translations-l10n). The
// translator lives as long as the application. False when Qt has no file for the
// language; Qt's texts then stay English.
bool installQtTranslations(QCoreApplication& application, const QLocale& language);
