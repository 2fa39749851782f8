#include "import/playlist_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QUrl>

#include "import/playlist_paths.h"
#include "import/volumes.h"
#include "settings/legacy_text.h"

namespace {

PlaylistEntryPath fromNative(const Volumes& volumes, const QString& path) {
  PlaylistEntryPath result;
  result.nativePath = QDir::cleanPath(path);
  result.cataloguePath = volumes.toCataloguePath(result.nativePath);
  if (!result.cataloguePath.isEmpty()) {
    result.kind = PlaylistEntryPath::Kind::Found;
  } else if (result.nativePath.contains(QLatin1Char('\\')) &&
             !volumes.toCataloguePath(QFileInfo(result.nativePath).path()).isEmpty()) {
    result.kind = PlaylistEntryPath::Kind::NotInNotation;
  } else {
    result.nativePath.clear();
  }
  return result;
}

}  // namespace

PlaylistEntryPath ResolveEntryPaths(const Volumes& volumes, const PlaylistPlace& playlist,
                                    const QString& entry) {
  if (entry.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
    const QUrl url(entry);
    if (!url.isValid() || !url.isLocalFile()) return {};
    return fromNative(volumes, url.toLocalFile());
  }
  if (entry.startsWith(QLatin1Char('/'))) return fromNative(volumes, entry);
  if (entry.contains(QLatin1Char('/')) && !entry.contains(QLatin1Char('\\')) &&
      !entry.contains(QLatin1Char(':'))) {
    return fromNative(volumes, playlist.nativeFolder + QLatin1Char('/') + entry);
  }

  QString written = entry;
  written.replace(QLatin1Char('/'), QLatin1Char('\\'));
  PlaylistEntryPath result;
  result.cataloguePath = CollapseParentRefs(ResolvePlaylistEntry(playlist.catalogueFolder, written));
  result.nativePath = volumes.toNativePath(result.cataloguePath);
  if (result.nativePath.isEmpty()) return {};
  result.kind = PlaylistEntryPath::Kind::Found;
  return result;
}

bool ReadPlaylistLines(const QString& nativePath, QStringList& lines) {
  lines.clear();
  // A file that only bears the extension may be anything: a FIFO opened for reading
  // would wait for a writer for ever, so it is opened without waiting and refused.
  const int fd = ::open(QFile::encodeName(nativePath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat status;
  QFile file;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return false;
  const QString text = decodeUtf8OrWindows1250(bytes);
  lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  }
  return true;
}
