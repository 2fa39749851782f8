/*
 * Writes playlists as extended M3U and reads them back, changing between the catalogue's paths
 * with backslashes and the native paths of the drives present. Saving makes the whole file in
 * memory and puts it in place in one step. Loading takes the lines one by one, holds an "#EXTINF:"
 * line until the path it describes comes, and looks up the missing lengths together at the end.
 * Lines that give no path are handed back beside the entries.
 */
#include "playback/m3u_file.h"

#include <QDir>
#include <QFileInfo>

#include "import/playlist_entry.h"
#include "import/playlist_paths.h"
#include "import/volumes.h"
#include "playback/playback_log.h"
#include "settings/atomic_file.h"

const char* const kPlaylistLineEnd = "\r\n";

namespace {

const QString kHeader = QStringLiteral("#EXTM3U");
const QString kInfo = QStringLiteral("#EXTINF:");

// The path line of a song: relative to the playlist's folder with "/" when below it,
// else the absolute native path; the catalogue path when no drive holds it now.
QString pathLine(const QString& cataloguePath, const QString& nativeFolder, const Volumes& volumes) {
  const QString native = volumes.toNativePath(cataloguePath);
  if (native.isEmpty()) return cataloguePath;
  // The closing "/" keeps a neighbour folder out: without it "/music2/a.mp3" would pass as lying
  // below "/music". With the folder "/music", "/music/rock/a.mp3" becomes "rock/a.mp3".
  const QString below =
      nativeFolder.endsWith(QLatin1Char('/')) ? nativeFolder : nativeFolder + QLatin1Char('/');
  if (native.startsWith(below)) {
    const QString relative = native.mid(below.size());
    // A relative name with ":" or "\" would read back as the catalogue's notation, and
    // one starting with "#" as a comment; those go absolute or behind "./".
    if (!relative.contains(QLatin1Char(':')) && !relative.contains(QLatin1Char('\\'))) {
      if (relative.startsWith(QLatin1Char('#')) || relative.startsWith(QLatin1Char(' ')))
        return QStringLiteral("./") + relative;
      return relative;
    }
  }
  return native;
}

// The whole seconds of an "#EXTINF:" length ("215", "215.4"); empty when it is none.
QString lengthText(const QString& text) {
  const QString trimmed = text.trimmed();
  // Some players put attributes after the length ("215 tvg-id=\"x\"").
  const QString number = trimmed.section(QLatin1Char(' '), 0, 0);
  bool whole = false;
  const qint64 seconds = number.toLongLong(&whole);
  // A negative length such as "-1" is the usual mark for an unknown one and gives an empty text,
  // so the length is looked up later.
  if (whole) return seconds >= 0 ? number : QString();
  bool real = false;
  const double value = number.toDouble(&real);
  // The upper limit keeps huge values and infinity out of the conversion to qint64, which is
  // undefined for numbers that do not fit. "215.4" passes and is cut to "215".
  if (!real || value < 0 || value > 1e12) return {};
  return QString::number(qint64(value));
}

// The name after the last backslash without its extension: "C:\Rock\a.b.mp3" gives "a.b". A dot in
// first place starts no extension, so ".mp3" stays whole; a path without a backslash is taken as
// the name, as -1 + 1 is 0.
QString titleFromFileName(const QString& cataloguePath) {
  const QString name = cataloguePath.mid(cataloguePath.lastIndexOf(QLatin1Char('\\')) + 1);
  const int dot = int(name.lastIndexOf(QLatin1Char('.')));
  return dot > 0 ? name.left(dot) : name;
}

// True for entries that can only be native: "file:" addresses, absolute paths, and "rock/a.mp3".
// "D:/a.mp3" and "rock\a.mp3" may be the catalogue's notation, and a bare "a.mp3" may be either,
// so these give false.
bool isNativeEntry(const QString& entry) {
  if (entry.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) || entry.startsWith(QLatin1Char('/')))
    return true;
  return entry.contains(QLatin1Char('/')) && !entry.contains(QLatin1Char('\\')) &&
         !entry.contains(QLatin1Char(':'));
}

// The catalogue path of a path line; empty when it names nothing in the notation.
QString entryPath(const QString& line, const PlaylistPlace& place, const Volumes& volumes) {
  // The drives present are asked first; only an entry not found there is worked out from its text
  // alone, and not when it is native or the playlist's folder has no catalogue path to start from.
  const PlaylistEntryPath resolved = ResolveEntryPaths(volumes, place, line);
  if (resolved.kind == PlaylistEntryPath::Kind::Found) return resolved.cataloguePath;
  if (isNativeEntry(line) || place.catalogueFolder.isEmpty()) return {};
  // A path of a drive that is not here now (the old program's playlists name CD drives)
  // stays as written, as that program kept it.
  QString written = line;
  written.replace(QLatin1Char('/'), QLatin1Char('\\'));
  const QString path = CollapseParentRefs(ResolvePlaylistEntry(place.catalogueFolder, written));
  // Only a path with a drive, such as "D:\a.mp3", counts as resolved; the size check comes first
  // and guards at(1).
  return path.size() > 2 && path.at(1) == QLatin1Char(':') ? path : QString();
}

}  // namespace

