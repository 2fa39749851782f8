#include "import/playlist_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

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

// The local path of a file URI ("file:///a/b%20c.mp3", "file://localhost/a", "file:/a");
// empty for another host. Decoded by hand: a "#" or "?" in a file's name, which some
// players write unescaped, is part of the name, not a fragment or a query.
QString pathOfFileUri(const QString& entry) {
  QString rest = entry.mid(5);  // after "file:"
  if (rest.startsWith(QLatin1String("//"))) {
    rest = rest.mid(2);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString host = slash < 0 ? rest : rest.left(slash);
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) return {};
    rest = slash < 0 ? QString() : rest.mid(slash);
  }
  if (!rest.startsWith(QLatin1Char('/'))) return {};
  return QString::fromUtf8(QByteArray::fromPercentEncoding(rest.toUtf8()));
}

PlaylistEntryPath resolveAsWritten(const Volumes& volumes, const PlaylistPlace& playlist,
                                   const QString& entry) {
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

bool namesSomething(const PlaylistEntryPath& path) {
  return path.kind != PlaylistEntryPath::Kind::Unresolvable && QFileInfo::exists(path.nativePath);
}

}  // namespace

PlaylistEntryPath ResolveEntryPaths(const Volumes& volumes, const PlaylistPlace& playlist,
                                    const QString& entry) {
  if (entry.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
    const QString path = pathOfFileUri(entry);
    return path.isEmpty() ? PlaylistEntryPath() : fromNative(volumes, path);
  }
  const PlaylistEntryPath written = resolveAsWritten(volumes, playlist, entry);
  // Some players escape the names they write as in a URI ("Disk%202/a.mp3"); such an
  // entry is taken decoded when only the decoded name is there.
  if (!entry.contains(QLatin1Char('%')) || namesSomething(written)) return written;
  const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(entry.toUtf8()));
  const PlaylistEntryPath unescaped = resolveAsWritten(volumes, playlist, decoded);
  return namesSomething(unescaped) ? unescaped : written;
}

bool IsPlaylistFileName(const QString& path) {
  return path.endsWith(QLatin1String(".m3u"), Qt::CaseInsensitive) ||
         path.endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive);
}

bool ReadPlaylistLines(const QString& nativePath, QStringList& lines, QString* error) {
  lines.clear();
  const auto refuse = [error](const QString& reason) {
    if (error) *error = reason;
    return false;
  };
  // A file that only bears the extension may be anything: a FIFO opened for reading
  // would wait for a writer for ever, so it is opened without waiting and refused.
  const int fd = ::open(QFile::encodeName(nativePath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return refuse(QString::fromLocal8Bit(strerror(errno)));
  struct stat status;
  QFile file;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return refuse(QStringLiteral("Not a regular file"));
  }
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return refuse(file.errorString());
  }
  // Line by line, each line bounded: a huge file without line ends (a disk image, a
  // sparse file) is refused after its first kMaxPlaylistLineBytes, not read whole.
  QList<QByteArray> raw;
  bool utf8 = true;
  while (!file.atEnd()) {
    QByteArray line = file.readLine(kMaxPlaylistLineBytes + 3);
    if (file.error() != QFileDevice::NoError) return refuse(file.errorString());
    if (line.endsWith('\n'))
      line.chop(1);
    else if (!file.atEnd())
      return refuse(QStringLiteral("line %1 is longer than %2 bytes: not a playlist")
                        .arg(raw.size() + 1)
                        .arg(kMaxPlaylistLineBytes));
    if (line.endsWith('\r')) line.chop(1);
    if (line.size() > kMaxPlaylistLineBytes)
      return refuse(QStringLiteral("line %1 is longer than %2 bytes: not a playlist")
                        .arg(raw.size() + 1)
                        .arg(kMaxPlaylistLineBytes));
    if (utf8 && !line.isValidUtf8()) utf8 = false;
    raw << std::move(line);
  }
  // An .m3u8 file is UTF-8 by its name; others are UTF-8 when every line is, else
  // Windows-1250.
  const bool asUtf8 = utf8 || nativePath.endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive);
  lines.reserve(raw.size());
  for (const QByteArray& line : raw) lines << (asUtf8 ? QString::fromUtf8(line) : decodeWindows1250(line));
  if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF))) lines.first().remove(0, 1);
  return true;
}
