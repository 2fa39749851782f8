/*
 * Compares a folder on a disk with the songs stored for that disk and brings the rows up to date.
 * UpdateDisk settles the drive, serial and disk name, then loads the stored songs into a hash
 * keyed by path. Walk goes through the folders, marks the stored files it meets and queues new
 * files and those of another size. Stored songs left unmarked are reported as missing; deleting
 * them is a separate call, RemoveMissingSongs. The queued files pass through an OrderedSongReader,
 * and Writer stores the results in batches on the calling thread.
 */
#include "import/disk_update.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "core/song_table.h"
#include "import/disk_identity.h"
#include "import/import_log.h"
#include "import/volumes.h"

namespace {

// The shortest time between two keepAlive calls of the walk, so that a folder of many small files
// does not spend its time on them.
constexpr int kKeepAliveMs = 50;
constexpr int kProgressEvery = 100;

// A stored song of the disk, keyed by its path without the drive letter (":\Rock\a.mp3"),
// as UTF-8: the walk compares bytes, and makes text only of what it reads.
struct StoredFile {
  QList<int> ids;  // a file imported twice has two rows
  // In whole KiB, the unit the walk computes from the file's size.
  qint32 velkost = 0;
  // Set by the walk when it meets the file; what is still false afterwards is a candidate for the
  // missing list.
  bool seen = false;
};

// A file to read: new, or of another size.
struct FileToRead {
  QString nativePath;
  QString cataloguePath;
  QList<int> ids;  // empty for a new file
};

// Setting bit 0x20 folds ASCII capitals to small letters ('M' 0x4D becomes 'm' 0x6D), so "A.MP3"
// and "a.Mp3" both match.
bool isMp3Name(const char* name, size_t length) {
  if (length < 4) return false;
  const char* end = name + length - 4;
  return end[0] == '.' && (end[1] | 0x20) == 'm' && (end[2] | 0x20) == 'p' && end[3] == '3';
}

// One pass over a folder tree. It keeps references to the hooks and the stored songs, so both must
// outlive it, and it changes the songs' seen marks.
class Walk {
 public:
  Walk(const DiskUpdateHooks& hooks, QHash<QByteArray, StoredFile>& stored, QChar letter)
      : m_hooks(hooks), m_stored(stored), m_letter(letter) {
    m_sinceKeepAlive.start();
  }

