#include "core/program_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace {

bool isWritableFolder(const QString& folder) {
  return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

}  // namespace

ProgramPaths ProgramPaths::forProgramFolder(const QString& programFolder) {
  ProgramPaths paths;
  paths.programFolder = QDir::cleanPath(programFolder);
  paths.langFolder = paths.programFolder + QStringLiteral("/lang");
  if (isWritableFolder(paths.programFolder)) {
    paths.dataFolder = paths.programFolder + QStringLiteral("/data");
    paths.settingsFile = paths.programFolder + QStringLiteral("/sonarch.ini");
  } else {
    const QString home = QDir::homePath();
    QString share = qEnvironmentVariable("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    paths.dataFolder = share + QStringLiteral("/Sonarch/data");
    paths.settingsFile = config + QStringLiteral("/Sonarch/sonarch.ini");
    QDir().mkpath(config + QStringLiteral("/Sonarch"));
  }
  return paths;
}
