/*
 * Finds the drive that holds a song's file now, and derives command states and status bar hints
 * from plain values. A song's path is read from the table first and resolved second; an empty read
 * ends there, because resolving it would give "?" instead of the empty text that means failure.
 */
#include "browse/song_grid.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/catalogue.h"
#include "core/song_table.h"
#include "settings/message_texts.h"

namespace {

// The path must not be empty, since its first character is overwritten; the caller puts a blank in
// place of an empty one.
QString withLetter(const QString& path, QChar letter) {
  QString resolved = path;
  resolved[0] = letter;
  return resolved;
}

}  // namespace

QString ResolveDrive(const QString& path, const QString& serial, const DriveContext& drives) {
  const QString stored = path.isEmpty() ? QStringLiteral(" ") : path;
  // Without a callback no file exists, so every path resolves to "?".
  const auto exists = [&](const QString& candidate) { return drives.exists && drives.exists(candidate); };

  if (!drives.cdDriveLetter.isNull()) {
    const QString onCd = withLetter(stored, drives.cdDriveLetter);
    if (exists(onCd)) return onCd;
  }
  for (const QString& line : drives.driveList) {
    const int equals = int(line.indexOf(QLatin1Char('=')));
    // Serials are compared as text, so the caller must write the number as the drive list does.
    if (equals < 0 || line.left(equals) != serial) continue;
    const QString letter = line.mid(equals + 1);
    if (!letter.isEmpty()) {
      const QString onDrive = withLetter(stored, letter.at(0));
      if (exists(onDrive)) return onDrive;
    }
    // Only the first line with this serial counts, even when its letter is missing or the file is
    // not there.
    break;
  }
  return withLetter(stored, QLatin1Char('?'));
}

QString ReadSongPath(SongTable& table, int id) {
  QSqlQuery& query = table.Query1();
  // Query1 is shared through the table, so an earlier result is released before the new prepare.
  query.finish();
  if (!query.prepare(QStringLiteral("select skladba_id, subor from songs where skladba_id = :c_id")))
    return {};
  query.bindValue(QStringLiteral(":c_id"), id);
  if (!query.exec() || !query.next()) return {};
  const QString path = query.value(1).toString();
  query.finish();
  return path;
}

QString GetSongPath(SongTable& table, int id, qint32 serial, const DriveContext& drives) {
  const QString stored = ReadSongPath(table, id);
  if (stored.isEmpty()) return {};
  return ResolveDrive(stored, QString::number(serial), drives);
}

CommandStates UpdateCommands(const ListState& state) {
  // A closed list counts as empty whatever songCount says. The playlist commands below do not
  // depend on it.
  const bool filled = state.open && state.songCount > 0;
  CommandStates states;
  states.importSongs = state.open;
  states.scanFolder = state.open;
  states.listing = state.open;
  states.edit = filled;
  states.search = filled;
  states.deleteMarked = state.open && state.markedCount > 0;
  states.emptyDatabase = filled && state.nodeSelected;
  states.sendPlaylist = state.playlistEntries > 0;
  states.clearPlaylist = state.playlistEntries > 0;
  states.resetCaption = state.treeEmpty;
  return states;
}

QString SBarHint(int x, const MessageTexts& texts) {
  // The bounds are exclusive, so the gaps give no hint: 60 to 70, exactly 130, exactly 210, and
  // 300 to 310.
  if (x > 0 && x < 60) return texts.MessageText(25);
  if (x > 70 && x < 130) return texts.MessageText(26);
  if (x > 130 && x < 210) return texts.InterfaceWords().h4;
  if (x > 210 && x < 300) return texts.InterfaceWords().h5;
  if (x > 310) return texts.MessageText(27);
  return {};
}