  // Walks the folder (native bytes) whose catalogue path without its letter is
  // `key` (":\Rock\"). False when it was stopped.
  bool folder(const QByteArray& native, const QByteArray& key) {
    // Abort is asked for once per folder; within a folder's listing only keepAlive runs.
    if (stop()) return false;
    DIR* dir = ::opendir(native.constData());
    if (!dir) {
      ++unreadableFolders;
      unreadableKeys << key;
      qCInfo(lcImport) << "update: cannot list" << QFile::decodeName(native);
      return true;
    }
    // Device and inode together identify a folder whatever path led to it. If fstat fails, the
    // folder is walked without this check.
    struct stat self;
    if (::fstat(::dirfd(dir), &self) == 0) {
      // Links may lead back up the tree or into a folder walked already.
      const QPair<quint64, quint64> id{quint64(self.st_dev), quint64(self.st_ino)};
      if (m_folders.contains(id)) {
        ::closedir(dir);
        return true;
      }
      m_folders.insert(id);
    }
    // Listed whole before anything below is walked, so that no folder stays open while
    // deeper ones are read.
    struct Entry {
      QByteArray name;
      bool folder;
    };
    std::vector<Entry> folders;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      const size_t length = strlen(name);
      unsigned char type = entry->d_type;
      struct stat st;
      bool statted = false;
      // Some file systems report no type, and a link reports only that it is one. fstatat without
      // flags follows the link, so a linked folder or file is treated as its target.
      if (type == DT_UNKNOWN || type == DT_LNK) {
        if (::fstatat(fd, name, &st, 0) != 0) {
          if (isMp3Name(name, length)) skip(native, name, "dangling link");
          continue;
        }
        statted = true;
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
      }
      if (type == DT_DIR) {
        folders.push_back({QByteArray(name, qsizetype(length)), true});
        continue;
      }
      if (!isMp3Name(name, length)) continue;
      // readdir gives no size, so a plain file needs its own stat unless the branch above has done
      // it.
      if (!statted && ::fstatat(fd, name, &st, 0) != 0) {
        skip(native, name, "cannot stat");
        continue;
      }
      tick();
      if (!S_ISREG(st.st_mode)) {
        skip(native, name, "not a regular file");
        continue;
      }
      const QByteArrayView bytes(name, qsizetype(length));
      // The backslash separates folders in catalogue paths, so a name containing one would read as
      // a folder and a file. Bytes that are not UTF-8 could not be turned into text and back
      // unchanged.
      if (!bytes.isValidUtf8() || bytes.contains('\\')) {
        skip(native, name, "name not storable");
        continue;
      }
      // One buffer for every name: the lookup makes no copy.
      m_fileKey.truncate(0);
      m_fileKey += key;
      m_fileKey += bytes;
      const QByteArray& fileKey = m_fileKey;
      // Sizes are compared in whole KiB: 5,000,000 bytes give 4882, and any size from 4,999,168 to
      // 5,000,191 bytes counts as unchanged.
      const qint32 velkost = qint32(st.st_size / 1024);
      const auto found = m_stored.find(fileKey);
      // A stored file met a second time falls through both branches, so it is neither counted as
      // unchanged nor queued twice.
      if (found != m_stored.end() && !found->seen) {
        found->seen = true;
        if (found->velkost == velkost) {
          ++unchanged;
        } else {
          // All row ids go along, so that a file imported twice is read once and both its rows are
          // updated.
          toRead.push_back(fileToRead(native, name, fileKey, found->ids));
        }
      } else if (found == m_stored.end()) {
        toRead.push_back(fileToRead(native, name, fileKey, {}));
      }
      ++compared;
      if (compared % kProgressEvery == 0 && m_hooks.progress) m_hooks.progress(compared);
    }
    ::closedir(dir);
    for (const Entry& sub : folders) {
      const QByteArrayView bytes(sub.name);
      if (!bytes.isValidUtf8() || bytes.contains('\\')) {
        skip(native, sub.name.constData(), "folder name not storable");
        continue;
      }
      // The two paths grow in step: "Live" below ":\Rock\" gets the key ":\Rock\Live\". A stop
      // deeper down returns false through every level.
      if (!folder(native + '/' + sub.name, key + sub.name + '\\')) return false;
    }
    return true;
  }

  int compared = 0;
  int unchanged = 0;
  int skipped = 0;
  int unreadableFolders = 0;
  QList<QByteArray> unreadableKeys;
  std::vector<FileToRead> toRead;

 private:
  FileToRead fileToRead(const QByteArray& native, const char* name, const QByteArray& key,
                        const QList<int>& ids) const {
    // Putting the letter back makes the full catalogue path: 'D' and ":\Rock\a.mp3" give
    // "D:\Rock\a.mp3".
    return {QFile::decodeName(native + '/' + name), QString(m_letter) + QString::fromUtf8(key), ids};
  }

  void skip(const QByteArray& native, const char* name, const char* why) {
    ++skipped;
    qCInfo(lcImport) << "update skipped" << why << QFile::decodeName(native + '/' + name);
  }

  void tick() {
    if (m_hooks.keepAlive && m_sinceKeepAlive.elapsed() >= kKeepAliveMs) {
      m_hooks.keepAlive();
      m_sinceKeepAlive.restart();
    }
  }

  // Once true it stays true and the hook is not asked again.
  bool stop() {
    tick();
    if (!m_stopped && m_hooks.aborted && m_hooks.aborted()) m_stopped = true;
    return m_stopped;
  }

