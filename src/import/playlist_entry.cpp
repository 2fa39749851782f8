#include "import/playlist_entry.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include "import/playlist_paths.h"
#include "import/volumes.h"
#include "settings/legacy_text.h"

namespace {

constexpr qint64 kMaxPlaylistBytes = 64 * 1024 * 1024;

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
  QFile file(nativePath);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // A file that only bears the extension may be anything, and of any size.
  const QString text = decodeUtf8OrWindows1250(file.read(kMaxPlaylistBytes));
  lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  }
  return true;
}
