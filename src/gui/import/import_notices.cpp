#include "gui/import/import_notices.h"

#include <QStringList>

namespace {

bool isSkip(ImportNotice notice) {
  return notice != ImportNotice::SongRefused && notice != ImportNotice::BatchRefused;
}

}  // namespace

QString ImportNoticeTally::reason(ImportNotice notice) {
  switch (notice) {
    case ImportNotice::BackslashInName:
      return QStringLiteral("spätná lomka v názve");
    case ImportNotice::NotOnDrive:
      return QStringLiteral("nie je na žiadnom disku");
    case ImportNotice::NotRegularFile:
      return QStringLiteral("nie je obyčajný súbor");
    case ImportNotice::NotMp3:
      return QStringLiteral("nie je čitateľný MP3 súbor");
    case ImportNotice::NameNotUtf8:
      return QStringLiteral("názov nie je v UTF-8");
    case ImportNotice::PlaylistUnreadable:
      return QStringLiteral("playlist sa nedá prečítať");
    case ImportNotice::SongRefused:
    case ImportNotice::BatchRefused:
      return QStringLiteral("databáza skladbu odmietla");
  }
  return {};
}

QString ImportNoticeTally::take(ImportNotice notice, const QString& subject) {
  ++m_counts[notice];
  if (!isSkip(notice)) return QStringLiteral("Skladba nebola zapísaná (%1): %2").arg(reason(notice), subject);
  return QStringLiteral("Vynechaný súbor (%1): %2").arg(reason(notice), subject);
}

QString ImportNoticeTally::summary(const QString& stored, int refusedCount) const {
  QString text = stored;
  QStringList reasons;
  int skipped = 0;
  for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
    if (!isSkip(it.key())) continue;
    skipped += it.value();
    reasons << QStringLiteral("%1: %2").arg(reason(it.key())).arg(it.value());
  }
  if (skipped > 0)
    text +=
        QStringLiteral("; vynechané súbory: %1 (%2)").arg(skipped).arg(reasons.join(QStringLiteral(", ")));
  if (refusedCount > 0) text += QStringLiteral("; odmietnuté skladby: %1").arg(refusedCount);
  return text;
}

QString ImportNoticeTally::refusalMessage(int refused, const QString& reason) {
  return QStringLiteral("Databáza odmietla %1 skladieb.\nDôvod: %2").arg(refused).arg(reason);
}