  const DiskUpdateHooks& m_hooks;
  QHash<QByteArray, StoredFile>& m_stored;
  QChar m_letter;
  // Device and inode of each folder entered so far, for the whole walk.
  QSet<QPair<quint64, quint64>> m_folders;
  QByteArray m_fileKey;
  QElapsedTimer m_sinceKeepAlive;
  bool m_stopped = false;
};

// The stored songs of the serial whose paths lie below `prefix` (":\\Rock\\"); false
// when the table cannot be read. Read straight from SQLite: the paths stay UTF-8 bytes.
bool readStoredFiles(SongTable& table, qint32 serial, const QByteArray& prefix,
                     QHash<QByteArray, StoredFile>& stored, QString* error) {
  sqlite3* db = table.handle();
  sqlite3_stmt* statement = nullptr;
  const char* const sql = "select skladba_id, subor, velkost from songs where serial = ?";
  if (!db || sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no song table is open");
    return false;
  }
  sqlite3_bind_int(statement, 1, serial);
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    // The text is fetched before its length, because sqlite3_column_bytes then reports the length
    // of that same UTF-8 text.
    const auto* path = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    const int length = sqlite3_column_bytes(statement, 1);
    // Without the drive letter.
    if (!path || length < 1 || !QByteArrayView(path + 1, length - 1).startsWith(prefix)) continue;
    // Rows with the same path share one entry: their ids add up, while the size is that of the row
    // read last.
    StoredFile& file = stored[QByteArray(path + 1, length - 1)];
    file.ids << sqlite3_column_int(statement, 0);
    file.velkost = sqlite3_column_int(statement, 2);
  }
  // Any end but SQLITE_DONE is a failure. A list cut short would make stored files look new and
  // import them again.
  if (step != SQLITE_DONE) *error = QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_finalize(statement);
  return step == SQLITE_DONE;
}

// The writes of the files read, in transactions of a few hundred rows. Counts only what
// a commit kept.
class Writer {
 public:
  Writer(SongTable& table, int commitEvery, DiskUpdateResult& result)
      : m_table(table), m_commitEvery(commitEvery), m_result(result) {}
  // Commits what is still open when the writer goes out of scope; after an explicit commit this
  // does nothing.
  ~Writer() { commit(); }

  void add(const TSongInfo& song) {
    begin();
    const InsertResult inserted = m_table.InsertSong(song);
    if (inserted) {
      ++m_added;
    } else {
      refused(1, inserted.error);
    }
    written();
  }

  // A file counts once in m_changed however many rows it has, while m_changedRows counts the rows,
  // which is what a failed commit loses.
  void change(const QList<int>& ids, const TSongInfo& song) {
    begin();
    for (const int id : ids) {
      QString why;
      if (update(id, song, &why)) {
        ++m_changedRows;
      } else {
        refused(1, why);
      }
    }
    ++m_changed;
    written();
  }

  void commit() {
    if (!m_open) return;
    m_open = false;
    if (m_table.commit()) {
      m_result.added += m_added;
      m_result.changed += m_changed;
    } else {
      // The reason is fetched before the rollback, which could replace the table's last error.
      const QString why = m_table.lastError();
      m_table.rollback();
      refused(m_added + m_changedRows, why);
    }
    m_added = m_changed = m_changedRows = m_rows = 0;
  }

 private:
  // Opens a transaction at the first write of a batch. When that fails the writes go on, and
  // written() counts them one by one.
  void begin() {
    if (m_open) return;
    m_open = m_table.transaction();
    if (!m_open) qCWarning(lcImport) << "update: no transaction:" << m_table.lastError();
  }

