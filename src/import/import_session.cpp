/*
 * Finds MP3 files and playlists, has the MP3 files read ahead, and hands the songs to the table in
 * the order the files were found. Whatever the entry point, an MP3 file passes through readSong
 * into m_reader and comes out through insertFront and insert into the current batch of m_batches.
 * m_reading holds the path of each file in the reader, so both must be filled, popped and emptied
 * together. Once m_stopped is set it stays set, and the loops leave at their next check of it.
 */
#include "import/import_session.h"

#include <dirent.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/song_table.h"
#include "import/import_log.h"
#include "import/playlist_entry.h"
#include "import/volumes.h"

namespace {

constexpr int kKeepAliveMs = 50;
const QString kMp3 = QStringLiteral(".mp3");
const QString kM3u = QStringLiteral(".m3u");

bool hasExtension(const QString& path, const QString& extension) {
  return path.endsWith(extension, Qt::CaseInsensitive);
}

// A name given as text that was decoded from bytes that are not UTF-8: it holds
// replacement characters, and no file exists under it.
bool nameIsNotUtf8(const QString& path) {
  // A name may really contain U+FFFD, so the character alone proves nothing: the path must also
  // lead nowhere. The link test is needed because exists() is false for a dangling link.
  return path.contains(QChar::ReplacementCharacter) && !QFileInfo(path).exists() &&
         !QFileInfo(path).isSymLink();
}

struct FolderListing {
  QFileInfoList entries;
  QStringList notUtf8;  // paths of entries whose names are not UTF-8, shown as far as they can be
};

// Every entry of the folder, hidden ones too, in the order of the file system. Qt's own
// listing leaves out names that are not UTF-8 without a word; those of folders and of
// files with the extension are listed apart.
FolderListing listFolder(const QString& nativeFolder, const QString& extension) {
  // Names that are not UTF-8 are compared as raw bytes, so the extension is brought to lower-case
  // bytes as well.
  const QByteArray wanted = extension.toLatin1().toLower();
  FolderListing listing;
  DIR* folder = ::opendir(QFile::encodeName(nativeFolder).constData());
  if (!folder) return listing;
  const QString prefix =
      nativeFolder.endsWith(QLatin1Char('/')) ? nativeFolder : nativeFolder + QLatin1Char('/');
  while (const dirent* entry = ::readdir(folder)) {
    const QByteArrayView name(entry->d_name);
    if (name == "." || name == "..") continue;
    const QString path = prefix + QString::fromUtf8(name);
    if (name.isValidUtf8()) {
      listing.entries << QFileInfo(path);
    } else if (name.toByteArray().toLower().endsWith(wanted) || entry->d_type == DT_DIR) {
      listing.notUtf8 << path;
    }
  }
  ::closedir(folder);
  return listing;
}

// A drive's root already ends in a backslash: "E:\" stays as it is, while "E:\Rock" becomes
// "E:\Rock\".
QString withBackslash(const QString& catalogueFolder) {
  return catalogueFolder.endsWith(QLatin1Char('\\')) ? catalogueFolder : catalogueFolder + QLatin1Char('\\');
}

}  // namespace

// The parameters are moved from, so the reader and the batches take their settings from m_options.
// That works only while m_options is declared before them in the class.
ImportSession::ImportSession(SongTable& table, const Volumes& volumes, ImportHooks hooks,
                             ImportOptions options)
    : m_table(table),
      m_volumes(volumes),
      m_hooks(std::move(hooks)),
      m_options(std::move(options)),
      m_reader(m_options.readerThreads, m_options.readWindow, m_options.reader, m_options.readBatch,
               m_options.callerReads),
      m_batches(table, BatchSize{m_options.commitEvery, m_options.commitAfterMs}) {
  m_sinceKeepAlive.start();
  // The callback keeps this, which stays valid because a session can be neither copied nor moved.
  m_batches.batchLost = [this](int, const QString& reason) {
    if (m_hooks.notice) m_hooks.notice(ImportNotice::BatchRefused, reason);
  };
}

// This may still insert songs and call hooks, so whatever the hooks refer to must outlive the
// session.
ImportSession::~ImportSession() { finish(); }

