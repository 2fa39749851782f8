/*
 * Finds which language Qt's own texts should have and loads them into a translator. QtLanguageOf
 * turns a language file's entries into a QLocale, which installQtTranslations can then load. The
 * translator is kept between calls, so a new language replaces the former one.
 */
#include "settings/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include "settings/language_file.h"
#include "settings/language_keys.h"
#include "settings/settings_log.h"

namespace {

// Qt 6 asks for the standard buttons' texts (Yes, No, Cancel, ...) in the context
// QPlatformTheme, but several languages still translate them only in the context
// QDialogButtonBox, where Qt 5 asked: answer the one from the other.
class QtTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;

  // An empty answer means no translation there, and the context asked for gets its turn.
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    if (qstrcmp(context, "QPlatformTheme") == 0) {
      const QString button = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
      if (!button.isEmpty()) return button;
    }
    return QTranslator::translate(context, sourceText, disambiguation, n);
  }
};

}  // namespace

bool installQtTranslations(QCoreApplication& application, const QLocale& language) {
  // QPointer turns null when the application deletes its child, so a later application gets a new
  // translator and not a dangling pointer.
  static QPointer<QtTexts> texts;
  if (!texts || texts->parent() != &application) texts = new QtTexts(&application);
  // Taken out before loading, so after a failed load the former language is gone too. On the first
  // call there is nothing to remove, which does no harm.
  QCoreApplication::removeTranslator(texts);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!texts->load(language, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
    if (language.language() != QLocale::English)
      qCWarning(lcSettings) << "no Qt translation for" << language.name() << "in" << folder;
    return false;
  }
  return QCoreApplication::installTranslator(texts);
}

std::optional<QLocale> QtLanguageOf(const LanguageFile& file) {
  const QString locale = file.text(kMainSection, QStringLiteral("locale")).trimmed();
  if (!locale.isEmpty()) {
    const QLocale named(locale);
    // QLocale gives C for a name it does not know.
    if (named.language() != QLocale::C) return named;
    // A locale that is given but unknown ends the search; the language entry is not tried.
    qCWarning(lcSettings) << "unknown locale" << locale << "in" << file.path();
    return std::nullopt;
  }
  if (!file.has(kMainSection, QStringLiteral("language"))) return std::nullopt;
  const QString name = file.languageName().trimmed();
  for (int code = QLocale::Abkhazian; code <= QLocale::LastLanguage; ++code) {
    const auto language = static_cast<QLocale::Language>(code);
    const QLocale candidate(language);
    // QLocale falls back to another locale for a language it has no data for; such a candidate
    // would answer with the wrong language.
    if (candidate.language() != language) continue;
    if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0 ||
        candidate.nativeLanguageName().compare(name, Qt::CaseInsensitive) == 0)
      return candidate;
  }
  return std::nullopt;
}