  // Runs after every file, and settles its counts according to whether the transaction is still
  // open, was ended by SQLite or never began.
  void written() {
    ++m_rows;
    if (m_open && !m_table.inTransaction()) {
      // SQLite ended the transaction itself (a full disk): its rows are gone.
      m_open = false;
      refused(m_added + m_changedRows, m_table.lastError());
      m_added = m_changed = m_changedRows = m_rows = 0;
      return;
    }
    if (!m_open) {
      // Without a transaction each row stood on its own.
      m_result.added += m_added;
      m_result.changed += m_changed;
      m_added = m_changed = m_changedRows = m_rows = 0;
      return;
    }
    // m_rows rises once per add or change, so the batch size is measured in files, not in table
    // rows.
    if (m_rows >= m_commitEvery) commit();
  }

  bool update(int id, const TSongInfo& song, QString* why) {
    const int width = m_table.textWidth();
    QStringList sets{QStringLiteral("velkost = :vel"), QStringLiteral("sekundy = :sek")};
    // The part after the last backslash, "a.mp3" for "D:\Rock\a.mp3". A title equal to it is taken
    // as no title, so the row keeps the one it has.
    const QString fileName = song.subor.mid(song.subor.lastIndexOf(QLatin1Char('\\')) + 1);
    // A field the file no longer gives keeps the row's value.
    const bool title = !song.skladba.isEmpty() && song.skladba != fileName;
    const bool artist = !song.interpret.isEmpty() && song.interpret != QLatin1String("?");
    const bool album = !song.album.isEmpty() && song.album != QLatin1String("?");
    // Track 0 means none given, and a table may lack the column, in which case naming it would
    // make the statement fail.
    const bool track = song.track != 0 && m_table.hasTrack();
    if (title) sets << QStringLiteral("skladba = :skl");
    if (artist) sets << QStringLiteral("interpret = :int");
    if (album) sets << QStringLiteral("album = :alb");
    if (track) sets << QStringLiteral("track = :trk");
    QSqlQuery query(m_table.database());
    // Only the fixed fragments above enter the SQL; the values are bound. A placeholder appears
    // only under its condition, so the bindings below must test the same ones.
    if (!query.prepare(QStringLiteral("update songs set %1 where skladba_id = :id")
                           .arg(sets.join(QStringLiteral(", "))))) {
      *why = query.lastError().text();
      return false;
    }
    query.bindValue(QStringLiteral(":vel"), song.velkost);
    query.bindValue(QStringLiteral(":sek"), song.sekundy);
    if (title) query.bindValue(QStringLiteral(":skl"), song.skladba.left(width));
    if (artist) query.bindValue(QStringLiteral(":int"), song.interpret.left(width));
    if (album) query.bindValue(QStringLiteral(":alb"), song.album.left(width));
    if (track) query.bindValue(QStringLiteral(":trk"), song.track);
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec()) {
      *why = query.lastError().text();
      return false;
    }
    return true;
  }

  // Keeps the first reason only, while the count covers all refusals. An empty batch that fails to
  // commit adds nothing.
  void refused(int rows, const QString& why) {
    if (rows <= 0) return;
    if (m_result.refused == 0) m_result.refusalReason = why;
    m_result.refused += rows;
    qCWarning(lcImport) << "update:" << rows << "rows refused:" << why;
  }

  SongTable& m_table;
  int m_commitEvery;
  DiskUpdateResult& m_result;
  bool m_open = false;
  int m_rows = 0;
  int m_added = 0;
  int m_changed = 0;
  int m_changedRows = 0;
};

}  // namespace