void ImportSession::importMarkedFiles(const QStringList& nativePaths) {
  struct Marked {
    QString nativePath;
    QString cataloguePath;
  };
  QList<Marked> files;
  for (const QString& path : nativePaths) {
    const QString nativePath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString cataloguePath = m_volumes.toCataloguePath(nativePath);
    if (cataloguePath.isEmpty()) {
      // The empty catalogue path does not say why it is empty; a backslash in the file's own name
      // gives the more exact notice.
      skip(QFileInfo(nativePath).fileName().contains(QLatin1Char('\\')) ? ImportNotice::BackslashInName
                                                                        : ImportNotice::NotOnDrive,
           nativePath);
      continue;
    }
    files.append({nativePath, cataloguePath});
  }
  if (files.isEmpty()) return;

  // Each letter is looked up once per command, since identityOf flushes the reader and may show a
  // prompt. A refusal is not stored, but it ends the command anyway.
  QHash<QChar, TVolumeInfo> disks;
  auto diskOf = [&](QChar letter) -> std::optional<TVolumeInfo> {
    letter = letter.toUpper();
    const auto known = disks.constFind(letter);
    if (known != disks.constEnd()) return *known;
    const std::optional<TVolumeInfo> disk = identityOf(letter);
    if (disk) disks.insert(letter, *disk);
    return disk;
  };
  const bool anyMp3 = std::any_of(files.begin(), files.end(),
                                  [](const Marked& file) { return hasExtension(file.nativePath, kMp3); });
  // The first file's drive is asked for even when that file is a playlist: with E:\a.m3u and
  // F:\b.mp3, E is looked up here and F in the loop below.
  if (anyMp3 && !diskOf(files.first().cataloguePath.at(0))) return;

  for (const Marked& file : files) {
    if (checkStop()) return;
    // Stays empty for a playlist, because ImportFile passes no disk on to importPlaylist.
    TVolumeInfo disk;
    if (hasExtension(file.nativePath, kMp3)) {
      const std::optional<TVolumeInfo> found = diskOf(file.cataloguePath.at(0));
      if (!found) return;
      disk = *found;
    }
    ImportFile(file.nativePath, file.cataloguePath, disk);
  }
}

void ImportSession::importFolder(const QString& nativeFolder, const QString& extension) {
  const QString nativePath = QDir::cleanPath(QFileInfo(nativeFolder).absoluteFilePath());
  const QString cataloguePath = m_volumes.toCataloguePath(nativePath);
  if (cataloguePath.isEmpty()) {
    skip(QFileInfo(nativePath).fileName().contains(QLatin1Char('\\')) ? ImportNotice::BackslashInName
                                                                      : ImportNotice::NotOnDrive,
         nativePath);
    return;
  }
  const std::optional<TVolumeInfo> disk = identityOf(cataloguePath.at(0));
  if (!disk) return;
  ScanFolder(nativePath, cataloguePath, extension, *disk);
}

void ImportSession::ScanFolder(const QString& nativeFolder, const QString& catalogueFolder,
                               const QString& extension, const TVolumeInfo& disk) {
  if (checkStop()) return;
  // Links may lead back up the tree or into a folder scanned already.
  const QString canonical = QFileInfo(nativeFolder).canonicalFilePath();
  // The canonical path is empty when the folder does not exist. The set lasts as long as the
  // session, so a second scan of the same folder does nothing, even for another extension.
  if (canonical.isEmpty() || m_scannedFolders.contains(canonical)) return;
  m_scannedFolders.insert(canonical);

  const QString folder = withBackslash(catalogueFolder);
  // Listed before anything below is scanned, so that no folder stays open while deeper
  // ones are read.
  const FolderListing listing = listFolder(nativeFolder, extension);
  // The catalogue keeps names as text: one that is not UTF-8 cannot be held.
  for (const QString& path : listing.notUtf8) skip(ImportNotice::NameNotUtf8, path);
  for (const QFileInfo& entry : listing.entries) {
    if (checkStop()) return;
    tick();
    const QString name = entry.fileName();
    if (entry.isDir()) {
      // The folder is left out with everything below it, and counts as one skipped item.
      if (name.contains(QLatin1Char('\\'))) {
        skip(ImportNotice::BackslashInName, entry.filePath());
        continue;
      }
      ScanFolder(entry.filePath(), folder + name, extension, disk);
    } else if (hasExtension(name, extension) || (extension == kM3u && IsPlaylistFileName(name))) {
      if (name.contains(QLatin1Char('\\'))) {
        skip(ImportNotice::BackslashInName, entry.filePath());
        continue;
      }
      ImportFile(entry.filePath(), folder + name, disk);
    }
  }
}

