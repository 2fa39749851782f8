#pragma once

#include <QList>
#include <QString>

// The three sections of a language file.
inline const QString kMainSection = QStringLiteral("Main");
inline const QString kListSettingsSection = QStringLiteral("ListSettingsWindow");
inline const QString kSettingsWindowSection = QStringLiteral("SettingsWindow");

// One key that the program reads from a language file: its section, its name, the
// program's own Slovak text and what it sets. The Slovak text is what the program shows
// until a language file replaces it, and what lang/slovak.lng holds.
struct LanguageKey {
  QString section;
  QString key;
  QString slovak;
  QString sets;
};

// Every key the program reads, in reading order: [Main] (language, help, the message
// texts s1 to s37, the interface words, then the windows' texts), [ListSettingsWindow],
// [SettingsWindow]. Keys of windows that have no texts bound yet are listed too: a
// language file for them stays complete.
const QList<LanguageKey>& LanguageKeys();

// The key of that section and name (both without regard to case); null when unknown.
const LanguageKey* FindLanguageKey(const QString& section, const QString& key);
