#include "core/program_paths.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// An XDG variable that is unset or empty means its default.
QString xdgFolder(const char* variable, const QString& fallback) {
  const QString value = qEnvironmentVariable(variable);
  return value.isEmpty() ? fallback : value;
}

bool isWritableFolder(const QString& folder) {
  return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

// The share folder of a system-wide install, or empty when the program's files are beside
// it. Language files beside the program win, so a dist/ or build tree that happens to lie
// in a "bin" folder next to an installed copy keeps its own.
QString installedShareFolder(const QString& programFolder) {
  if (QFileInfo(programFolder + QStringLiteral("/lang")).isDir()) return {};
  const QString share = QDir::cleanPath(programFolder + QStringLiteral("/../share/sonarch"));
  return QFileInfo(share + QStringLiteral("/lang")).isDir() ? share : QString();
}

}  // namespace

ProgramPaths ProgramPaths::forProgramFolder(const QString& programFolder) {
  ProgramPaths paths;
  paths.programFolder = QDir::cleanPath(programFolder);
  const QString installedShare = installedShareFolder(paths.programFolder);
  paths.shareFolder = installedShare.isEmpty() ? paths.programFolder : installedShare;
  paths.langFolder = paths.shareFolder + QStringLiteral("/lang");
  if (installedShare.isEmpty() && isWritableFolder(paths.programFolder)) {
    paths.dataFolder = paths.programFolder + QStringLiteral("/data");
    paths.settingsFile = paths.programFolder + QStringLiteral("/sonarch.ini");
  } else {
    const QString home = QDir::homePath();
    const QString share = xdgFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    const QString config = xdgFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    paths.dataFolder = share + QStringLiteral("/Sonarch/data");
    paths.settingsFile = config + QStringLiteral("/Sonarch/sonarch.ini");
    QDir().mkpath(config + QStringLiteral("/Sonarch"));
  }
  return paths;
}
