/*
 * Creates and opens a chain of folders one name at a time, starting from the descriptor that the
 * constructor holds. openBelow() carries one open descriptor from step to step and closes the
 * previous one, on failures too. It prefers openat2 and, once that proves unavailable, uses openat
 * for the rest of the process.
 */
#include "copy/target_folder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// -1 with errno ENOSYS when the kernel has no openat2.
int openBeneath(int root, const QByteArray& relative) {
  struct open_how how {};
  how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  for (;;) {
    const long fd = ::syscall(SYS_openat2, root, relative.constData(), &how, sizeof how);
    // The kernel answers EAGAIN when a rename or mount change raced with the lookup, so the call
    // is simply repeated.
    if (fd >= 0 || errno != EAGAIN) return int(fd);
  }
}

}  // namespace

TargetFolder::TargetFolder(const QString& path) : m_path(path) {
  m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (m_fd < 0)
    m_error = QStringLiteral("cannot open the target folder %1: %2").arg(path, systemReason(errno));
}

TargetFolder::~TargetFolder() {
  if (m_fd >= 0) ::close(m_fd);
}

int TargetFolder::openBelow(const QStringList& parts, QString* error) const {
  const auto failed = [&](const QString& folder, int code) {
    if (error) {
      *error = code == EXDEV || code == ELOOP || code == ENOTDIR
                   ? QStringLiteral("the folder %1 leads out of the target").arg(folder)
                   : QStringLiteral("cannot make the folder %1: %2").arg(folder, systemReason(code));
    }
    return -1;
  };
  if (m_fd < 0) return failed(m_path, EBADF);
  static bool kernelHasOpenat2 = true;
  // A duplicate, so the loop may close `current` without touching m_fd; with empty `parts` the
  // caller gets this one to close.
  int current = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
  if (current < 0) return failed(m_path, errno);
  QByteArray relative;
  QString shown = m_path;
  for (const QString& part : parts) {
    const QByteArray name = QFile::encodeName(part);
    relative += (relative.isEmpty() ? QByteArray() : QByteArrayLiteral("/")) + name;
    shown += QLatin1Char('/') + part;
    // Made inside the folder already opened: a link standing there is not followed.
    if (::mkdirat(current, name.constData(), 0777) != 0 && errno != EEXIST) {
      const int code = errno;
      ::close(current);
      return failed(shown, code);
    }
    int next = -1;
    if (kernelHasOpenat2) {
      // Resolved from the target, not from `current`: for A and B the second round opens "A/B", so
      // a link that stays inside the target is still usable.
      next = openBeneath(m_fd, relative);
      // Without openat2 (an old kernel, or a sandbox that forbids it) every step goes alone.
      if (next < 0 && (errno == ENOSYS || errno == EPERM)) kernelHasOpenat2 = false;
    }
    if (!kernelHasOpenat2)
      next = ::openat(current, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Saved first, because close() may overwrite errno.
    const int code = errno;
    ::close(current);
    if (next < 0) return failed(shown, code);
    current = next;
  }
  return current;
}
