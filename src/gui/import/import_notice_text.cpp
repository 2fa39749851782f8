/*
 * Stateless functions that word an import's notices, closing summary and refusal message in
 * Slovak. The texts are fixed here, except for the stored count, which comes from MessageText.
 */
#include "gui/import/import_notice_text.h"

#include "settings/message_texts.h"

namespace {

constexpr int kImportedCount = 3;

}  // namespace

QString ImportNoticeText(ImportNotice notice, const QString& subject) {
  struct Text {
    ImportNotice notice;
    const char* format;
  };
  static const Text texts[] = {
      {ImportNotice::BackslashInName, "Vynechaný súbor, v názve má spätnú lomku: %1"},
      {ImportNotice::NotOnDrive, "Vynechaný súbor, nie je na žiadnom disku: %1"},
      {ImportNotice::NotRegularFile, "Vynechaný súbor, nie je obyčajný súbor: %1"},
      {ImportNotice::NotMp3, "Vynechaný súbor, nie je čitateľný MP3 súbor: %1"},
      {ImportNotice::NameNotUtf8, "Vynechaný súbor, jeho názov nie je v UTF-8: %1"},
      {ImportNotice::PlaylistUnreadable, "Vynechaný playlist, nedá sa prečítať: %1"},
      {ImportNotice::SongRefused, "Databáza odmietla skladbu: %1"},
      {ImportNotice::BatchRefused, "Databáza odmietla dávku skladieb: %1"},
  };
  // A notice without a row, such as EntryNamesNothing, falls through to the bare subject, so the
  // user still sees which item was meant.
  for (const Text& text : texts)
    if (text.notice == notice) return QString::fromUtf8(text.format).arg(subject);
  return subject;
}

// Zero counts are left out: with 12 stored, 0 refused and 3 skipped, only ", vynechaných = 3"
// follows the stored message.
QString ImportSummaryText(int stored, int refused, int skipped) {
  QString text = MessageText(kImportedCount, stored);
  if (refused > 0) text += QStringLiteral(", odmietnutých = %1").arg(refused);
  if (skipped > 0) text += QStringLiteral(", vynechaných = %1").arg(skipped);
  return text;
}

QString ImportRefusalText(int refused, const QString& reason) {
  // The reason is put in last, so a %1 inside it stays plain text.
  return QStringLiteral("Databáza odmietla %1 skladieb.\nDôvod: %2").arg(refused).arg(reason);
}
