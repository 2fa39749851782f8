#include "gui/import/import_notice_text.h"

#include "settings/message_texts.h"

namespace {

constexpr int kImportedCount = 3;

}  // namespace

QString ImportNoticeText(ImportNotice notice, const QString& subject) {
  QString text;
  switch (notice) {
    case ImportNotice::BackslashInName:
      text = QStringLiteral("Vynechaný súbor, v názve má spätnú lomku: %1");
      break;
    case ImportNotice::NotOnDrive:
      text = QStringLiteral("Vynechaný súbor, nie je na žiadnom disku: %1");
      break;
    case ImportNotice::NotRegularFile:
      text = QStringLiteral("Vynechaný súbor, nie je obyčajný súbor: %1");
      break;
    case ImportNotice::NotMp3:
      text = QStringLiteral("Vynechaný súbor, nie je čitateľný MP3 súbor: %1");
      break;
    case ImportNotice::NameNotUtf8:
      text = QStringLiteral("Vynechaný súbor, jeho názov nie je v UTF-8: %1");
      break;
    case ImportNotice::PlaylistUnreadable:
      text = QStringLiteral("Vynechaný playlist, nedá sa prečítať: %1");
      break;
    case ImportNotice::SongRefused:
      text = QStringLiteral("Databáza odmietla skladbu: %1");
      break;
    case ImportNotice::BatchRefused:
      text = QStringLiteral("Databáza odmietla dávku skladieb: %1");
      break;
  }
  return text.arg(subject);
}

QString ImportSummaryText(int stored, int refused, int skipped) {
  QString text = MessageText(kImportedCount, stored);
  if (refused > 0) text += QStringLiteral(", odmietnutých = %1").arg(refused);
  if (skipped > 0) text += QStringLiteral(", vynechaných = %1").arg(skipped);
  return text;
}

QString ImportRefusalText(int refused, const QString& reason) {
  return QStringLiteral("Databáza odmietla %1 skladieb.\nDôvod: %2").arg(refused).arg(reason);
}
