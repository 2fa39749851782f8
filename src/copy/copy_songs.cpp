/*
 * Reads the songs of a node from the database and copies their files to the target folder, one
 * disk after another. readCopySongs sorts the rows so that songs of one disk stand together, and
 * copySongs hands the list to a SongCopier that lives for a single run. For each song the copier
 * asks the hooks where the file is, has the user asked for a disk when needed, then settles folder
 * and name before copyFileInto does the copy. Outcomes are gathered in one CopySummary.
 */
#include "copy/copy_songs.h"

#include <unistd.h>

#include <QFileInfo>
#include <QHash>

#include "browse/sqlite_rows.h"
#include "browse/statement.h"
#include "copy/copy_log.h"
#include "copy/file_copy.h"
#include "copy/target_folder.h"
#include "core/long_command.h"
#include "core/song_table.h"

namespace {

// Limits only the reasons listed by fail() and clash(); their counts go on beyond it.
constexpr int kReasonsKept = 5;

class SongCopier {
 public:
  SongCopier(const QList<CopySong>& songs, const CopyOptions& options, const CopyHooks& hooks,
             LongCommand& command)
      : m_songs(songs), m_options(options), m_hooks(hooks), m_command(command) {}
  ~SongCopier() { closeFolder(); }
  SongCopier(const SongCopier&) = delete;
  SongCopier& operator=(const SongCopier&) = delete;

  // Meant to be called once per object: the counts and the claimed names are not reset.
  CopySummary run() {
    if (m_songs.isEmpty()) return m_summary;
    if (!m_target.isOpen()) {
      // Without a target no song can be copied, so all count as failed under a single reason.
      m_summary.failed = int(m_songs.size());
      m_summary.reasons << m_target.error();
      qCWarning(lcCopy) << m_target.error();
      return m_summary;
    }
    // Starting with the first song's own serial keeps the first disk from being asked for when it
    // is already in a drive.
    qint32 previousSerial = m_songs.first().serial;
    qsizetype at = 0;
    while (at < m_songs.size() && !m_summary.stopped) {
      if (m_command.aborted()) {
        m_summary.stopped = true;
        break;
      }
      m_command.reportProgress(m_handled);
      const CopySong& song = m_songs.at(at);
      SongLocation location = m_hooks.locate(song);
      m_hooks.showFile(
          QFileInfo(location.file.isEmpty() ? storedFileName(song.subor) : location.file).fileName());
      // A change of serial asks for the disk even if it is present: with serials 5, 5, 9 the third
      // song leads to the question. A present disk that lacks the file does not ask; handle()
      // counts that song as failed.
      if (song.serial == previousSerial && (!location.file.isEmpty() || location.diskPresent)) {
        handle(song, location);
        ++at;
        continue;
      }
      switch (m_hooks.askForDisk(song, location)) {
        case DiskAnswer::Abort:
          m_summary.stopped = true;
          break;
        case DiskAnswer::Retry:
          m_hooks.rebuildDrives();
          location = m_hooks.locate(song);
          // Only a song that was found moves `at` and previousSerial on, so the rest of its disk
          // is copied without asking again.
          if (!location.file.isEmpty() || location.diskPresent) {
            handle(song, location);
            previousSerial = song.serial;
            ++at;
          }
          break;  // else the same song asks again
        case DiskAnswer::Ignore:
          at = skipDisk(at);
          m_hooks.rebuildDrives();
          // Taking over the next disk's serial means that it is asked for only if it is in no
          // drive.
          if (at < m_songs.size()) previousSerial = m_songs.at(at).serial;
          break;
      }
    }
    // The loop reports before each song, so the last one handled is only counted here.
    m_command.reportProgress(m_handled);
    return m_summary;
  }

 private:
  // The songs of the disk from `at` on, counted as handled; answers the first song of
  // the next disk.
  qsizetype skipDisk(qsizetype at) {
    // Relies on the songs of a disk standing together: the skip ends at the first other serial.
    const qint32 serial = m_songs.at(at).serial;
    for (; at < m_songs.size() && m_songs.at(at).serial == serial; ++at) {
      m_hooks.showFile(storedFileName(m_songs.at(at).subor));
      m_command.reportProgress(m_handled);
      ++m_handled;
      ++m_summary.missing;
    }
    return at;
  }