// Each check that fails returns at once with its outcome, before anything is written. The walk
// only reads, so a stop during it leaves the table as it was.
DiskUpdateResult UpdateDisk(SongTable& table, const Volumes& volumes, const QString& cataloguePath,
                            const DiskUpdateHooks& hooks, const DiskUpdateOptions& options) {
  DiskUpdateResult result;
  if (cataloguePath.size() < 2 || cataloguePath.at(1) != QLatin1Char(':')) {
    result.outcome = DiskUpdateOutcome::NotOnDrive;
    return result;
  }
  result.drive = cataloguePath.at(0).toUpper();
  const Drive* drive = volumes.drive(result.drive);
  if (!drive) {
    result.outcome = DiskUpdateOutcome::NotOnDrive;
    return result;
  }
  const TVolumeInfo volume = ReadVolumeInfo(volumes, result.drive);
  result.serial = volume.VolSerial;
  if (volume.VolSerial == -1 || !drive->ready) {
    result.outcome = DiskUpdateOutcome::DriveUnreadable;
    return result;
  }
  // Known by its serial only: an empty proposed name is never taken.
  result.diskName = FindDiskName(&table, volume.VolSerial, QString());
  if (result.diskName.isEmpty()) {
    result.outcome = DiskUpdateOutcome::UnknownDisk;
    return result;
  }
  // A bare "D:" becomes "D:\", the root of the drive.
  const QString native =
      volumes.toNativePath(cataloguePath.size() == 2 ? cataloguePath + QLatin1Char('\\') : cataloguePath);
  if (native.isEmpty() || !QFileInfo(native).isDir()) {
    result.outcome = DiskUpdateOutcome::FolderUnreadable;
    return result;
  }
  // "D:\Rock" becomes ":\Rock\". The closing backslash keeps songs of a sibling such as
  // ":\Rockabilly\" out of the comparison, where they would turn up as missing.
  QByteArray prefix = cataloguePath.mid(1).toUtf8();
  if (!prefix.endsWith('\\')) prefix += '\\';

  QHash<QByteArray, StoredFile> stored;
  QString error;
  if (!readStoredFiles(table, volume.VolSerial, prefix, stored, &error)) {
    qCWarning(lcImport) << "update: cannot read the stored songs:" << error;
    result.outcome = DiskUpdateOutcome::FolderUnreadable;
    result.refusalReason = error;
    return result;
  }

  Walk walk(hooks, stored, result.drive);
  const bool walked = walk.folder(QFile::encodeName(native), prefix);
  result.unchanged = walk.unchanged;
  result.skipped = walk.skipped;
  result.unreadableFolders = walk.unreadableFolders;
  if (!walked) {
    result.outcome = DiskUpdateOutcome::Stopped;
    return result;
  }
  // The start folder itself could not be listed, so nothing was compared. An unreadable folder
  // further down does not end the update.
  if (walk.unreadableFolders == 1 && walk.unreadableKeys.first() == prefix) {
    result.outcome = DiskUpdateOutcome::FolderUnreadable;
    return result;
  }
  if (hooks.progress) hooks.progress(walk.compared);

  for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
    if (it->seen) continue;
    // Songs below a folder that could not be listed may still be there, so they are not reported
    // as missing.
    const bool belowUnreadable = std::any_of(walk.unreadableKeys.cbegin(), walk.unreadableKeys.cend(),
                                             [&](const QByteArray& key) { return it.key().startsWith(key); });
    if (belowUnreadable) continue;
    for (const int id : it->ids)
      result.missing.append({id, QString(result.drive) + QString::fromUtf8(it.key())});
  }
  // QHash has no fixed order. Sorting by path gives a stable list, and the id settles the order of
  // rows that share a path.
  std::sort(result.missing.begin(), result.missing.end(), [](const MissingSong& a, const MissingSong& b) {
    return a.path != b.path ? a.path < b.path : a.id < b.id;
  });

  if (walk.toRead.empty()) return result;
  // The files to read go through the reader in the order found, and their rows are
  // written on this thread in that order.
  OrderedSongReader reader(options.readerThreads, 128, options.reader, 16, options.callerReads);
  Writer writer(table, options.commitEvery, result);
  // Holds the submitted files in the same order as the reader, so that its front belongs to the
  // song taken next. The pointers stay valid because walk.toRead no longer changes.
  std::deque<const FileToRead*> reading;
  bool stopped = false;
  auto stop = [&] { return hooks.aborted && hooks.aborted(); };
  auto takeOne = [&] {
    if (!reader.waitForFront(hooks.keepAlive, stop)) {
      stopped = true;
      return;
    }
    const FileToRead* file = reading.front();
    reading.pop_front();
    const std::optional<TSongInfo> song = reader.takeFront();
    // A file that cannot be read adds to the walk's skipped count, and its stored rows, if it has
    // some, stay as they are.
    if (!song) {
      ++result.skipped;
      qCInfo(lcImport) << "update skipped, not a readable MP3 file:" << file->nativePath;
    } else if (file->ids.isEmpty()) {
      writer.add(*song);
    } else {
      writer.change(file->ids, *song);
    }
    if (stop()) stopped = true;
  };
  int done = 0;
  for (const FileToRead& file : walk.toRead) {
    if (stopped) break;
    reader.submit(SongSource{file.nativePath, file.cataloguePath, volume.VolSerial, result.diskName,
                             options.tagCodePage});
    reading.push_back(&file);
    // Finished songs are taken between submissions, so rows are written while other files are
    // still being read. A full reader forces a wait for its front before the next file is
    // submitted.
    while (!stopped && (reader.isFull() || reader.frontReady())) {
      takeOne();
      if (++done % 10 == 0 && hooks.progress) hooks.progress(walk.compared);
    }
  }
  while (!stopped && !reader.isEmpty()) takeOne();
  // Gives up the files submitted but not yet taken; the songs already handed to the writer are
  // still committed below.
  if (stopped) reader.abandonAll();
  // Explicit, so that the last batch is in the counts before the result is returned.
  writer.commit();
  if (stopped) {
    result.outcome = DiskUpdateOutcome::Stopped;
    // A stopped update offers nothing for removal, though its counts stay.
    result.missing.clear();
  }
  return result;
}

