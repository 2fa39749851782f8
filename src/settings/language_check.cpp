/*
 * Compares a language file with LanguageKeys() in both directions: known keys are looked up in the
 * file, then the file's keys among the known ones.
 */
#include "settings/language_check.h"

#include "settings/language_file.h"
#include "settings/language_keys.h"
#include "settings/safe_format.h"

LanguageCheck CheckLanguageFile(const LanguageFile& file) {
  LanguageCheck check;
  for (const LanguageKey& known : LanguageKeys()) {
    const QString name = known.section + QLatin1Char('/') + known.key;
    if (!file.has(known.section, known.key)) {
      check.missing.append(name);
      // An absent key has no text, so comparing its placeholders could report it twice.
      continue;
    }
    if (PlaceholderKinds(file.text(known.section, known.key)) != PlaceholderKinds(known.slovak))
      check.placeholders.append(name);
  }
  for (const QString& section : {kMainSection, kListSettingsSection, kSettingsWindowSection})
    for (const QString& key : file.keys(section))
      if (!FindLanguageKey(section, key)) check.unknown.append(section + QLatin1Char('/') + key);
  return check;
}
