#pragma once

#include <QMap>
#include <QString>

#include "import/import_session.h"

class MessageTexts;

// The import's notices in the words of the language file, and the tally of skipped
// files that the end of an import reports.
class ImportNoticeTally {
 public:
  // `texts` must outlive the tally.
  explicit ImportNoticeTally(const MessageTexts& texts) : m_texts(texts) {}

  // The notice for one file, shown while the import runs; counts it.
  QString take(ImportNotice notice, const QString& subject);
  // The final message: `stored` (s3 with the count of songs stored), then how many files
  // were skipped and why, and how many songs the database refused.
  QString summary(const QString& stored, int refusedCount) const;

  QString reason(ImportNotice notice) const;
  // The message box after an import whose rows the database refused, with SQLite's reason.
  QString refusalMessage(int refused, const QString& reason) const;

 private:
  const MessageTexts& m_texts;
  QMap<ImportNotice, int> m_counts;
};