// Returns the number of rows deleted, 0 for an empty list, or -1 on failure. The first error ends
// the loop, and the commit is then not attempted.
int RemoveMissingSongs(SongTable& table, const QList<MissingSong>& missing, QString* error) {
  if (missing.isEmpty()) return 0;
  ScopedTransaction transaction(table);
  QSqlQuery query(table.database());
  int removed = 0;
  QString why;
  if (!query.prepare(QStringLiteral("delete from songs where skladba_id = :id"))) {
    why = query.lastError().text();
  } else {
    for (const MissingSong& song : missing) {
      query.bindValue(QStringLiteral(":id"), song.id);
      if (!query.exec()) {
        why = query.lastError().text();
        break;
      }
      // A row that is gone already affects 0 rows, so the total may be lower than the length of
      // the list.
      removed += query.numRowsAffected();
    }
  }
  query.finish();
  if (why.isEmpty() && !transaction.commit()) why = table.lastError();
  if (!why.isEmpty()) {
    qCWarning(lcImport) << "missing songs not removed:" << why;
    if (error) *error = why;
    return -1;
  }
  return removed;
}

// Gives the first drive, in the order of Volumes, whose serial is stored under this name, or a
// null QChar when none matches or the query fails.
QChar DriveOfDisk(SongTable& table, const Volumes& volumes, const QString& diskName) {
  QSqlQuery query(table.database());
  query.setForwardOnly(true);
  if (!query.prepare(QStringLiteral("select distinct serial from songs where disklab = :lab"))) return {};
  query.bindValue(QStringLiteral(":lab"), diskName);
  if (!query.exec()) return {};
  // Several serials can be stored under one name, so all of them are collected before the drives
  // are compared.
  QSet<qint32> serials;
  while (query.next()) serials.insert(query.value(0).toInt());
  for (const Drive& drive : volumes.drives()) {
    // -1 stands for a drive that could not be read, so it must not match rows stored with that
    // serial.
    if (drive.ready && drive.serial != -1 && serials.contains(drive.serial)) return drive.letter;
  }
  return {};
}
