#include "core/catalogue.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"

namespace {

// The CD drive letter and the tag code page change only through the catalogue's
// setters, and each real change is told once; setting the same value again tells nothing.
TEST(Catalogue, ReadingValuesChangeOnlyThroughTheirSettersAndTellEachChange) {
  ScriptedDialogs dialogs;
  Catalogue catalogue(dialogs);
  EXPECT_TRUE(catalogue.CDDriveLetter().isNull());
  EXPECT_EQ(catalogue.TagCodePage(), QStringLiteral("auto"));

  QSignalSpy changed(&catalogue, &Catalogue::readingChanged);
  catalogue.setCDDriveLetter(QLatin1Char('E'));
  catalogue.setCDDriveLetter(QLatin1Char('E'));
  catalogue.setTagCodePage(QStringLiteral("WINDOWS-1250"));
  catalogue.setTagCodePage(QStringLiteral("WINDOWS-1250"));
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(catalogue.CDDriveLetter(), QLatin1Char('E'));
  EXPECT_EQ(catalogue.TagCodePage(), QStringLiteral("WINDOWS-1250"));
  catalogue.setCDDriveLetter(QLatin1Char('?'));
  EXPECT_EQ(changed.count(), 3);
}

}  // namespace
