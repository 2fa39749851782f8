/*
 * Mounts a size-limited tmpfs over a temporary folder and changes it later by remounting the same
 * path. Each later operation first checks m_mounted, so after a failed mount they only answer
 * false.
 */
#include "support/small_disk.h"

#include <sys/mount.h>

#include <QFile>

SmallDisk::SmallDisk(qint64 bytes) {
  if (!m_dir.isValid()) return;
  const QByteArray options = "size=" + QByteArray::number(bytes);
  m_mounted = ::mount("sonarch-test", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                      MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallDisk::~SmallDisk() {
  // Runs before m_dir removes its folder; MNT_DETACH lets the unmount succeed even while a file
  // there is still open.
  if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool SmallDisk::makeReadOnly() {
  return m_mounted && ::mount(nullptr, QFile::encodeName(m_dir.path()).constData(), nullptr,
                              MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

bool SmallDisk::resize(qint64 bytes) {
  const QByteArray options = "size=" + QByteArray::number(bytes);
  return m_mounted && ::mount(nullptr, QFile::encodeName(m_dir.path()).constData(), nullptr,
                              MS_REMOUNT | MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

bool SmallDisk::fill() {
  if (!m_mounted) return false;
  QFile filler(m_dir.path() + QStringLiteral("/filler"));
  if (!filler.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  const QByteArray block(4096, 'f');
  // The flush pushes each block out of QFile's buffer, so a full disk ends the loop here.
  while (filler.write(block) == block.size() && filler.flush()) {
  }
  return true;
}
