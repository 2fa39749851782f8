#pragma once

#include <QString>

// The working texts of the listing window, which a language file may replace; kept with
// the language keys, which register their Slovak defaults.
struct ListingTexts {
  QString waitText = QStringLiteral("Generujem výpis skladieb");
  QString groupLength = QStringLiteral("čas :  %s");
  QString groupSize = QStringLiteral("kapacita :  %d kB");
  QString totalCount = QStringLiteral("celkový počet skladieb :  %d");
  QString totalSize = QStringLiteral("celková kapacita :  %d kB");
  QString totalLength = QStringLiteral("celkový čas :  %s");
};
