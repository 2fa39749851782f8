/*
 * Checks that Qt's own texts follow the chosen language, and which locale is read from a language
 * file. The first two tests change the one application object that all tests of the program share,
 * so a translation installed by one is still there for the next. Each of them therefore installs
 * what it needs before it looks at a text.
 */
#include "settings/qt_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include "settings/language_file.h"
#include "support/qstring_printer.h"

namespace {

// Looks the text up anew on each call, so it shows the translator installed at that moment. The &
// is removed because translations may put the accelerator elsewhere.
QString cancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel").remove(QLatin1Char('&')); }

}  // namespace

TEST(QtTranslations, QtsOwnButtonsSpeakSlovak) {
  ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::Slovak)));
  // The accelerator's place is the translator's choice.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes").remove(QLatin1Char('&')),
            QString::fromUtf8("Áno"));
  EXPECT_EQ(cancel(), QString::fromUtf8("Zrušiť"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open").remove(QLatin1Char('&')),
            QString::fromUtf8("Otvoriť"));
  EXPECT_FALSE(installQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::Zulu)));
}

// Every switch reloads the one translator; a language Qt has no file for leaves Qt's own
// English rather than the language before it.
TEST(QtTranslations, ASwitchReplacesTheLanguageBefore) {
  QCoreApplication& application = *QCoreApplication::instance();
  ASSERT_TRUE(installQtTranslations(application, QLocale(QLocale::German)));
  EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
  ASSERT_TRUE(installQtTranslations(application, QLocale(QLocale::Slovak)));
  EXPECT_EQ(cancel(), QString::fromUtf8("Zrušiť"));
  EXPECT_FALSE(installQtTranslations(application, QLocale(QLocale::Zulu)));
  // The source text comes back, which proves that the failed switch also took the Slovak texts
  // away.
  EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
  // The answer for English is not checked; only the text that results counts.
  installQtTranslations(application, QLocale(QLocale::English));
  EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
  // Four calls in this test alone, and still one translator among the application's direct
  // children.
  EXPECT_EQ(application.findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).size(), 1);
}

TEST(QtTranslations, LanguageOfALanguageFile) {
  // A locale line wins over the language line, and one that cannot be read gives no language at
  // all, even with "language=English" beside it. "Slovensky" matches no language name, so such a
  // file needs its locale line.
  const struct {
    const char* file;
    QLocale::Language expected;  // AnyLanguage: none
  } cases[] = {
      {"[Main]\nlocale=en\nlanguage=Slovensky\n", QLocale::English},  // the locale decides
      {"[Main]\nlocale=sk_SK\n", QLocale::Slovak},
      {"[Main]\nlanguage=English\n", QLocale::English},
      {"[Main]\nlanguage=Deutsch\n", QLocale::German},  // a native name
      {"[Main]\nlanguage=Slovensky\n", QLocale::AnyLanguage},
      {"[Main]\nlocale=no such\nlanguage=English\n", QLocale::AnyLanguage},
      {"[Main]\nsClose=Shut\n", QLocale::AnyLanguage},
  };
  QTemporaryDir folder;
  for (const auto& c : cases) {
    const QString path = folder.filePath(QStringLiteral("x.lng"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(c.file);
    // Closing flushes the text before LanguageFile opens the same path.
    out.close();
    const std::optional<QLocale> language = QtLanguageOf(LanguageFile(path));
    // "None" is checked on the optional itself, since value_or below would turn it into the C
    // locale.
    if (c.expected == QLocale::AnyLanguage)
      EXPECT_FALSE(language.has_value()) << c.file;
    else
      EXPECT_EQ(language.value_or(QLocale::c()).language(), c.expected) << c.file;
  }
}