  // One song whose disk is in a drive: copied, or counted as existing or failed.
  void handle(const CopySong& song, const SongLocation& location) {
    if (location.file.isEmpty()) {
      fail(song, QStringLiteral("the file is not on its disk"));
      return;
    }
    const QStringList parts = m_options.keepFolders ? storedFolders(song.subor) : QStringList();
    const int folder = targetFolder(song, parts);
    if (folder < 0) return;
    const QString name =
        m_options.keepNames ? storedFileName(song.subor) : formatSongName(m_options.pattern, song.fields);
    if (!isUsableFileName(name)) {
      fail(song, QStringLiteral("no usable file name (\"%1\")").arg(name));
      return;
    }
    // The place includes the kept folders, as in "music/rock/a.mp3", so equal file names in
    // different folders do not clash.
    const QString place = (parts + QStringList{name}).join(QLatin1Char('/'));
    if (const auto claimed = m_claimed.constFind(place); claimed != m_claimed.constEnd()) {
      clash(song, place, *claimed);
      return;
    }
    // Claimed before the copy, so a later song of the same name is a clash whatever becomes of
    // this one. Without the claim it would be taken for a file that was in the target beforehand.
    m_claimed.insert(place, song.subor);
    // The callback runs during the copy as well, so a large file neither holds up keepAlive() nor
    // delays an abort until its end.
    const FileCopyOutcome outcome = copyFileInto(location.file, folder, name, [this] {
      m_command.keepAlive();
      return m_command.aborted();
    });
    switch (outcome.kind) {
      case FileCopyOutcome::Kind::Copied:
        ++m_summary.copied;
        break;
      case FileCopyOutcome::Kind::Existing:
        ++m_summary.existing;
        break;
      case FileCopyOutcome::Kind::Stopped:
        m_summary.stopped = true;
        // A stopped song is not counted as handled; the stopped flag ends the loop in run().
        return;
      case FileCopyOutcome::Kind::Failed:
        fail(song, outcome.reason);
        return;
    }
    ++m_handled;
  }

  // The open folder that the song goes to, its stored folders made under the target when
  // they are kept; -1 when it cannot be had (counted as failed). The last one is kept open,
  // as the songs of one folder mostly come one after another.
  int targetFolder(const CopySong& song, const QStringList& parts) {
    // The descriptor stays owned by the copier: callers use it but must not close it, and it is
    // valid only until the next call with other parts.
    if (m_folderFd >= 0 && parts == m_folderParts) return m_folderFd;
    closeFolder();
    QString error;
    m_folderFd = m_target.openBelow(parts, &error);
    if (m_folderFd < 0) {
      fail(song, error);
      return -1;
    }
    m_folderParts = parts;
    return m_folderFd;
  }

  // Can be called repeatedly: the -1 prevents a second close, which could hit a descriptor number
  // reused by then.
  void closeFolder() {
    if (m_folderFd >= 0) ::close(m_folderFd);
    m_folderFd = -1;
  }

  void clash(const CopySong& song, const QString& place, const QString& first) {
    qCWarning(lcCopy) << "not copied:" << song.subor << "would have the name" << place << "of" << first;
    ++m_summary.clashes;
    ++m_handled;
    if (m_summary.reasons.size() < kReasonsKept)
      m_summary.reasons << QStringLiteral("%1: the name %2 is also that of %3").arg(song.subor, place, first);
  }

  void fail(const CopySong& song, const QString& reason) {
    qCWarning(lcCopy) << "cannot copy" << song.subor << ":" << reason;
    ++m_summary.failed;
    ++m_handled;
    if (m_summary.reasons.size() < kReasonsKept)
      m_summary.reasons << song.subor + QStringLiteral(": ") + reason;
  }

  // Held by reference, so the list, options, hooks and command must outlive the copier.
  const QList<CopySong>& m_songs;
  const CopyOptions& m_options;
  const CopyHooks& m_hooks;
  LongCommand& m_command;
  CopySummary m_summary;
  int m_handled = 0;
  // Initialised from m_options, so it must stay declared after it.
  TargetFolder m_target{m_options.target};
  int m_folderFd = -1;
  QStringList m_folderParts;
  QHash<QString, QString> m_claimed;  // target name below the target -> the song that has it
};

}  // namespace

std::optional<QList<CopySong>> readCopySongs(SongTable& table, const NodePath& path,
                                             const FilterOptions& filter, QString* error) {
  // The NULL in place of a missing track column keeps the column numbers read below the same in
  // both cases.
  Statement statement(
      table.hasTrack()
          ? QStringLiteral(" select skladba_id, serial, disklab, interpret, skladba, album, track, subor")
          : QStringLiteral(" select skladba_id, serial, disklab, interpret, skladba, album, NULL, subor"));
  statement.addLine(QStringLiteral(" from songs"));
  AddNodeFilter(path, filter, statement);
  // SongCopier depends on this order: it compares neighbouring serials to notice a new disk.
  statement.addLine(table.hasTrack() ? QStringLiteral(" order by disklab asc, serial asc, track asc")
                                     : QStringLiteral(" order by disklab asc, serial asc"));
  SqliteRows rows(table.database(), statement);
  QList<CopySong> songs;
  while (rows.next()) {
    CopySong song;
    song.id = int(rows.integer(0));
    song.serial = qint32(rows.integer(1));
    song.disklab = rows.text(2);
    song.fields.interpret = rows.text(3);
    song.fields.skladba = rows.text(4);
    song.fields.album = rows.text(5);
    // A null track stays unset, so that %4 adds nothing to the name instead of a 0.
    if (!rows.isNull(6)) song.fields.track = rows.integer(6);
    song.subor = rows.text(7);
    songs << song;
  }
  // The loop also ends on a database error; the rows read so far are then dropped, not returned as
  // a shorter list.
  if (!rows.ok()) {
    qCWarning(lcCopy) << "cannot read the songs to copy:" << rows.error();
    if (error) *error = rows.error();
    return std::nullopt;
  }
  return songs;
}

CopySummary copySongs(const QList<CopySong>& songs, const CopyOptions& options, const CopyHooks& hooks,
                      LongCommand& command) {
  return SongCopier(songs, options, hooks, command).run();
}
