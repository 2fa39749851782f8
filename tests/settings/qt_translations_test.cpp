#include "settings/qt_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

TEST(QtTranslations, QtsOwnButtonsSpeakSlovak) {
  ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::Slovak)));
  // The accelerator's place is the translator's choice.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes").remove(QLatin1Char('&')),
            QString::fromUtf8("Áno"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").remove(QLatin1Char('&')),
            QString::fromUtf8("Zrušiť"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open").remove(QLatin1Char('&')),
            QString::fromUtf8("Otvoriť"));
  EXPECT_FALSE(installQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::Zulu)));
}
