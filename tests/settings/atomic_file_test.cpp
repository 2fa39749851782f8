/*
 * Checks that replacing a small file either succeeds whole or leaves the old file as it was. The
 * first test sends three writers, for raw bytes, settings and a playlist, through the same steps:
 * write an old file, fail under a file size limit, then succeed without it. The second test covers
 * what a replacement must carry over, the permissions and a symbolic link.
 */
#include "settings/atomic_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "import/volumes.h"
#include "playback/m3u_file.h"
#include "playback/playlist.h"
#include "settings/ini_file.h"
#include "support/file_size_limit.h"

namespace {

QByteArray readAll(const QString& path) {
  QFile file(path);
  // A file that cannot be opened gives a text of its own, so a lost file is not mistaken for an
  // empty one.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every writer of small files, each replacing an older file while no write can reach the
// disk: the older file stays whole, no temporary file is left, and the failure is told.
TEST(AtomicFile, AWriteThatCannotReachTheDiskKeepsTheOldFileAndSaysSo) {
  const QByteArray old = "[Settings]\nUseWinamp=1\nCDDrive=E\n#EXTM3U\nold file of 54 bytes....\n";
  struct Case {
    const char* name;
    // One signature for all the writers lets the loop run the same checks on each of them.
    std::function<bool(const QString& path, QString* error)> write;
  };
  const Case cases[] = {
      {"whole bytes", [](const QString& path,
                         QString* error) { return writeFileAtomically(path, QByteArray(300, 'x'), error); }},
      {"settings",
       [](const QString& path, QString* error) {
         // The settings object keeps the reason for a failed save itself, so it is fetched after
         // the write to fit the common signature.
         IniFile settings(path);
         const bool written = settings.writeString(QStringLiteral("Settings"), QStringLiteral("WinampPath"),
                                                   QString(300, QLatin1Char('w')));
         *error = settings.saveError();
         return written;
       }},
      {"playlist",
       [](const QString& path, QString* error) {
         const QList<TPlaylistEntry> entries{
             {QStringLiteral("Queen - One"), QStringLiteral("E:\\a.mp3"), "60"},
             {QString(200, QLatin1Char('t')), QStringLiteral("E:\\b.mp3"), "61"}};
         return SavePlaylist(entries, path, Volumes(), error);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("file.txt"));
    {
      // The inner block closes the file, which brings the old bytes to disk before the write under
      // test starts.
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(old);
    }
    QString error;
    bool written = true;
    {
      // The limit leaves room for ten bytes more than the old file, while each writer puts out at
      // least 200 characters. It is lifted at the end of the block, before the second write.
      const FileSizeLimit limit(old.size() + 10);
      written = c.write(path, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), old);
    // Hidden files are listed too, so a temporary file whose name starts with a dot would also be
    // found.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"file.txt"}));

    // Once the disk takes it, the same write replaces the file.
    EXPECT_TRUE(c.write(path, &error)) << error.toStdString();
    EXPECT_NE(readAll(path), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"file.txt"}));
  }
}

TEST(AtomicFile, KeepsTheOldFilesPermissionsAndWritesThroughALink) {
  QTemporaryDir folder;
  const QString real = folder.filePath(QStringLiteral("real.ini"));
  ASSERT_TRUE(writeFileAtomically(real, "one"));
  ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
  const QString link = folder.filePath(QStringLiteral("link.ini"));
  ASSERT_TRUE(QFile::link(real, link));
  // Renaming a new file over the link's own name would replace the link and leave real.ini with
  // "one", so the writer has to follow the link first.
  ASSERT_TRUE(writeFileAtomically(link, "two"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(readAll(real), "two");
  // The replacement is a new file, and with default permissions it could become readable by
  // others; the old file's owner-only mode has to be carried over to it.
  const QFile::Permissions permissions = QFile::permissions(real);
  EXPECT_TRUE(permissions & QFile::WriteOwner);
  EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::ReadOther)) << "a private file stays private";
}

}  // namespace