void ImportSession::ImportFile(const QString& nativePath, const QString& cataloguePath,
                               const TVolumeInfo& disk) {
  // Files of other kinds are passed over without a notice and do not count as skipped.
  if (!hasExtension(nativePath, kMp3) && !IsPlaylistFileName(nativePath)) return;
  // Only regular files are opened: a FIFO would wait for a writer for ever.
  const QFileInfo file(nativePath);
  if (!file.isFile()) {
    // A name decoded from bytes that are not UTF-8 matches no file, so it fails isFile() too and
    // has to be told apart here.
    skip(nameIsNotUtf8(nativePath) ? ImportNotice::NameNotUtf8 : ImportNotice::NotRegularFile, nativePath);
    return;
  }
  if (hasExtension(nativePath, kMp3)) {
    readSong(nativePath, cataloguePath, disk);
  } else {
    importPlaylist(nativePath, cataloguePath);
  }
}

void ImportSession::importPlaylist(const QString& nativePath, const QString& cataloguePath) {
  QStringList lines;
  QString error;
  if (!ReadPlaylistLines(nativePath, lines, &error)) {
    skip(ImportNotice::PlaylistUnreadable, nativePath + QStringLiteral(": ") + error);
    return;
  }
  // The catalogue folder keeps its final backslash: "E:\Rock\mix.m3u" gives "E:\Rock\". The native
  // folder has no final slash.
  const PlaylistPlace place{QFileInfo(nativePath).path(),
                            cataloguePath.left(cataloguePath.lastIndexOf(QLatin1Char('\\')) + 1)};
  QChar previousDrive;  // the null character: no drive letter equals it
  TVolumeInfo disk;
  for (const QString& line : lines) {
    if (checkStop()) return;
    tick();
    // Blank lines and lines such as "#EXTM3U" are not entries and are not counted. The line is not
    // trimmed for the "#" test, so one with a space before the "#" is taken as an entry.
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const PlaylistEntryPath entry = ResolveEntryPaths(m_volumes, place, line);
    const QFileInfo file(entry.nativePath);
    // A dangling link is let through here, so that it is reported below as not a regular file
    // rather than as an entry that names nothing.
    if (entry.nativePath.isEmpty() || !(file.exists() || file.isSymLink())) {
      skip(ImportNotice::EntryNamesNothing, nativePath + QStringLiteral(": ") + line);
      continue;
    }
    if (entry.kind == PlaylistEntryPath::Kind::NotInNotation) {
      skip(ImportNotice::BackslashInName, entry.nativePath);
      continue;
    }
    if (!file.isFile()) {
      skip(ImportNotice::NotRegularFile, entry.nativePath);
      continue;
    }
    if (!hasExtension(entry.nativePath, kMp3)) {
      skip(ImportNotice::NotMp3, entry.nativePath);
      continue;
    }
    const QChar drive = entry.cataloguePath.at(0).toUpper();
    // Only the last drive is remembered: entries on E, E, F and E cause three lookups, each of
    // which flushes and commits first.
    if (drive != previousDrive) {
      const std::optional<TVolumeInfo> found = identityOf(drive);
      if (!found) return;
      disk = *found;
      previousDrive = drive;
    }
    readSong(entry.nativePath, entry.cataloguePath, disk);
  }
}

void ImportSession::readSong(const QString& nativePath, const QString& cataloguePath,
                             const TVolumeInfo& disk) {
  m_reader.submit(
      SongSource{nativePath, cataloguePath, disk.VolSerial, disk.VolLabel, m_options.tagCodePage});
  // Must directly follow submit: the inserts below pop the reader and this queue together, and a
  // missing path would shift the notices to the wrong files.
  m_reading.push_back(nativePath);
  // Takes what is ready without waiting. The loop after it waits for the front file only while the
  // reader is full, which bounds how far reading runs ahead.
  insertReady();
  while (m_reader.isFull() && !m_stopped) insertFront(true);
}

