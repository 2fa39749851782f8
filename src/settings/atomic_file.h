#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sys/types.h>

// Writes a file whole or not at all. The bytes go to a temporary file beside the target;
// only when every write, the flush to the disk (fsync) and the close have succeeded does
// the temporary file take the target's name, replacing the old file in one step. On any
// failure (a full disk, a file size limit, a removed folder) the old file stays as it
// was, the temporary file goes, and errorString() says why (the system's words, without
// the path).
//
// It sits in the lowest logic folder so that every folder that writes files (settings,
// listings, playlists) uses the same one.
class AtomicFile {
 public:
  explicit AtomicFile(const QString& path);
  // Removes the temporary file unless commit() has put it in place.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Makes the temporary file; false (errorString() says why) when it cannot be made.
  bool open();
  // Where the contents go, between open() and commit().
  QIODevice& device() { return m_file; }
  // Puts the written file in the target's place; false when any step failed.
  bool commit();
  // Drops what was written; the old file stays.
  void cancel();

  const QString& errorString() const { return m_error; }

 private:
  bool fail(const QString& step, int error);

  QString m_path;  // the file replaced (a symbolic link's target)
  QByteArray m_temporary;
  int m_fd = -1;
  QFile m_file;
  QString m_error;
};

// Writes `bytes` as the whole of the file at `path` through an AtomicFile. False keeps
// the old file; `error` (when given) then says why.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The process's file creation mask, read once (reading it means setting it), for files
// made with explicit permissions.
mode_t processUmask();
// The system's text for an errno value.
QString systemReason(int error);
