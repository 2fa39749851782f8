#pragma once

#include <QMap>
#include <QString>

#include "import/import_session.h"

// The import's notices in the window's words (Slovak until the language file gives
// them), and the tally of skipped files that the end of an import reports.
class ImportNoticeTally {
 public:
  // The notice for one file, shown while the import runs; counts it.
  QString take(ImportNotice notice, const QString& subject);
  // The final message: `stored` (s3 with the count of songs stored), then how many files
  // were skipped and why, and how many songs the database refused.
  QString summary(const QString& stored, int refusedCount) const;

  static QString reason(ImportNotice notice);
  // The message box after an import whose rows the database refused, with SQLite's reason.
  static QString refusalMessage(int refused, const QString& reason);

 private:
  QMap<ImportNotice, int> m_counts;
};
