#pragma once

#include <QChar>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "core/batched_transaction.h"
#include "import/disk_identity.h"
#include "import/ordered_song_reader.h"
#include "settings/tag_code_page_setting.h"

class SongTable;
class Volumes;
struct PlaylistPlace;

// What an import tells about a file it found but did not store, or about rows that the
// table refused. Each front end puts it into its own words.
enum class ImportNotice {
  BackslashInName,     // subject: the path of a file or folder whose name holds a backslash
  NotOnDrive,          // subject: the path of a file or folder that lies on no drive
  NotRegularFile,      // subject: the path of a FIFO, a device, a socket or a dangling link
  NotMp3,              // subject: the path of a file that cannot be read or holds no MPEG audio
  NameNotUtf8,         // subject: the path (shown as far as it can be) of a file whose name
                       //   is not UTF-8, which the catalogue cannot hold
  PlaylistUnreadable,  // subject: the path of a playlist that cannot be read
  EntryNamesNothing,   // subject: the playlist's path and an entry of it that names no file
  SongRefused,         // subject: the song's catalogue path; RefusalReason() says why
  BatchRefused,        // subject: SQLite's error; the songs of a batch that could not be
                       //   committed were refused with it
};

// How an import talks to whoever runs it: the windows, sonarch-cli or a test. Every hook
// runs on the thread that runs the import; each may be left empty.
struct ImportHooks {
  // The disk identity of a drive (AskDiskName); may show the disk-name prompt. Nothing
  // stops the import (a prompt that sonarch-cli cannot answer).
  std::function<std::optional<TVolumeInfo>(QChar letter)> diskIdentity;
  // The songs handed to the table so far reached a multiple of ten.
  std::function<void(int insertedCount)> progress;
  // Called at least every 50 ms or so while the import runs: lets windows repaint and the
  // abort button be pressed.
  std::function<void()> keepAlive;
  // True stops the import before the next file, and stops waiting for a file being read.
  std::function<bool()> aborted;
  // A file skipped or a row refused (see ImportNotice); counted whether set or not.
  std::function<void(ImportNotice notice, const QString& subject)> notice;
};

struct ImportOptions {
  int readerThreads = 0;             // 0: one per core, one fewer when the caller reads
  int readWindow = 128;              // files read ahead of the inserts
  int readBatch = 16;                // files a worker takes at once
  bool callerReads = true;           // the calling thread reads too rather than wait (not for windows)
  int commitEvery = 500;             // songs per transaction
  int commitAfterMs = 2000;          // a transaction older than this commits at the next song
  OrderedSongReader::Reader reader;  // empty: ReadSongInfo
  QString tagCodePage = QString::fromLatin1(kDefaultTagCodePage);  // for single-byte tag texts
};

// One run of an import command on one song table. Files are found and inserted on the
// calling thread in the order they are found; MP3 files are read ahead on worker
// threads. Inserts go in batches (BatchedTransaction) that commit every few hundred
// songs, before every disk-name prompt and at the end, so a killed import keeps every
// committed batch. When the table takes no more rows (a lock not given, a full disk, a
// batch that SQLite rolled back, the file deleted) the import stops there.
class ImportSession {
 public:
  ImportSession(SongTable& table, const Volumes& volumes, ImportHooks hooks, ImportOptions options = {});
  // Finishes (inserts what has been read, commits) unless finished already.
  ~ImportSession();
  ImportSession(const ImportSession&) = delete;
  ImportSession& operator=(const ImportSession&) = delete;

  // Songs stored: inserted and committed. A song of a batch whose commit failed is not
  // stored but refused.
  int ImportCount() const { return m_batches.report().stored; }
  // Songs that the table refused, one by one or with their batch.
  int RefusedCount() const { return m_batches.report().refused; }
  // SQLite's reason for the first refusal; empty when nothing was refused.
  const QString& RefusalReason() const { return m_batches.report().reason; }
  // What the table holds of this import, and whether (and why) it took no more songs:
  // the import then stopped, and the songs not yet inserted were not attempted.
  const BatchReport& report() const { return m_batches.report(); }
  // Files found but not imported: a backslash in the name, not a regular file, not a
  // readable MP3 file, a name that is not UTF-8, an unreadable playlist, not on any drive.
  int SkippedCount() const { return m_skipped; }
  // The import was stopped: by the abort hook, or by a disk identity that was not given.
  bool stopped() const { return m_stopped; }
  bool identityRefused() const { return m_identityRefused; }

  // "Načítaj skladby": the marked files (native paths) in the order given. MP3 files take
  // the identity of the first file's drive, found once when any of them is an MP3 file
  // (an MP3 file on another drive, which only sonarch-cli can give, takes its own drive's);
  // each playlist finds the identities of its songs' drives itself.
  void importMarkedFiles(const QStringList& nativePaths);
  // "Prehľadaj adresár": the identity of the folder's drive, then ScanFolder.
  // `extension` is ".mp3" or ".m3u".
  void importFolder(const QString& nativeFolder, const QString& extension);

  // One MP3 file with this disk identity, or the existing MP3 files that one playlist
  // names. Other files are ignored.
  void ImportFile(const QString& nativePath, const QString& cataloguePath, const TVolumeInfo& disk);
  // Every file of `extension` (letter case ignored) in the folder and below it, depth
  // first, hidden files included. A folder reached twice (links) is scanned once.
  void ScanFolder(const QString& nativeFolder, const QString& catalogueFolder, const QString& extension,
                  const TVolumeInfo& disk);

  // Inserts every song read so far (none after a stop) and commits. False when any row
  // was refused.
  bool finish();

 private:
  void importPlaylist(const QString& nativePath, const QString& cataloguePath);
  void readSong(const QString& nativePath, const QString& cataloguePath, const TVolumeInfo& disk);
  std::optional<TVolumeInfo> identityOf(QChar letter);
  bool checkStop();
  void tick();
  void insertReady();
  void insertAll();
  void insertFront(bool wait);
  void insert(const std::optional<TSongInfo>& song, const QString& nativePath);
  void commitBatch();
  void stopNow();
  void skip(ImportNotice notice, const QString& path);

  SongTable& m_table;
  const Volumes& m_volumes;
  ImportHooks m_hooks;
  ImportOptions m_options;
  OrderedSongReader m_reader;
  BatchedTransaction m_batches;
  std::deque<QString> m_reading;  // native paths of the files in the reader, in its order
  int m_inserted = 0;             // handed to the table
  int m_skipped = 0;
  bool m_stopped = false;
  bool m_identityRefused = false;
  bool m_finished = false;
  QElapsedTimer m_sinceKeepAlive;
  QSet<QString> m_scannedFolders;
};
