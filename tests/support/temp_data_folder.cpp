/*
 * Lays out a program folder inside a temporary directory, with the data folder made at
 * construction, and writes test files below it.
 */
#include "support/temp_data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempDataFolder::TempDataFolder() { QDir().mkpath(dataFolder()); }

QString TempDataFolder::writeFile(const QString& relative, const QByteArray& contents) const {
  const QString full = path(relative);
  // QFile creates no folders, so the parents must exist before the open.
  QDir().mkpath(QFileInfo(full).absolutePath());
  QFile file(full);
  if (file.open(QIODevice::WriteOnly)) file.write(contents);
  return full;
}

ProgramPaths TempDataFolder::programPaths() const {
  ProgramPaths paths = ProgramPaths::forProgramFolder(root());
  paths.machineRoot = root();
  return paths;
}
