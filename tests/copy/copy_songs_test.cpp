/*
 * Runs copySongs() against disks that are plain folders, then tests copyFileInto() and
 * readCopySongs() by themselves. The fixture makes the source files and hands out hooks that find
 * a song, rebuild the drives, answer the question for a disk and note the file shown. Tests set
 * present, inserted and answers before the copy, and afterwards compare the summary, the recorded
 * questions and progress, and the files really found in the target. Since a source file contains
 * its own stored path, a copy can be traced back to its song.
 */
#include "copy/copy_songs.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include "copy/file_copy.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "support/qstring_printer.h"

namespace {

// Makes the parent folders as needed and returns an empty string on failure, so callers that need
// the file assert that the result is not empty.
QString writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

// A file that cannot be opened reads as empty, so compare only with contents that are not empty.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below a folder, relative to it, sorted.
QStringList filesBelow(const QString& folder) {
  QStringList files;
  // Hidden and system entries are included so that leftovers of a copy show up too. Links to
  // folders are not entered, as the iterator is not told to follow them.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

// Disks as folders: a disk's files are below disks/<serial>, found only while the disk
// is "in a drive".
class CopySongs : public ::testing::Test {
 protected:
  // Builds a song and puts its file on the disk at once; a test that wants the file missing has to
  // remove it. Artist and album are the same for all songs, so a pattern of only %1 or %3 gives
  // them one name.
  CopySong song(qint32 serial, const QString& disk, const QString& stored, const QString& title, int track) {
    CopySong s;
    s.id = ++m_lastId;
    s.serial = serial;
    s.disklab = disk;
    s.subor = stored;
    s.fields = {QStringLiteral("Queen"), title, QStringLiteral("Jazz"), track};
    writeFile(sourceOf(s), stored.toUtf8());
    return s;
  }
  QString sourceOf(const CopySong& s) const {
    // QFileInfo does not split at backslashes on Unix, so they are turned first. The song's id is
    // a folder of its own, which keeps equal file names apart: id 1 on serial 7 with
    // D:\music\rock\a.mp3 lies at disks/7/1/a.mp3.
    const QString stored = QString(s.subor).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return m_dir.path() + QStringLiteral("/disks/%1/%2/").arg(s.serial).arg(s.id) +
           QFileInfo(stored).fileName();
  }

  // The hooks hold a pointer to the fixture and change its lists while the copy runs.
  CopyHooks hooks() {
    CopyHooks h;
    h.locate = [this](const CopySong& s) {
      SongLocation location;
      // Disk and file are reported separately: a disk that is present with an empty file means the
      // song is gone from it, which is not a reason to ask for the disk.
      location.diskPresent = present.contains(s.serial);
      if (location.diskPresent && QFileInfo::exists(sourceOf(s))) location.file = sourceOf(s);
      return location;
    };
    h.rebuildDrives = [this] {
      ++rebuilds;
      // A disk put into inserted is not seen until the drives are rebuilt, just as locate would
      // miss a disk that was changed in between.
      present += inserted;
    };
    h.askForDisk = [this](const CopySong& s, const SongLocation&) {
      asked << s.disklab;
      // With no answers left the copy is aborted, so an unexpected question ends the test with an
      // extra entry in asked instead of taking from an empty list.
      if (answers.isEmpty()) return DiskAnswer::Abort;
      return answers.takeFirst();
    };
    h.showFile = [this](const QString& name) { shown << name; };
    return h;
  }

  CopySummary copy(const QList<CopySong>& songs, const CopyOptions& options) {
    LongCommand command({[this](int done) { progress << done; }, {}});
    return copySongs(songs, options, hooks(), command);
  }

  QString target() const { return m_dir.path() + QStringLiteral("/target"); }
  CopyOptions options(bool keepFolders, bool keepNames) const {
    // The target folder must exist before the links and files that some tests place in it by hand.
    QDir().mkpath(target());
    CopyOptions o;
    o.target = target();
    o.keepFolders = keepFolders;
    o.keepNames = keepNames;
    return o;
  }

  QTemporaryDir m_dir;
  int m_lastId = 0;
  QSet<qint32> present;
  QSet<qint32> inserted;  // put in at the next rebuild of the drives
  QList<DiskAnswer> answers;
  QStringList asked;
  QStringList shown;
  QList<int> progress;
  int rebuilds = 0;
};

TEST_F(CopySongs, NamesByPatternAndRebuiltFoldersWithoutOverwriting) {
  const CopySong a =
      song(7, QStringLiteral("CD07"), QStringLiteral("D:\\music\\rock\\a.mp3"), QStringLiteral("A/B"), 7);
  const CopySong b =
      song(7, QStringLiteral("CD07"), QStringLiteral("D:\\music\\b.mp3"), QStringLiteral("Old"), 8);
  present << 7;
  ASSERT_FALSE(writeFile(target() + QStringLiteral("/music/8 - Old.mp3"), "mine").isEmpty());

  // The pattern is left at its default here, which turns track 8 and the title "Old" into "8 -
  // Old.mp3", the very name that is already taken.
  CopySummary summary = copy({a, b}, options(true, false));
  EXPECT_EQ(summary.copied, 1);
  EXPECT_EQ(summary.existing, 1);
  EXPECT_EQ(summary.failed + summary.missing, 0);
  EXPECT_EQ(filesBelow(target()), QStringList({"music/8 - Old.mp3", "music/rock/7 - A_B.mp3"}));
  EXPECT_EQ(readFile(target() + QStringLiteral("/music/8 - Old.mp3")), "mine");
  EXPECT_EQ(readFile(target() + QStringLiteral("/music/rock/7 - A_B.mp3")), "D:\\music\\rock\\a.mp3");
  EXPECT_TRUE(asked.isEmpty());
  // The names shown are those of the source files, and the song that was not copied is shown as
  // well.
  EXPECT_EQ(shown, QStringList({"a.mp3", "b.mp3"}));

  // Stored names into the target itself; the copy keeps the source's modification time.
  const QDateTime old = QDateTime::fromSecsSinceEpoch(1000000000);
  QFile source(sourceOf(a));
  // ReadWrite opens the file without emptying it; setFileTime() needs an open file. The date lies
  // far enough back that the time of a fresh copy cannot match it by chance.
  ASSERT_TRUE(source.open(QIODevice::ReadWrite));
  ASSERT_TRUE(source.setFileTime(old, QFileDevice::FileModificationTime));
  source.close();
  // Without folders and with stored names the targets are a.mp3 and b.mp3 in the target itself,
  // both still free, so nothing from the first copy is in the way.
  summary = copy({a, b}, options(false, true));
  EXPECT_EQ(summary.copied, 2);
  EXPECT_EQ(QFileInfo(target() + QStringLiteral("/a.mp3")).lastModified(), old);
  EXPECT_EQ(QFileInfo(target() + QStringLiteral("/a.mp3")).permissions() & QFile::ReadOwner,
            QFile::ReadOwner);
}

TEST_F(CopySongs, EachNewDiskAsksOnceRetryCopiesAndIgnoreSkipsExactlyThatDisk) {
  const QList<CopySong> songs{
      song(1, QStringLiteral("A"), QStringLiteral("E:\\1.mp3"), QStringLiteral("One"), 1),
      song(2, QStringLiteral("B"), QStringLiteral("E:\\2.mp3"), QStringLiteral("Two"), 1),
      song(2, QStringLiteral("B"), QStringLiteral("E:\\3.mp3"), QStringLiteral("Three"), 2),
      song(3, QStringLiteral("C"), QStringLiteral("E:\\4.mp3"), QStringLiteral("Four"), 1),
      song(4, QStringLiteral("D"), QStringLiteral("E:\\5.mp3"), QStringLiteral("Five"), 1),
  };
  // A and B are in, C is not and is ignored, D comes in when asked for (Retry twice: the
  // first Retry finds it still missing).
  present << 1 << 2;
  // The answers are used up in the order of the questions: Retry for B, Ignore for C, then Retry
  // twice for D. B is asked for although it is present, while A, the first disk, is not.
  answers = {DiskAnswer::Retry, DiskAnswer::Ignore, DiskAnswer::Retry, DiskAnswer::Retry};
  CopyHooks watched = hooks();
  int askedForD = 0;
  // The recording hook is saved before it is replaced, because the new one passes the question on
  // to it.
  const auto ask = watched.askForDisk;
  watched.askForDisk = [&](const CopySong& s, const SongLocation& at) {
    // The counter moves only for D. On the second question the disk is put in before Retry is
    // returned, so the rebuild that follows finds it.
    if (s.disklab == QLatin1String("D") && ++askedForD == 2) inserted << 4;
    return ask(s, at);
  };
  LongCommand command({[this](int done) { progress << done; }, {}});
  const CopySummary summary = copySongs(songs, options(false, true), watched, command);

  EXPECT_EQ(asked, QStringList({"B", "C", "D", "D"}));
  EXPECT_EQ(summary.copied, 4);
  EXPECT_EQ(summary.missing, 1);
  EXPECT_EQ(summary.failed, 0);
  EXPECT_FALSE(summary.stopped);
  EXPECT_EQ(filesBelow(target()), QStringList({"1.mp3", "2.mp3", "3.mp3", "5.mp3"}));
  EXPECT_TRUE(progress.contains(3)) << "the skipped disk moves the bar on";
  // The bar ends at the number of songs, 4 copied and 1 missing, so skipped songs count as done.
  EXPECT_EQ(progress.last(), 5);
}

TEST_F(CopySongs, AMissingFileOnAPresentDiskIsReportedAndAbortEndsTheCopy) {
  const CopySong there = song(1, QStringLiteral("A"), QStringLiteral("E:\\1.mp3"), QStringLiteral("One"), 1);
  CopySong gone = song(1, QStringLiteral("A"), QStringLiteral("E:\\2.mp3"), QStringLiteral("Two"), 2);
  // The disk stays present and only the file goes, so this song must fail with a reason and
  // without a question.
  ASSERT_TRUE(QFile::remove(sourceOf(gone)));
  const CopySong later =
      song(2, QStringLiteral("B"), QStringLiteral("E:\\3.mp3"), QStringLiteral("Three"), 1);
  present << 1;
  answers = {DiskAnswer::Abort};
  const CopySummary summary = copy({there, gone, later}, options(false, true));
  EXPECT_EQ(summary.copied, 1);
  EXPECT_EQ(summary.failed, 1);
  ASSERT_EQ(summary.reasons.size(), 1);
  EXPECT_TRUE(summary.reasons.first().startsWith(QStringLiteral("E:\\2.mp3: ")))
      << summary.reasons.first().toStdString();
  // Only B was asked for, and the Abort keeps 3.mp3 out of the target.
  EXPECT_EQ(asked, QStringList({"B"}));
  EXPECT_TRUE(summary.stopped);
  EXPECT_EQ(filesBelow(target()), QStringList({"1.mp3"}));
}

TEST_F(CopySongs, HostileCatalogueValuesStayInsideTheTarget) {
  QList<CopySong> songs;
  songs << song(1, QStringLiteral("A"), QStringLiteral("E:\\..\\..\\up.mp3"), QStringLiteral("../../etc/x"),
                1);
  songs << song(1, QStringLiteral("A"), QStringLiteral("E:\\in\\..\\..\\..\\deep.mp3"), QStringLiteral(".."),
                2);
  songs.last().fields.interpret = QStringLiteral("..");
  present << 1;
  CopyOptions byArtist = options(true, false);
  // The title alone becomes the file name. The slashes of "../../etc/x" turn into underscores,
  // which leaves the harmless single name ".._.._etc_x", and the stored path adds no folder
  // because its ".." parts are dropped.
  byArtist.pattern = QStringLiteral("%2");
  CopySummary summary = copy(songs, byArtist);
  EXPECT_EQ(summary.copied, 1);
  EXPECT_EQ(summary.failed, 1);  // a title ".." makes no file name
  // Now the artist, also "..", makes the name, so the refusal does not depend on which field it
  // came from.
  byArtist.pattern = QStringLiteral("%1");
  summary = copy({songs.last()}, byArtist);
  EXPECT_EQ(summary.failed, 1);
  // Nothing was written beside the target.
  EXPECT_EQ(filesBelow(target()), QStringList({".._.._etc_x"}));
  // Hidden entries are listed too, so a stray file beside the target cannot go unnoticed.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"disks", "target"}));
}

TEST_F(CopySongs, SongsThatThePatternGivesOneNameAreClashesNotExisting) {
  QList<CopySong> songs;
  for (int track = 1; track <= 3; ++track)
    songs << song(1, QStringLiteral("A"), QStringLiteral("E:\\%1.mp3").arg(track), QStringLiteral("T"),
                  track);
  present << 1;
  // Not in the way of the first copy, which writes Queen.mp3; it is there for the second one,
  // whose pattern gives Jazz.mp3.
  ASSERT_FALSE(writeFile(target() + QStringLiteral("/Jazz.mp3"), "mine").isEmpty());
  CopyOptions byArtist = options(false, false);
  byArtist.pattern = QStringLiteral("%1.mp3");
  CopySummary summary = copy(songs, byArtist);
  EXPECT_EQ(summary.copied, 1);
  // Songs 2 and 3 find Queen.mp3 on the disk only because song 1 just wrote it. Looking at the
  // disk alone would count them as existing and hide that the pattern is too coarse.
  EXPECT_EQ(summary.clashes, 2);
  EXPECT_EQ(summary.existing + summary.failed, 0);
  ASSERT_EQ(summary.reasons.size(), 2);
  EXPECT_TRUE(summary.reasons.first().contains(QStringLiteral("Queen.mp3")))
      << summary.reasons.first().toStdString();
  EXPECT_EQ(readFile(target() + QStringLiteral("/Queen.mp3")), "E:\\1.mp3");
  EXPECT_EQ(progress.last(), 3);

  // A name taken before the copy is existing, once per song; the others still clash.
  byArtist.pattern = QStringLiteral("%3.mp3");
  summary = copy(songs, byArtist);
  EXPECT_EQ(summary.existing, 1);
  EXPECT_EQ(summary.clashes, 2);
  EXPECT_EQ(readFile(target() + QStringLiteral("/Jazz.mp3")), "mine");
}

TEST_F(CopySongs, FoldersThatLinkOutOfTheTargetAreNotFollowed) {
  const QString outside = m_dir.path() + QStringLiteral("/outside");
  // The folder rock exists outside, so music/rock would be a working path if the link were
  // followed.
  ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/rock")));
  ASSERT_TRUE(QDir().mkpath(target() + QStringLiteral("/inside")));
  ASSERT_TRUE(QFile::link(outside, target() + QStringLiteral("/music")));
  // One link is absolute and one relative; "../outside" is taken from the folder that holds the
  // link and leads to the same place.
  ASSERT_TRUE(QFile::link(QStringLiteral("../outside"), target() + QStringLiteral("/up")));
  // The link points to a file that does not exist. A plain exists() follows links and would call
  // the name free, so the link itself has to be noticed.
  ASSERT_TRUE(QFile::link(outside + QStringLiteral("/x.mp3"), target() + QStringLiteral("/inside/b.mp3")));
  present << 1;
  const QList<CopySong> songs{
      song(1, QStringLiteral("A"), QStringLiteral("E:\\music\\rock\\a.mp3"), QStringLiteral("One"), 1),
      song(1, QStringLiteral("A"), QStringLiteral("E:\\up\\a.mp3"), QStringLiteral("Two"), 2),
      song(1, QStringLiteral("A"), QStringLiteral("E:\\inside\\b.mp3"), QStringLiteral("Three"), 3),
  };
  const CopySummary summary = copy(songs, options(true, true));
  EXPECT_EQ(summary.copied, 0);
  EXPECT_EQ(summary.failed, 2);
  ASSERT_EQ(summary.reasons.size(), 2);
  EXPECT_TRUE(summary.reasons.first().contains(QStringLiteral("leads out of the target")))
      << summary.reasons.first().toStdString();
  EXPECT_EQ(summary.existing, 1) << "a link in the file's place is not written through";
  EXPECT_EQ(filesBelow(outside), QStringList());
}

TEST(FileCopy, AStopMidFileLeavesNoFileAndAnExistingTargetIsKept) {
  QTemporaryDir dir;
  // 20 << 20 is 20971520 bytes, large enough that the copy asks about stopping more than once.
  const QByteArray big(20 << 20, 'x');
  const QString source = writeFile(dir.filePath(QStringLiteral("big.mp3")), big);
  ASSERT_FALSE(source.isEmpty());
  const QString folder = dir.filePath(QStringLiteral("out"));
  ASSERT_TRUE(QDir().mkpath(folder));

  int asks = 0;
  FileCopyOutcome outcome =
      copyFileInto(source, folder, QStringLiteral("big.mp3"), [&] { return ++asks > 1; });
  EXPECT_EQ(outcome.kind, FileCopyOutcome::Kind::Stopped);
  EXPECT_EQ(asks, 2);
  // Neither the file nor a hidden partial one may remain; the same name is then free for the full
  // copy that follows.
  EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

  outcome = copyFileInto(source, folder, QStringLiteral("big.mp3"), {});
  EXPECT_EQ(outcome.kind, FileCopyOutcome::Kind::Copied);
  EXPECT_EQ(readFile(folder + QStringLiteral("/big.mp3")), big);
  ASSERT_FALSE(writeFile(dir.filePath(QStringLiteral("small.mp3")), "small").isEmpty());
  outcome = copyFileInto(dir.filePath(QStringLiteral("small.mp3")), folder, QStringLiteral("big.mp3"), {});
  EXPECT_EQ(outcome.kind, FileCopyOutcome::Kind::Existing);
  // The small file would have cut the size to 5 bytes.
  EXPECT_EQ(QFileInfo(folder + QStringLiteral("/big.mp3")).size(), big.size());

  // A folder that cannot take files (a plain file stands there): the reason is given.
  const QString plain = writeFile(dir.filePath(QStringLiteral("plain")), "x");
  outcome = copyFileInto(source, plain, QStringLiteral("big.mp3"), {});
  EXPECT_EQ(outcome.kind, FileCopyOutcome::Kind::Failed);
  EXPECT_FALSE(outcome.reason.isEmpty());
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"big.mp3"}));
}