std::optional<TVolumeInfo> ImportSession::identityOf(QChar letter) {
  // The lookup must see every song found before it (a disk named earlier in this command
  // is known by its serial), and a prompt may wait long: everything goes in first.
  insertAll();
  commitBatch();
  // Either step above may have stopped the import, and then no prompt may appear.
  if (m_stopped) return std::nullopt;
  if (!m_hooks.diskIdentity) return TVolumeInfo{};
  std::optional<TVolumeInfo> disk = m_hooks.diskIdentity(letter.toUpper());
  // The flag lets the caller tell a refused identity from an abort. Nothing has to be abandoned,
  // since insertAll has emptied the reader.
  if (!disk) {
    m_stopped = true;
    m_identityRefused = true;
  }
  return disk;
}

// Once the import has stopped, the abort hook is not asked again.
bool ImportSession::checkStop() {
  if (!m_stopped && m_hooks.aborted && m_hooks.aborted()) stopNow();
  return m_stopped;
}

void ImportSession::stopNow() {
  m_stopped = true;
  // Files being read are not waited for: a read may hang on a slow or stuck disk.
  m_reader.abandonAll();
  m_reading.clear();
}

void ImportSession::tick() {
  if (m_hooks.keepAlive && m_sinceKeepAlive.elapsed() >= kKeepAliveMs) {
    m_hooks.keepAlive();
    // Restarted after the hook returns, so the time spent in the hook does not count towards the
    // next interval.
    m_sinceKeepAlive.restart();
  }
}

// Ends at the first file still being read, even when later ones are done; this keeps the order in
// which files were submitted.
void ImportSession::insertReady() {
  while (!m_stopped && m_reader.frontReady()) insertFront(false);
}

void ImportSession::insertAll() {
  while (!m_stopped && !m_reader.isEmpty()) insertFront(true);
}

void ImportSession::insertFront(bool wait) {
  // The wait runs the keepAlive hook itself, so tick is not needed here. A wait that fails is
  // treated as a stop.
  if (wait && !m_reader.waitForFront(m_hooks.keepAlive, m_hooks.aborted)) {
    stopNow();
    return;
  }
  const QString nativePath = m_reading.empty() ? QString() : m_reading.front();
  if (!m_reading.empty()) m_reading.pop_front();
  insert(m_reader.takeFront(), nativePath);
}

void ImportSession::insert(const std::optional<TSongInfo>& song, const QString& nativePath) {
  if (!song) {
    skip(ImportNotice::NotMp3, nativePath);
    return;
  }
  // A batch must be open before the row goes in. When none can be opened, this song is not
  // attempted and not counted.
  if (!m_batches.begin()) {
    stopNow();
    return;
  }
  const InsertResult result = m_table.InsertSong(*song);
  // Refused rows count too: after ten songs with one refused, progress reports 10 although at most
  // nine can be stored.
  ++m_inserted;
  const bool going = m_batches.rowDone(result.stored, result.code, result.error);
  // Told before the stop is looked at, so the song that ends the import still gets its notice.
  if (!result && m_hooks.notice) m_hooks.notice(ImportNotice::SongRefused, song->subor);
  // When rowDone reports that no more rows can go in, no commit is tried here.
  if (!going || !m_batches.commitIfDue()) {
    stopNow();
    return;
  }
  if (m_inserted % 10 == 0) {
    if (m_hooks.progress) m_hooks.progress(m_inserted);
    m_sinceKeepAlive.restart();
  }
  // The abort button may have been pressed while the progress was shown.
  checkStop();
}

void ImportSession::commitBatch() {
  if (!m_batches.commit()) stopNow();
}

bool ImportSession::finish() {
  if (!m_finished) {
    // Set before the work starts, because the inserts below run hooks, and a hook that called
    // finish() would otherwise start it again.
    m_finished = true;
    if (m_stopped) {
      m_reader.abandonAll();
      m_reading.clear();
    } else {
      insertAll();
    }
    // Runs after a stop as well, so that rows already inserted in the open batch are dealt with.
    if (!m_batches.finish()) stopNow();
  }
  // Skipped files do not affect the result, nor does a stop by the abort hook in itself.
  return m_batches.report().refused == 0 && !m_batches.report().ended;
}

void ImportSession::skip(ImportNotice notice, const QString& path) {
  // Counted before the hook runs, so SkippedCount() read inside it includes this file. Rows that
  // the table refuses do not come through here; m_batches counts them.
  ++m_skipped;
  qCInfo(lcImport) << "skipped" << int(notice) << path;
  if (m_hooks.notice) m_hooks.notice(notice, path);
}
