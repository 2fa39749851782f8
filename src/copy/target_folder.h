#pragma once

#include <QString>
#include <QStringList>

// The folder that a copy writes into, held open for the whole copy. Every folder below
// it is made and opened relative to it, never by a path from the root, and a symbolic
// link that leads out of it is not followed: a copy writes nothing outside its target,
// whatever links stand below it (openat2 with RESOLVE_BENEATH where the kernel has it,
// else each step opened without following a link).
class TargetFolder {
 public:
  explicit TargetFolder(const QString& path);
  ~TargetFolder();
  TargetFolder(const TargetFolder&) = delete;
  TargetFolder& operator=(const TargetFolder&) = delete;

  // The target itself could be opened; error() says why not.
  bool isOpen() const { return m_fd >= 0; }
  const QString& error() const { return m_error; }
  const QString& path() const { return m_path; }

  // The folder `parts` below the target, each made when missing, opened for the copy's
  // files; -1 when it cannot be made or leads out of the target (`error` says why). The
  // caller closes what it gets.
  int openBelow(const QStringList& parts, QString* error) const;

 private:
  QString m_path;
  QString m_error;
  int m_fd = -1;
};
