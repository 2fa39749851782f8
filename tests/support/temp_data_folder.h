#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary program folder with its data folder, removed at the end of the test.
class TempDataFolder {
 public:
  TempDataFolder();
  QString root() const { return m_dir.path(); }
  QString dataFolder() const { return m_dir.path() + QStringLiteral("/data"); }
  QString path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
  // Writes a file (creating its folders) and answers its full path.
  QString writeFile(const QString& relative, const QByteArray& contents) const;

 private:
  QTemporaryDir m_dir;
};
