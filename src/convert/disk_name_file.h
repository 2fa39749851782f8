#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class IniFile;

// The disk names of a first-version catalogue: the file beside its table, named like the
// table with ".dat", in the settings file's layout. Its section "MP3 Disky" has a key per
// disk, the disk's serial as hexadecimal digits, whose value is the disk's name. The file
// is only read.
class DiskNameFile {
 public:
  // Reads the file that belongs to the table at `tablePath`; no file gives no names.
  explicit DiskNameFile(const QString& tablePath);
  // A file's contents given in memory; `name` stands for its path.
  DiskNameFile(const QString& name, const QByteArray& bytes);

  // The file read; empty when there is none.
  const QString& path() const { return m_path; }
  int size() const { return int(m_names.size()); }
  // The name of the disk written as `disk` (letter case ignored), at most 15
  // characters; empty when the file names none.
  QString nameOf(const QString& disk) const;

 private:
  void take(const IniFile& file);

  QString m_path;
  QHash<QString, QString> m_names;  // upper-case key -> name
};
