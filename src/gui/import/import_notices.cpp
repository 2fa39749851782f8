/*
 * Counts notices by kind during an import and words both the running messages and the closing ones
 * through MessageTexts keys. take() fills the counts and summary() reads them at the end, while
 * the number of refused songs comes from the caller rather than from the tally.
 */
#include "gui/import/import_notices.h"

#include <QStringList>

#include "settings/message_texts.h"

namespace {

// Any notice but the two refusals counts as a skipped file, and so would a kind added later.
bool isSkip(ImportNotice notice) {
  return notice != ImportNotice::SongRefused && notice != ImportNotice::BatchRefused;
}

const char* reasonKey(ImportNotice notice) {
  // There is no default label, so a compiler with switch warnings can point out a kind that lacks
  // a key. Such a kind would get the eSongRefused text.
  switch (notice) {
    case ImportNotice::BackslashInName:
      return "eBackslashInName";
    case ImportNotice::NotOnDrive:
      return "eNotOnDrive";
    case ImportNotice::NotRegularFile:
      return "eNotRegularFile";
    case ImportNotice::NotMp3:
      return "eNotMp3";
    case ImportNotice::NameNotUtf8:
      return "eNameNotUtf8";
    case ImportNotice::PlaylistUnreadable:
      return "ePlaylistUnreadable";
    case ImportNotice::EntryNamesNothing:
      return "eEntryNamesNothing";
    case ImportNotice::SongRefused:
    case ImportNotice::BatchRefused:
      break;
  }
  return "eSongRefused";
}

}  // namespace

QString ImportNoticeTally::reason(ImportNotice notice) const { return m_texts.OwnText(reasonKey(notice)); }

QString ImportNoticeTally::take(ImportNotice notice, const QString& subject) {
  // QMap creates a missing entry as 0, so the first notice of a kind counts as 1.
  ++m_counts[notice];
  return m_texts.OwnText(isSkip(notice) ? "eImportSkipped" : "eImportNotStored", {reason(notice), subject});
}

QString ImportNoticeTally::summary(const QString& stored, int refusedCount) const {
  QString text = stored;
  QStringList reasons;
  int skipped = 0;
  // QMap walks its keys in sorted order, so the reasons follow the enum and not the order of
  // arrival. Two NotMp3 and one NotOnDrive give skipped = 3 and two reasons, each with its own
  // count.
  for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
    if (!isSkip(it.key())) continue;
    skipped += it.value();
    reasons << QStringLiteral("%1: %2").arg(reason(it.key())).arg(it.value());
  }
  if (skipped > 0)
    text += m_texts.OwnText("eImportSkippedTotal", {skipped, reasons.join(QStringLiteral(", "))});
  if (refusedCount > 0) text += m_texts.OwnText("eImportRefusedTotal", {refusedCount});
  return text;
}

QString ImportNoticeTally::refusalMessage(int refused, const QString& reason) const {
  return m_texts.OwnText("eImportRefused", {refused}) + QLatin1Char('\n') +
         m_texts.OwnText("eReason", {reason});
}