TEST(ReadCopySongs, TheNodesSongsInDiskSerialAndTrackOrder) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("rock.db"));
  ASSERT_TRUE(SongTable::CreateSongTable(path));
  SongTable table(path);
  ASSERT_TRUE(table.open());
  const struct {
    const char *artist, *disk;
    int serial, track;
  } rows[] = {{"Queen", "CD2", 5, 2},
              {"Queen", "CD1", 9, 3},
              {"Abba", "CD1", 9, 1},
              {"Queen", "CD1", 9, 1},
              {"Queen", "CD1", 4, 8}};
  for (const auto& r : rows) {
    TSongInfo info;
    info.interpret = QString::fromUtf8(r.artist);
    info.skladba = QStringLiteral("%1-%2").arg(QLatin1String(r.disk)).arg(r.track);
    info.disklab = QString::fromUtf8(r.disk);
    info.serial = r.serial;
    info.track = r.track;
    info.subor = QStringLiteral("E:\\a.mp3");
    ASSERT_TRUE(table.InsertSong(info));
  }
  QString error;
  const NodePath queen{{NodeKind::Database, QStringLiteral("rock")},
                       {NodeKind::Artist, QStringLiteral("Queen")}};
  const std::optional<QList<CopySong>> songs = readCopySongs(table, queen, {}, &error);
  // Must stop the test here on failure, since the list is dereferenced below.
  ASSERT_TRUE(songs) << error.toStdString();
  QStringList order;
  for (const CopySong& s : *songs)
    order << QStringLiteral("%1/%2/%3").arg(s.disklab).arg(s.serial).arg(*s.fields.track);
  EXPECT_EQ(order, QStringList({"CD1/4/8", "CD1/9/1", "CD1/9/3", "CD2/5/2"}));
}

}  // namespace
