#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "import/ordered_song_reader.h"
#include "settings/tag_code_page_setting.h"

class SongTable;
class Volumes;

// Reading again a disk that the database holds already (the same serial): the songs of
// one folder of it (its root, or any folder below) compared with the files there now.
//
// - A file whose path and size (in kB, as stored) are unchanged is not opened, and its
//   row stays as it is, with whatever the user edited in the catalogue.
// - A new MP3 file is read and added under the disk's stored name.
// - A file whose size changed is read again. Its row takes the new length and size, and
//   the title, artist, album and track that the file gives now; a field that the file
//   no longer gives (no tag: the file name as title, "?" as artist or album, track 0)
//   keeps the row's value, so the catalogue never trades a name for a placeholder.
// - A stored song whose file is gone is listed; RemoveMissingSongs removes such songs
//   when the user asks.
// Nothing changes when the drive is empty or unreadable, the disk is not in the
// database, or the folder cannot be read. The walk comes first and writes nothing: a
// stop during it leaves the database as it was. Files read are written in batched
// transactions; a stop there keeps what was committed.
enum class DiskUpdateOutcome {
  Done,
  Stopped,          // the abort hook stopped it; the counts say what was committed
  NotOnDrive,       // the path lies on no drive
  DriveUnreadable,  // the drive is empty or its volume cannot be read
  UnknownDisk,      // the database holds no song of the drive's serial
  FolderUnreadable  // the folder does not exist or cannot be listed
};

struct MissingSong {
  int id = 0;
  QString path;  // the stored path with the letter of the drive that was read
};

struct DiskUpdateResult {
  DiskUpdateOutcome outcome = DiskUpdateOutcome::Done;
  QChar drive;  // the drive letter of the path
  qint32 serial = -1;
  QString diskName;  // the disk's name in the database
  int added = 0;     // new files read and stored
  int changed = 0;   // files of another size read again and stored
  int unchanged = 0;
  // Stored songs whose files are gone, in path order. Empty unless the walk finished.
  QList<MissingSong> missing;
  // Files found that could not be taken: not a readable MP3 file, not a regular file, a
  // name that is not UTF-8 or holds a backslash. Their rows, if any, are left alone.
  int skipped = 0;
  // Folders that could not be listed: the songs below them count neither as found nor
  // as missing.
  int unreadableFolders = 0;
  // Rows the table refused (with their batch when a commit failed), and the first reason.
  int refused = 0;
  QString refusalReason;
};

struct DiskUpdateHooks {
  // Files compared so far (every file found counts once).
  std::function<void(int compared)> progress;
  // Called every 50 ms or so: lets windows repaint and "Preruš" be pressed.
  std::function<void()> keepAlive;
  // True stops the update at its next step.
  std::function<bool()> aborted;
};

struct DiskUpdateOptions {
  int readerThreads = 0;             // 0: one per core
  bool callerReads = true;           // false for windows: the window thread only waits
  int commitEvery = 500;             // rows per transaction
  OrderedSongReader::Reader reader;  // empty: ReadSongInfo
  QString tagCodePage = QString::fromLatin1(kDefaultTagCodePage);  // for single-byte tag texts
};

// Updates the disk under `cataloguePath` ("E:\" or "E:\Rock\Old") in `table`'s database.
DiskUpdateResult UpdateDisk(SongTable& table, const Volumes& volumes, const QString& cataloguePath,
                            const DiskUpdateHooks& hooks = {}, const DiskUpdateOptions& options = {});

// Deletes these songs in one transaction. The number deleted, or -1 when nothing was
// (then *error says why).
int RemoveMissingSongs(SongTable& table, const QList<MissingSong>& missing, QString* error = nullptr);

// The drive letter of a drive that holds the disk of this name in `table`'s database
// now (its serial read from the songs, then found among the drives); the null character
// when no drive holds it.
QChar DriveOfDisk(SongTable& table, const Volumes& volumes, const QString& diskName);
