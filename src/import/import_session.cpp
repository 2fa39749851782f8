#include "import/import_session.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/song_table.h"
#include "import/playlist_entry.h"
#include "import/volumes.h"

namespace {

constexpr int kKeepAliveMs = 50;
const QString kMp3 = QStringLiteral(".mp3");
const QString kM3u = QStringLiteral(".m3u");

bool hasExtension(const QString& path, const QString& extension) {
  return path.endsWith(extension, Qt::CaseInsensitive);
}

QString withBackslash(const QString& catalogueFolder) {
  return catalogueFolder.endsWith(QLatin1Char('\\')) ? catalogueFolder : catalogueFolder + QLatin1Char('\\');
}

}  // namespace

ImportSession::ImportSession(SongTable& table, const Volumes& volumes, ImportHooks hooks,
                             ImportOptions options)
    : m_table(table),
      m_volumes(volumes),
      m_hooks(std::move(hooks)),
      m_options(std::move(options)),
      m_reader(m_options.readerThreads, m_options.readWindow, m_options.reader, m_options.readBatch,
               m_options.callerReads) {
  m_sinceKeepAlive.start();
  m_batchAge.start();
}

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
      notice(QFileInfo(nativePath).fileName().contains(QLatin1Char('\\'))
                 ? QStringLiteral("Vynechaný súbor, v názve má spätnú lomku: %1").arg(nativePath)
                 : QStringLiteral("Vynechaný súbor, nie je na žiadnom disku: %1").arg(nativePath));
      continue;
    }
    files.append({nativePath, cataloguePath});
  }
  if (files.isEmpty()) return;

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
  if (anyMp3 && !diskOf(files.first().cataloguePath.at(0))) return;

  for (const Marked& file : files) {
    if (checkStop()) return;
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
    notice(QStringLiteral("Vynechaný adresár, nie je na žiadnom disku alebo má v názve spätnú lomku: %1")
               .arg(nativePath));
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
  if (canonical.isEmpty() || m_scannedFolders.contains(canonical)) return;
  m_scannedFolders.insert(canonical);

  const QString folder = withBackslash(catalogueFolder);
  // Listed before anything below is scanned, so that no folder stays open while deeper
  // ones are read.
  const QFileInfoList entries =
      QDir(nativeFolder)
          .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDir::Unsorted);
  for (const QFileInfo& entry : entries) {
    if (checkStop()) return;
    tick();
    const QString name = entry.fileName();
    if (entry.isDir()) {
      if (name.contains(QLatin1Char('\\'))) {
        notice(QStringLiteral("Vynechaný adresár, v názve má spätnú lomku: %1").arg(entry.filePath()));
        continue;
      }
      ScanFolder(entry.filePath(), folder + name, extension, disk);
    } else if (hasExtension(name, extension)) {
      if (name.contains(QLatin1Char('\\'))) {
        notice(QStringLiteral("Vynechaný súbor, v názve má spätnú lomku: %1").arg(entry.filePath()));
        continue;
      }
      ImportFile(entry.filePath(), folder + name, disk);
    }
  }
}

void ImportSession::ImportFile(const QString& nativePath, const QString& cataloguePath,
                               const TVolumeInfo& disk) {
  if (hasExtension(nativePath, kMp3)) {
    readSong(nativePath, cataloguePath, disk);
  } else if (hasExtension(nativePath, kM3u)) {
    importPlaylist(nativePath, cataloguePath);
  }
}

void ImportSession::importPlaylist(const QString& nativePath, const QString& cataloguePath) {
  QStringList lines;
  if (!ReadPlaylistLines(nativePath, lines)) return;
  const PlaylistPlace place{QFileInfo(nativePath).path(),
                            cataloguePath.left(cataloguePath.lastIndexOf(QLatin1Char('\\')) + 1)};
  QChar previousDrive;  // the null character: no drive letter equals it
  TVolumeInfo disk;
  for (const QString& line : lines) {
    if (checkStop()) return;
    tick();
    if (!hasExtension(line, kMp3)) continue;
    const PlaylistEntryPath entry = ResolveEntryPaths(m_volumes, place, line);
    if (entry.kind == PlaylistEntryPath::Kind::NotInNotation) {
      if (QFileInfo::exists(entry.nativePath)) {
        notice(QStringLiteral("Vynechaný súbor, v názve má spätnú lomku: %1").arg(entry.nativePath));
      }
      continue;
    }
    if (entry.kind != PlaylistEntryPath::Kind::Found || !QFileInfo(entry.nativePath).isFile()) continue;
    const QChar drive = entry.cataloguePath.at(0).toUpper();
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
  m_reader.submit(SongSource{nativePath, cataloguePath, disk.VolSerial, disk.VolLabel});
  insertReady();
  while (m_reader.isFull() && !m_stopped) insert(m_reader.takeFront(m_hooks.keepAlive));
}

std::optional<TVolumeInfo> ImportSession::identityOf(QChar letter) {
  // The lookup must see every song found before it (a disk named earlier in this command
  // is known by its serial), and a prompt may wait long: everything goes in first.
  insertAll();
  commitBatch();
  if (m_stopped) return std::nullopt;
  if (!m_hooks.diskIdentity) return TVolumeInfo{};
  std::optional<TVolumeInfo> disk = m_hooks.diskIdentity(letter.toUpper());
  if (!disk) {
    m_stopped = true;
    m_identityRefused = true;
  }
  return disk;
}

bool ImportSession::checkStop() {
  if (!m_stopped && m_hooks.aborted && m_hooks.aborted()) {
    m_stopped = true;
    m_reader.discardAll();
  }
  return m_stopped;
}

void ImportSession::tick() {
  if (m_hooks.keepAlive && m_sinceKeepAlive.elapsed() >= kKeepAliveMs) {
    m_hooks.keepAlive();
    m_sinceKeepAlive.restart();
  }
}

void ImportSession::insertReady() {
  while (!m_stopped && m_reader.frontReady()) insert(m_reader.takeFront());
}

void ImportSession::insertAll() {
  while (!m_stopped && !m_reader.isEmpty()) insert(m_reader.takeFront(m_hooks.keepAlive));
}

void ImportSession::insert(const std::optional<TSongInfo>& song) {
  if (!song) return;
  beginBatch();
  m_table.InsertSong(*song);
  ++m_count;
  ++m_batchSize;
  if (m_batchSize >= m_options.commitEvery || m_batchAge.elapsed() >= m_options.commitAfterMs) commitBatch();
  if (m_count % 10 == 0) {
    if (m_hooks.progress) m_hooks.progress(m_count);
    m_sinceKeepAlive.restart();
  }
  // The abort button may have been pressed while the progress was shown.
  checkStop();
}

void ImportSession::beginBatch() {
  if (m_inTransaction) return;
  m_inTransaction = m_table.transaction();
  m_batchSize = 0;
  m_batchAge.restart();
}

void ImportSession::commitBatch() {
  // A failed commit keeps the transaction open; the next commit tries again.
  if (m_inTransaction && m_table.commit()) m_inTransaction = false;
  m_batchSize = 0;
}

bool ImportSession::finish() {
  if (m_finished) return !m_inTransaction;
  m_finished = true;
  if (m_stopped) {
    m_reader.discardAll();
  } else {
    insertAll();
  }
  commitBatch();
  return !m_inTransaction;
}

void ImportSession::notice(const QString& text) {
  if (m_hooks.notice) m_hooks.notice(text);
}
