#pragma once

#include <QChar>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "import/disk_identity.h"
#include "import/ordered_song_reader.h"

class SongTable;
class Volumes;
struct PlaylistPlace;

// How an import talks to whoever runs it: the windows, sonarch-cli or a test. Every hook
// runs on the thread that runs the import; each may be left empty.
struct ImportHooks {
  // The disk identity of a drive (AskDiskName); may show the disk-name prompt. Nothing
  // stops the import (a prompt that sonarch-cli cannot answer).
  std::function<std::optional<TVolumeInfo>(QChar letter)> diskIdentity;
  // ImportCount reached a multiple of ten.
  std::function<void(int importCount)> progress;
  // Called at least every 50 ms or so while the import runs: lets windows repaint and the
  // abort button be pressed.
  std::function<void()> keepAlive;
  // True stops the import before the next file.
  std::function<bool()> aborted;
  // One line about a file that is skipped for a reason the user should know.
  std::function<void(const QString& text)> notice;
};

struct ImportOptions {
  int readerThreads = 0;             // 0: one per core, one fewer when the caller reads
  int readWindow = 128;              // files read ahead of the inserts
  int readBatch = 16;                // files a worker takes at once
  bool callerReads = true;           // the calling thread reads too rather than wait (not for windows)
  int commitEvery = 500;             // songs per transaction
  int commitAfterMs = 2000;          // a transaction older than this commits at the next song
  OrderedSongReader::Reader reader;  // empty: ReadSongInfo
};

// One run of an import command on one song table. Files are found and inserted on the
// calling thread in the order they are found; MP3 files are read ahead on worker
// threads. Inserts go in transactions that commit every few hundred songs, before every
// disk-name prompt and at the end, so a killed import keeps every committed batch.
class ImportSession {
 public:
  ImportSession(SongTable& table, const Volumes& volumes, ImportHooks hooks, ImportOptions options = {});
  // Finishes (inserts what has been read, commits) unless finished already.
  ~ImportSession();
  ImportSession(const ImportSession&) = delete;
  ImportSession& operator=(const ImportSession&) = delete;

  // Songs inserted so far (a song that the table refuses counts too).
  int ImportCount() const { return m_count; }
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

  // Inserts every song read so far (none after a stop) and commits. False when the
  // last commit failed.
  bool finish();

 private:
  void importPlaylist(const QString& nativePath, const QString& cataloguePath);
  void readSong(const QString& nativePath, const QString& cataloguePath, const TVolumeInfo& disk);
  std::optional<TVolumeInfo> identityOf(QChar letter);
  bool checkStop();
  void tick();
  void insertReady();
  void insertAll();
  void insert(const std::optional<TSongInfo>& song);
  void beginBatch();
  void commitBatch();
  void notice(const QString& text);

  SongTable& m_table;
  const Volumes& m_volumes;
  ImportHooks m_hooks;
  ImportOptions m_options;
  OrderedSongReader m_reader;
  int m_count = 0;
  bool m_stopped = false;
  bool m_identityRefused = false;
  bool m_finished = false;
  bool m_inTransaction = false;
  int m_batchSize = 0;
  QElapsedTimer m_batchAge;
  QElapsedTimer m_sinceKeepAlive;
  QSet<QString> m_scannedFolders;
};
