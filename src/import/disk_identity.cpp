/*
 * Finds out which disk sits in a drive and under which name its songs are stored. The serial and
 * label come from Volumes, the names already in use from the songs table. lookUpDiskName decides
 * for both forms of FindDiskName and for AskDiskName, which repeats it for every name the user
 * confirms until one is usable. Its separate failure flag tells a name that is taken, where asking
 * again helps, from a database that gave no answer.
 */
#include "import/disk_identity.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/catalogue.h"
#include "core/dialogs.h"
#include "core/song_table.h"
#include "import/volumes.h"
#include "settings/message_texts.h"

namespace {

constexpr int kDiskNamePromptCaption = 31;
constexpr int kDiskNamePromptText = 32;

bool isCdRom(const Volumes& volumes, QChar letter) {
  const Drive* drive = volumes.drive(letter);
  return drive && drive->type == DriveType::CdRom;
}

// FindDiskName that also tells whether the database answered at all.
QString lookUpDiskName(SongTable* table, qint32 serial, const QString& proposed, bool* failed) {
  *failed = true;
  // The flag is already true here, so each early return reports a failure; only the two places
  // that got an answer clear it.
  if (!table) return {};
  QSqlQuery& query = table->Query1();
  query.finish();
  // A disk stored without a name cannot lend one: the prompt would never end.
  if (!query.prepare(QStringLiteral("select distinct disklab from songs\n"
                                    " where serial = :l_ser and disklab <> ''"))) {
    return {};
  }
  query.bindValue(QStringLiteral(":l_ser"), serial);
  if (!query.exec()) return {};
  if (query.next()) {
    const QString stored = query.value(0).toString();
    query.finish();
    *failed = false;
    return stored;
  }
  query.finish();
  // Cut before the comparison, because stored names have this width: two labels that differ only
  // beyond it count as the same name.
  const QString name = proposed.left(SongTable::kDiskLabelWidth);
  // Songs of this very disk stored meanwhile (another import into the same file) do not
  // make its label another disk's.
  if (!query.prepare(QStringLiteral("select distinct serial from songs\n"
                                    " where upper(disklab) = upper(:s_lab) and serial <> :s_ser"))) {
    return {};
  }
  query.bindValue(QStringLiteral(":s_lab"), name);
  query.bindValue(QStringLiteral(":s_ser"), serial);
  if (!query.exec()) return {};
  const bool taken = query.next();
  query.finish();
  *failed = false;
  // An empty result with the flag cleared means that another serial bears the name, or that the
  // proposal was empty itself.
  return taken ? QString() : name;
}

}  // namespace

TVolumeInfo ReadVolumeInfo(const Volumes& volumes, QChar letter) {
  TVolumeInfo info;
  const Drive* drive = volumes.drive(letter);
  if (drive && drive->ready) {
    info.VolLabel = drive->label;
    info.VolSerial = drive->serial;
  }
  return info;
}

QString GetDriveLetters(const Volumes& volumes) {
  QString letters;
  for (const Drive& drive : volumes.drives()) letters += drive.letter;
  return letters;
}

void BuildDriveList(Catalogue& catalogue, const Volumes& volumes) {
  catalogue.DriveList.clear();
  for (const QChar letter : GetDriveLetters(volumes)) {
    if (letter == QLatin1Char('A') || letter == QLatin1Char('B')) continue;
    catalogue.DriveList << QString::number(ReadVolumeInfo(volumes, letter).VolSerial) + QLatin1Char('=') +
                               letter;
    // Read anew for each drive, since the last line of the loop may have changed it: with '?'
    // chosen and CD-ROM drives D and E, D is taken and E then leaves it alone.
    const QChar chosen = catalogue.CDDriveLetter();
    if (chosen != QLatin1Char('?') && isCdRom(volumes, chosen)) continue;
    if (isCdRom(volumes, letter)) catalogue.setCDDriveLetter(letter);
  }
}

QString FindDiskName(Catalogue& catalogue, qint32 serial, const QString& proposed) {
  return FindDiskName(catalogue.table(), serial, proposed);
}

QString FindDiskName(SongTable* table, qint32 serial, const QString& proposed) {
  bool failed = false;
  return lookUpDiskName(table, serial, proposed, &failed);
}

TVolumeInfo AskDiskName(Catalogue& catalogue, const Volumes& volumes, QChar letter) {
  TVolumeInfo info = ReadVolumeInfo(volumes, letter);
  bool failed = false;
  // A label that another disk bears stays in the field as a start for the new name.
  QString field = info.VolLabel.left(SongTable::kDiskLabelWidth);
  info.VolLabel = lookUpDiskName(catalogue.table(), info.VolSerial, info.VolLabel, &failed);
  while (info.VolLabel.isEmpty()) {
    if (!catalogue.dialogs().promptName(catalogue.texts().MessageText(kDiskNamePromptCaption),
                                        catalogue.texts().MessageText(kDiskNamePromptText),
                                        SongTable::kDiskLabelWidth, field)) {
      // Cancel gets out only when the latest lookup had no answer from the database; after a name
      // that was merely taken the prompt returns.
      if (failed) break;
      continue;
    }
    // The confirmed name passes the same check as the label did, and stays in the field if it is
    // refused.
    info.VolLabel = lookUpDiskName(catalogue.table(), info.VolSerial, field, &failed);
  }
  return info;
}
