#pragma once

#include <QString>
#include <QTemporaryDir>

// A small file system of its own (a tmpfs of `bytes`) mounted on a temporary folder, for
// tests of a full disk or a read-only one. Mounting needs root: a test checks mounted()
// and skips itself when the disk could not be made. Unmounted when it goes.
class SmallDisk {
 public:
  explicit SmallDisk(qint64 bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return m_mounted; }
  QString path() const { return m_dir.path(); }
  // Makes the whole file system read-only (even for root); false when it cannot.
  bool makeReadOnly();
  // Gives the file system another size; false when it cannot.
  bool resize(qint64 bytes);
  // Fills the free space with one file, so that the next write finds the disk full.
  bool fill();

 private:
  QTemporaryDir m_dir;
  bool m_mounted = false;
};