// A path with a line break would read back as two entries, since a line of the file is a whole
// path.
bool LineCanHold(const QString& path) {
  return !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

QStringList PathsPlaylistCannotHold(const QList<TPlaylistEntry>& entries, const Volumes& volumes) {
  QStringList left;
  for (const TPlaylistEntry& entry : entries) {
    const QString native = volumes.toNativePath(entry.Path);
    // The native path is empty when no drive holds the song, and passes the check then; the
    // catalogue path is named in its place.
    if (!LineCanHold(entry.Path) || !LineCanHold(native)) left << (native.isEmpty() ? entry.Path : native);
  }
  return left;
}

QByteArray PlaylistFileBytes(const QList<TPlaylistEntry>& entries, const QString& nativeFolder,
                             const Volumes& volumes) {
  // An empty list gives an empty file, without even the header.
  if (entries.isEmpty()) return {};
  QString text;
  text.reserve(int(entries.size()) * 96);
  const QLatin1String end(kPlaylistLineEnd);
  const QString below =
      nativeFolder.endsWith(QLatin1Char('/')) ? nativeFolder : nativeFolder + QLatin1Char('/');
  text += kHeader + end;
  for (const TPlaylistEntry& entry : entries) {
    const QString path = pathLine(entry.Path, below, volumes);
    if (!LineCanHold(path)) continue;  // PathsPlaylistCannotHold names them
    text += kInfo;
    text += TitleOnOneLine(entry.Seconds);
    // The reader splits at the first comma, so a title may hold commas: "215,One, Two" comes back
    // as 215 and "One, Two".
    text += QLatin1Char(',');
    text += TitleOnOneLine(entry.Title);
    text += end;
    text += path;
    text += end;
  }
  return text.toUtf8();
}

bool SavePlaylist(const QList<TPlaylistEntry>& entries, const QString& nativeFile, const Volumes& volumes,
                  QString* error) {
  const QFileInfo info(nativeFile);
  // Paths are made relative to the folder of the file being written, so the playlist and the songs
  // below that folder can move together.
  const QByteArray bytes = PlaylistFileBytes(entries, info.absolutePath(), volumes);
  QString reason;
  if (!writeFileAtomically(nativeFile, bytes, &reason)) {
    // The caller may pass null when the reason does not matter; on success the text is left as it
    // was.
    if (error) *error = reason;
    qCWarning(lcPlayback) << "playlist" << nativeFile << "not written:" << reason;
    return false;
  }
  return true;
}

PlaylistFileRead LoadPlaylist(const QString& nativeFile, const Volumes& volumes,
                              const SongLengthLookup& lengths) {
  QStringList lines;
  QString error;
  if (!ReadPlaylistLines(nativeFile, lines, &error)) {
    PlaylistFileRead result;
    result.outcome = PlaylistFileRead::Outcome::Unreadable;
    result.error = error;
    qCWarning(lcPlayback) << "playlist" << nativeFile << "not read:" << result.error;
    return result;
  }
  return ParsePlaylistLines(lines, QFileInfo(nativeFile).absolutePath(), volumes, lengths);
}

PlaylistFileRead ParsePlaylistLines(const QStringList& lines, const QString& nativeFolder,
                                    const Volumes& volumes, const SongLengthLookup& lengths) {
  PlaylistFileRead result;
  PlaylistPlace place;
  place.nativeFolder = QDir::cleanPath(nativeFolder);
  place.catalogueFolder = volumes.toCataloguePath(place.nativeFolder);
  // The folder must end with a backslash before entries are resolved against it; an empty one
  // stays empty, as entryPath takes that for "no catalogue folder".
  if (!place.catalogueFolder.isEmpty() && !place.catalogueFolder.endsWith(QLatin1Char('\\')))
    place.catalogueFolder += QLatin1Char('\\');

  QList<int> withoutLength;
  bool haveInfo = false;
  QString seconds;
  QString title;
  // The header is optional: mpd, beets and cmus write bare lists of paths.
  for (qsizetype at = 0; at < lines.size(); ++at) {
    const QString& line = lines.at(at);
    if (line.startsWith(kInfo)) {
      const QString info = line.mid(kInfo.size());
      const int comma = int(info.indexOf(QLatin1Char(',')));
      seconds = lengthText(comma < 0 ? info : info.left(comma));
      title = comma < 0 ? QString() : info.mid(comma + 1);
      // The information waits for the next path line; blank lines and other comments in between do
      // not clear it.
      haveInfo = true;
      continue;
    }
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;

    const QString path = entryPath(line, place, volumes);
    if (path.isEmpty()) {
      result.unresolved << line;
    } else {
      TPlaylistEntry entry;
      entry.Path = path;
      entry.Title = haveInfo && !title.isEmpty() ? title : titleFromFileName(path);
      entry.Seconds = haveInfo ? seconds : QString();
      // Positions are kept, not references, because the list still grows. One lookup at the end
      // then serves the songs together.
      if (entry.Seconds.isEmpty()) withoutLength << int(result.entries.size());
      result.entries << entry;
    }
    // Cleared after an unresolved line too, or its title and length would go to the next song.
    haveInfo = false;
  }

  if (!withoutLength.isEmpty()) {
    QStringList paths;
    for (const int index : withoutLength) paths << result.entries.at(index).Path;
    // The lookup may be an empty function; then, as for a path it does not know, the length
    // becomes "0".
    const QHash<QString, QString> known = lengths ? lengths(paths) : QHash<QString, QString>();
    for (const int index : withoutLength) {
      TPlaylistEntry& entry = result.entries[index];
      entry.Seconds = known.value(entry.Path, QStringLiteral("0"));
    }
  }
  return result;
}
