#pragma once

#include <QString>
#include <QTemporaryDir>

#include "core/program_paths.h"

// A temporary program folder with its data folder, removed at the end of the test.
class TempDataFolder {
 public:
  TempDataFolder();
  QString root() const { return m_dir.path(); }
  // The paths of a program in this folder, whose drives are only C: (this folder
  // standing for a machine's root) and the [Drives] mappings, never this machine's.
  ProgramPaths programPaths() const;
  QString dataFolder() const { return m_dir.path() + QStringLiteral("/data"); }
  QString path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
  // Writes a file (creating its folders) and answers its full path.
  QString writeFile(const QString& relative, const QByteArray& contents) const;

 private:
  QTemporaryDir m_dir;
};
