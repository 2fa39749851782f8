#include "import/playlist_paths.h"

QString CollapseParentRefs(const QString& path) {
  static const QString parent = QStringLiteral("\\..\\");
  QString result = path;
  for (int p = result.indexOf(parent); p >= 0; p = result.indexOf(parent)) {
    result.remove(p, parent.size());
    // The folder name before the reference: after the last backslash before it, or
    // from the start when there is none. The reference's own leading backslash is gone,
    // so that backslash is searched before p.
    const int slash = p > 0 ? result.lastIndexOf(QLatin1Char('\\'), p - 1) : -1;
    result.remove(slash + 1, p - (slash + 1));
  }
  return result;
}

QString ResolvePlaylistEntry(const QString& folder, const QString& entry) {
  if (entry.contains(QLatin1Char(':'))) return entry;
  if (!entry.contains(QLatin1Char('\\'))) return folder + entry;
  if (entry.startsWith(QLatin1Char('\\'))) return folder.left(2) + entry;
  return folder + entry;
}

QString MakePlaylistEntry(const QString& folder, const QString& path) {
  if (path.startsWith(folder, Qt::CaseSensitive)) return path.mid(folder.size());
  if (!path.isEmpty() && !folder.isEmpty() && path.at(0) == folder.at(0)) return path.mid(2);
  return path;
}
