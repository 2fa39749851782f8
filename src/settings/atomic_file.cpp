/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target. The
 * order is open(), writes through device(), then commit(); a failing step ends in cancel(), which
 * closes and deletes the temporary file but leaves the error text for the caller. m_fd and
 * m_temporary record what still has to be cleaned up, so each is reset as soon as it no longer
 * applies.
 */
#include "settings/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "settings/settings_log.h"

mode_t processUmask() {
  // Reading the mask sets it to 022 for a moment, which affects the whole process; the static
  // limits that to the first call.
  static const mode_t mask = [] {
    const mode_t old = ::umask(022);
    ::umask(old);
    return old;
  }();
  return mask;
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

AtomicFile::AtomicFile(const QString& path) : m_path(path) {
  // A link to the file (a settings file kept elsewhere) stays a link: its target is replaced.
  const QFileInfo info(path);
  // exists() follows the link, so a link whose target is missing is not resolved and is itself
  // replaced.
  if (info.isSymLink() && info.exists()) m_path = info.canonicalFilePath();
}

AtomicFile::~AtomicFile() { cancel(); }

bool AtomicFile::fail(const QString& step, int error) {
  m_error = systemReason(error);
  qCWarning(lcSettings) << "cannot" << step << m_path << ":" << m_error;
  cancel();
  return false;
}

bool AtomicFile::open() {
  cancel();
  m_error.clear();
  const QFileInfo target(m_path);
  // The same folder means the same file system, which rename() needs. mkostemp() overwrites the
  // six X characters in this buffer with the name it really made.
  m_temporary = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                  QStringLiteral(".XXXXXX"));
  m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
  if (m_fd < 0) {
    const int error = errno;
    // No file was made under this name, so cancel() must not try to delete it.
    m_temporary.clear();
    return fail(QStringLiteral("write"), error);
  }
  // The new file gets the old one's permissions, else the usual ones for a new file.
  struct stat old {};
  const mode_t mode = ::stat(QFile::encodeName(m_path).constData(), &old) == 0
                          ? old.st_mode & 07777
                          : mode_t(0666) & ~processUmask();
  // mkostemp() gives access to the owner only. With no old file and a mask of 022 the mode becomes
  // 0644. A failure is only logged, and the write goes on.
  if (::fchmod(m_fd, mode) != 0) qCWarning(lcSettings) << "cannot set the permissions of" << m_path;
  // The descriptor stays open when m_file closes, because commit() still has to call fsync() on
  // it.
  if (!m_file.open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
    return fail(QStringLiteral("write"), EIO);
  return true;
}

bool AtomicFile::commit() {
  if (m_fd < 0) {
    if (m_error.isEmpty()) m_error = QStringLiteral("the file was not opened for writing");
    return false;
  }
  // A short file waits whole in the device's buffer: its write fails only here.
  const bool written = m_file.error() == QFileDevice::NoError && m_file.flush();
  // Taken before close(), which resets the error.
  const QString reason = m_file.errorString();
  m_file.close();
  if (!written) {
    m_error = reason;
    qCWarning(lcSettings) << "cannot write" << m_path << ":" << m_error;
    cancel();
    return false;
  }
  // The contents must be on the disk before the rename, or a crash could leave the target's name
  // on an incomplete file.
  if (::fsync(m_fd) != 0) return fail(QStringLiteral("write"), errno);
  const int fd = m_fd;
  // Cleared before close() so that cancel() cannot close the same number a second time.
  m_fd = -1;
  if (::close(fd) != 0) {
    m_fd = -1;
    return fail(QStringLiteral("write"), errno);
  }
  if (::rename(m_temporary.constData(), QFile::encodeName(m_path).constData()) != 0)
    return fail(QStringLiteral("replace"), errno);
  // The temporary name no longer exists; cancel(), run by the destructor, has nothing left to
  // delete.
  m_temporary.clear();
  // The new name itself reaches the disk with its folder; a failure here loses no data.
  const int folder = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

void AtomicFile::cancel() {
  if (m_file.isOpen()) m_file.close();
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (!m_temporary.isEmpty()) {
    ::unlink(m_temporary.constData());
    m_temporary.clear();
  }
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  AtomicFile file(path);
  const bool ok = file.open() && file.device().write(bytes) == bytes.size() && file.commit();
  if (!ok && error) *error = file.errorString();
  return ok;
}
