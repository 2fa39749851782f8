#include "copy/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "copy/copy_log.h"
#include "settings/atomic_file.h"

namespace {

// Blocks between two looks at the stop request.
constexpr size_t kBlockSize = size_t(8) << 20;
constexpr size_t kBufferSize = size_t(1) << 20;

// Closes a descriptor when it goes.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int descriptor) : fd(descriptor) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  // Closes now; 0 or the errno of the failure.
  int close() {
    const int closed = ::close(fd);
    fd = -1;
    return closed == 0 ? 0 : errno;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
};

// A temporary file beside the target, removed when it goes unless kept.
struct TemporaryFile {
  int folder = -1;
  QByteArray name;
  bool keep = false;
  ~TemporaryFile() {
    if (!keep && !name.isEmpty()) ::unlinkat(folder, name.constData(), 0);
  }
};

// Makes a new file of a name no one uses in `folder`; -1 with errno on failure.
int makeTemporary(int folder, QByteArray& name) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = QByteArrayLiteral(".sonarch-copy-");
    for (int i = 0; i < 8; ++i)
      name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    const int fd =
        ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Copies all of `in` to `out`: copy_file_range where the file systems allow it, else
// through a large buffer. 0 or the errno of the failure; ECANCELED when stopped.
int copyContents(int in, int out, const std::function<bool()>& stopRequested) {
  bool ranged = true;
  std::vector<char> buffer;
  for (;;) {
    if (stopRequested && stopRequested()) return ECANCELED;
    if (ranged) {
      const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, kBlockSize, 0);
      if (copied > 0) continue;
      if (copied == 0) return 0;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EPERM)
        return errno;
      ranged = false;  // nothing was copied by it: the plain reads start where it stood
    }
    if (buffer.empty()) buffer.resize(kBufferSize);
    for (size_t block = 0; block < kBlockSize; block += kBufferSize) {
      const ssize_t got = ::read(in, buffer.data(), buffer.size());
      if (got == 0) return 0;
      if (got < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      for (ssize_t done = 0; done < got;) {
        const ssize_t written = ::write(out, buffer.data() + done, size_t(got - done));
        if (written < 0) {
          if (errno == EINTR) continue;
          return errno;
        }
        done += written;
      }
    }
  }
}

// Gives the temporary file the target's name unless something bears it: 0, EEXIST or
// the errno of the failure.
int placeExclusively(int folder, const QByteArray& temporary, const QByteArray& target) {
  if (::renameat2(folder, temporary.constData(), folder, target.constData(), RENAME_NOREPLACE) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  // File systems without an exclusive rename: a hard link is just as exclusive.
  if (::linkat(folder, temporary.constData(), folder, target.constData(), 0) == 0) {
    ::unlinkat(folder, temporary.constData(), 0);
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  if (errno != EPERM && errno != EOPNOTSUPP) return errno;
  // Neither (FAT): only a look just before the rename guards the existing file.
  struct stat existing {};
  if (::fstatat(folder, target.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return ::renameat(folder, temporary.constData(), folder, target.constData()) == 0 ? 0 : errno;
}

}  // namespace

FileCopyOutcome copyFileInto(const QString& source, int folder, const QString& name,
                             const std::function<bool()>& stopRequested) {
  const auto failed = [](int error) {
    return FileCopyOutcome{FileCopyOutcome::Kind::Failed, systemReason(error)};
  };
  const QByteArray target = QFile::encodeName(name);
  if (target.isEmpty() || target.contains('/')) return failed(EINVAL);
  struct stat existing {};
  if (::fstatat(folder, target.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
    return {FileCopyOutcome::Kind::Existing, {}};

  const Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
  if (in.fd < 0) return failed(errno);
  struct stat sourceStat {};
  if (::fstat(in.fd, &sourceStat) != 0) return failed(errno);
  if (!S_ISREG(sourceStat.st_mode))
    return {FileCopyOutcome::Kind::Failed, QStringLiteral("not a regular file")};

  TemporaryFile temporary;
  temporary.folder = folder;
  Descriptor out(makeTemporary(folder, temporary.name));
  if (out.fd < 0) {
    const int error = errno;
    temporary.name.clear();
    return failed(error);
  }
  if (const int error = copyContents(in.fd, out.fd, stopRequested); error != 0) {
    if (error == ECANCELED) return {FileCopyOutcome::Kind::Stopped, {}};
    return failed(error);
  }
  const struct timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
  if (::futimens(out.fd, times) != 0) return failed(errno);
  if (::fchmod(out.fd, sourceStat.st_mode & 0666 & ~processUmask()) != 0)
    qCWarning(lcCopy) << "cannot set the permissions of" << name << ":" << systemReason(errno);
  if (::fsync(out.fd) != 0) return failed(errno);
  if (const int error = out.close(); error != 0) return failed(error);
  const int placed = placeExclusively(folder, temporary.name, target);
  if (placed == EEXIST) return {FileCopyOutcome::Kind::Existing, {}};
  if (placed != 0) return failed(placed);
  temporary.keep = true;
  return {FileCopyOutcome::Kind::Copied, {}};
}

FileCopyOutcome copyFileInto(const QString& source, const QString& folder, const QString& name,
                             const std::function<bool()>& stopRequested) {
  const Descriptor opened(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (opened.fd < 0) return {FileCopyOutcome::Kind::Failed, systemReason(errno)};
  return copyFileInto(source, opened.fd, name, stopRequested);
}
