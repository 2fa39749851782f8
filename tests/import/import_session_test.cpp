/*
 * Runs whole imports, from marked files, folders and playlists to the rows in the database. The
 * fixture maps drives onto temporary folders, and session() builds an ImportSession whose hooks
 * record each identity lookup, progress count and notice, so that a test can check the order of
 * events as well as the result. A test adds its drives and files, calls session(), starts an
 * import and then calls finish(), after which the counts and rows are read. Later tests replace
 * the file reader or set the abort flag to check stops, commits and refused rows.
 */
#include "import/import_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <atomic>

#include "core/catalogue.h"
#include "core/song_table.h"
#include "support/drive_mappings.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/song_files.h"
#include "support/temp_data_folder.h"

namespace {

struct StoredSong {
  QString subor;
  QString disklab;
  qint32 serial;
};

// The disk-name prompt cannot be cancelled, so an unexpected prompt would never end:
// past the scripted answers it fails the test and answers a name of its own.
class PromptDialogs : public ScriptedDialogs {
 public:
  // How many prompts may go to the scripted answers. At 0, the first prompt already fails the
  // test.
  int scripted = 0;

  bool promptName(const QString& caption, const QString& prompt, int maxLength, QString& name) override {
    // The counter rises with each call, so with scripted at 1 the first prompt compares 0 < 1 and
    // is passed on, and the second compares 1 < 1 and fails.
    if (m_prompts++ < scripted) return ScriptedDialogs::promptName(caption, prompt, maxLength, name);
    ADD_FAILURE() << "unexpected disk-name prompt";
    // The number makes each name different, so that a name refused as taken is not offered again
    // and the prompt can end.
    name = QStringLiteral("unexpected%1").arg(m_prompts);
    return true;
  }

 private:
  int m_prompts = 0;
};

class ImportSessionTest : public ::testing::Test {
 protected:
  // Done here and not in a constructor because a failed ASSERT in SetUp keeps the test body from
  // running.
  void SetUp() override {
    // The folder is set before the current table, which is given by its file name alone.
    m_catalogue.DataFolder = m_data.dataFolder();
    ASSERT_TRUE(SongTable::CreateSongTable(m_data.dataFolder() + QStringLiteral("/songs.db")));
    m_catalogue.setCurrentTable(QStringLiteral("songs.db"));
    ASSERT_NE(m_catalogue.table(), nullptr);
  }

  // The drive table as the mappings stand now, and hooks that record what the import asks
  // and says. The identity comes from AskDiskName, as in the windows.
  std::unique_ptr<ImportSession> session(ImportOptions options = {}) {
    m_volumes = m_drives.volumes();
    ImportHooks hooks;
    // Adds the letter before the answer is known, so m_lookups shows the lookups in order: "DED"
    // means D, then E, then D again.
    hooks.diskIdentity = [this](QChar letter) -> std::optional<TVolumeInfo> {
      m_lookups += letter;
      return AskDiskName(m_catalogue, m_volumes, letter);
    };
    // Records the count first and then runs the test's own action, which may set the abort flag or
    // look into the database.
    hooks.progress = [this](int count) {
      m_progress << count;
      if (m_onProgress) m_onProgress(count);
    };
    hooks.aborted = [this] { return m_abort.load(); };
    // Both lists grow together, so the subject and the code at one index belong to the same
    // notice.
    hooks.notice = [this](ImportNotice notice, const QString& subject) {
      m_notices << subject;
      m_noticeCodes << notice;
    };
    return std::make_unique<ImportSession>(*m_catalogue.table(), m_volumes, hooks, options);
  }

  QString addMp3(QChar drive, const QString& relative) {
    const QString path = m_drives.folder(drive) + QLatin1Char('/') + relative;
    EXPECT_TRUE(writeBytes(path, smallMp3()));
    return path;
  }

  // Writes the bytes unchanged, so a test can choose the encoding and the line ends of a playlist.
  QString addText(QChar drive, const QString& relative, const QByteArray& text) {
    const QString path = m_drives.folder(drive) + QLatin1Char('/') + relative;
    EXPECT_TRUE(writeBytes(path, text));
    return path;
  }

  // Rows come back in the order of skladba_id, which the tests compare with the order in which the
  // files were given.
  std::vector<StoredSong> stored() {
    std::vector<StoredSong> songs;
    QSqlQuery query(m_catalogue.table()->database());
    EXPECT_TRUE(query.exec(QStringLiteral("select subor, disklab, serial from songs order by skladba_id")));
    while (query.next())
      songs.push_back({query.value(0).toString(), query.value(1).toString(), query.value(2).toInt()});
    return songs;
  }

  QStringList storedPaths() {
    QStringList paths;
    for (const StoredSong& song : stored()) paths << song.subor;
    return paths;
  }

  TempDataFolder m_data;
  DriveMappings m_drives;
  PromptDialogs m_dialogs;
  // Declared after m_dialogs, which it is built with, so the dialogs exist before the catalogue
  // and outlive it.
  Catalogue m_catalogue{m_dialogs};
  Volumes m_volumes;
  QString m_lookups;
  QList<int> m_progress;
  QStringList m_notices;
  QList<ImportNotice> m_noticeCodes;
  // Atomic because a reader thread may set it while the import asks for it through the aborted
  // hook.
  std::atomic<bool> m_abort{false};
  std::function<void(int)> m_onProgress;
};

TEST_F(ImportSessionTest, ThreeFilesOfANewLabelledDiskGoInWithoutAPrompt) {
  m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"),
                   QStringLiteral("cdrom"));
  const QStringList files{addMp3(QLatin1Char('E'), QStringLiteral("Rock/a.mp3")),
                          addMp3(QLatin1Char('E'), QStringLiteral("Rock/b.MP3")),
                          addMp3(QLatin1Char('E'), QStringLiteral("Rock/c.mp3"))};
  auto import = session();
  import->importMarkedFiles(files);
  EXPECT_TRUE(import->finish());

  EXPECT_EQ(import->ImportCount(), 3);
  EXPECT_EQ(m_dialogs.count(QStringLiteral("name")), 0);
  // One lookup serves the three files, as they lie on the same drive. The stored paths keep the
  // case of each name, as with b.MP3.
  EXPECT_EQ(m_lookups, QStringLiteral("E"));
  const auto songs = stored();
  ASSERT_EQ(songs.size(), 3u);
  EXPECT_EQ(songs[0].subor, QStringLiteral("E:\\Rock\\a.mp3"));
  EXPECT_EQ(songs[1].subor, QStringLiteral("E:\\Rock\\b.MP3"));
  EXPECT_EQ(songs[2].subor, QStringLiteral("E:\\Rock\\c.mp3"));
  for (const StoredSong& song : songs) {
    EXPECT_EQ(song.disklab, QStringLiteral("CD07"));
    EXPECT_EQ(song.serial, 0x1A2B3C4D);
  }
}

// Every file is read in the code page the import was given, whichever thread reads it.
TEST_F(ImportSessionTest, EachFileIsReadInTheGivenTagCodePage) {
  m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  QStringList files;
  for (int n = 0; n < 20; ++n) files << addMp3(QLatin1Char('E'), QStringLiteral("Rock/%1.mp3").arg(n));
  // Guards codePages, which the reader may extend from more than one thread. It is declared before
  // the session and so outlives it.
  QMutex mutex;
  QStringList codePages;
  ImportOptions options;
  options.tagCodePage = QStringLiteral("WINDOWS-1250");
  options.reader = [&](const SongSource& source) {
    const QMutexLocker lock(&mutex);
    codePages << source.tagCodePage;
    return ReadSongInfo(source);
  };
  auto import = session(options);
  import->importMarkedFiles(files);
  EXPECT_TRUE(import->finish());
  EXPECT_EQ(import->ImportCount(), 20);
  // Twenty equal entries: each file was read once, and none with another code page.
  EXPECT_EQ(codePages, QStringList(20, QStringLiteral("WINDOWS-1250")));
}

TEST_F(ImportSessionTest, PlaylistAndTwoFilesOfOneFolder) {
  m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  const QString a = addMp3(QLatin1Char('E'), QStringLiteral("a.mp3"));
  addMp3(QLatin1Char('E'), QStringLiteral("b.mp3"));
  const QString c = addMp3(QLatin1Char('E'), QStringLiteral("c.mp3"));
  const QString list = addText(QLatin1Char('E'), QStringLiteral("list.m3u"), "a.mp3\nmissing.mp3\nb.mp3\n");

  auto import = session();
  import->importMarkedFiles({list, a, c});
  import->finish();

  // Once for the marked MP3 files, once for the drive of the playlist's first entry.
  EXPECT_EQ(m_lookups, QStringLiteral("EE"));
  // The playlist gives a.mp3 and b.mp3, and the marked files give a.mp3 and c.mp3. A file named
  // twice is stored twice, and missing.mp3 adds nothing.
  EXPECT_EQ(import->ImportCount(), 4);
  EXPECT_EQ(storedPaths(), (QStringList{QStringLiteral("E:\\a.mp3"), QStringLiteral("E:\\b.mp3"),
                                        QStringLiteral("E:\\a.mp3"), QStringLiteral("E:\\c.mp3")}));
}

TEST_F(ImportSessionTest, PlaylistOverSeveralDrivesFindsAnIdentityAtEveryChange) {
  m_drives.addDisk(QLatin1Char('D'), QStringLiteral("DATA"), QStringLiteral("0000D00D"));
  m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("0000E00E"));
  for (const char* name : {"1.mp3", "2.mp3", "4.mp3"}) addMp3(QLatin1Char('D'), QString::fromLatin1(name));
  addMp3(QLatin1Char('E'), QStringLiteral("3.mp3"));
  // Four ways to name a file. "\2.mp3" starts at the root of drive D, and "..\4.mp3" is taken from
  // the playlist's folder D:\lists, giving D:\4.mp3 although the entry before it was on E.
  const QString list = addText(QLatin1Char('D'), QStringLiteral("lists/all.m3u"),
                               "D:\\1.mp3\r\n\\2.mp3\r\nE:\\3.mp3\r\n..\\4.mp3\r\n");

  auto import = session();
  import->importMarkedFiles({list});
  import->finish();

  // The first two entries share one lookup; the change to E and the return to D need one each.
  EXPECT_EQ(m_lookups, QStringLiteral("DED"));
  EXPECT_EQ(m_dialogs.count(QStringLiteral("name")), 0);
  const auto songs = stored();
  ASSERT_EQ(songs.size(), 4u);
  const char* expected[][2] = {
      {"D:\\1.mp3", "DATA"}, {"D:\\2.mp3", "DATA"}, {"E:\\3.mp3", "CD07"}, {"D:\\4.mp3", "DATA"}};
  for (size_t i = 0; i < songs.size(); ++i) {
    EXPECT_EQ(songs[i].subor, QString::fromLatin1(expected[i][0]));
    EXPECT_EQ(songs[i].disklab, QString::fromLatin1(expected[i][1]));
  }
}

TEST_F(ImportSessionTest, ADiskNamedInTheSameCommandIsKnownWhenItsDriveComesBack) {
  m_drives.addDisk(QLatin1Char('D'), QString(), QStringLiteral("0000D00D"));  // no label: prompt
  m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("0000E00E"));
  QByteArray lines;
  // Thirty songs of D come first, then one of E, then D again. The second visit to D can find the
  // name only if songs of the first visit are already stored by then.
  for (int i = 0; i < 30; ++i) lines += "D:\\d" + QByteArray::number(i) + ".mp3\n";
  lines += "E:\\e.mp3\nD:\\d0.mp3\n";
  for (int i = 0; i < 30; ++i) addMp3(QLatin1Char('D'), QStringLiteral("d%1.mp3").arg(i));
  addMp3(QLatin1Char('E'), QStringLiteral("e.mp3"));
  const QString list = addText(QLatin1Char('E'), QStringLiteral("list.m3u"), lines);
  m_dialogs.answerName(QStringLiteral("Moje"));
  // Allows one prompt. If D's name were not found on its return, a second prompt would fail the
  // test.
  m_dialogs.scripted = 1;

  auto import = session();
  import->importMarkedFiles({list});
  import->finish();

  EXPECT_EQ(m_lookups, QStringLiteral("DED"));
  EXPECT_EQ(m_dialogs.count(QStringLiteral("name")), 1);
  const auto songs = stored();
  // 30 + 1 + 1 rows: index 30 is the song on E, and index 31 is d0.mp3, stored a second time.
  ASSERT_EQ(songs.size(), 32u);
  EXPECT_EQ(songs[30].disklab, QStringLiteral("CD07"));
  EXPECT_EQ(songs[31].disklab, QStringLiteral("Moje"));
}

TEST_F(ImportSessionTest, ScanShowsTheCountAtEveryTenthSong) {
  const QString root = m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  makeMp3Tree(root + QStringLiteral("/music"), 25, 4);
  auto import = session();
  import->importFolder(root + QStringLiteral("/music"), QStringLiteral(".mp3"));
  import->finish();

  // 25 songs give a count at 10 and at 20; the remaining five do not reach the next step.
  EXPECT_EQ(m_progress, (QList<int>{10, 20}));
  EXPECT_EQ(import->ImportCount(), 25);
  EXPECT_EQ(storedPaths().size(), 25);
  EXPECT_TRUE(storedPaths().first().startsWith(QStringLiteral("E:\\music\\d0\\")));
}

TEST_F(ImportSessionTest, ScanTakesHiddenFilesAndSkipsWhatCannotBeRead) {
  const QString root = m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  // Names starting with a dot are hidden on Unix, and they have to be imported whether they are
  // files or folders.
  addMp3(QLatin1Char('E'), QStringLiteral("top/.hidden.mp3"));
  addMp3(QLatin1Char('E'), QStringLiteral("top/.dir/x.mp3"));
  addMp3(QLatin1Char('E'), QStringLiteral("top/UPPER.MP3"));
  // A folder whose name ends in .mp3 has to be entered, not read as a song.
  addMp3(QLatin1Char('E'), QStringLiteral("top/folder.mp3/inside.mp3"));
  // A backslash is an ordinary character in a Unix file name, but in a stored path such as
  // E:\top\x.mp3 it separates folders, so this name could not be told from a file ird.mp3 in a
  // folder "we".
  addMp3(QLatin1Char('E'), QStringLiteral("top/we\\ird.mp3"));
  addText(QLatin1Char('E'), QStringLiteral("top/garbage.mp3"), "no MPEG audio here");
  addText(QLatin1Char('E'), QStringLiteral("top/notes.txt"), "x");
  const QString top = root + QStringLiteral("/top");
  // Links that lead back up the tree, to a folder scanned already and to nothing.
  ASSERT_TRUE(QFile::link(top, top + QStringLiteral("/.dir/loop")));
  // Leads to the drive's root, and from there to "top" again. A scan that did not remember its
  // folders would go round without end.
  ASSERT_TRUE(QFile::link(root, top + QStringLiteral("/up")));
  ASSERT_TRUE(QFile::link(top + QStringLiteral("/.dir"), top + QStringLiteral("/again")));
  ASSERT_TRUE(QFile::link(top + QStringLiteral("/none.mp3"), top + QStringLiteral("/dangling.mp3")));
  // A FIFO would wait for a writer for ever; a Latin-1 name cannot be held as it is.
  ASSERT_EQ(::mkfifo(QFile::encodeName(top + QStringLiteral("/pipe.mp3")).constData(), 0644), 0);
  // The single byte E9 is é in Latin-1 but is not valid UTF-8 before a dot. The name is therefore
  // built as bytes.
  const QByteArray latin1Name = QFile::encodeName(top) + "/caf\xe9.mp3";
  {
    // Uses the system call because a QString path could not carry the raw byte through to the file
    // system.
    const int fd = ::open(latin1Name.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray bytes = smallMp3();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
  }

  auto import = session();
  import->importFolder(top, QStringLiteral(".mp3"));
  EXPECT_TRUE(import->finish());

  QStringList paths = storedPaths();
  // Sorted so that the check does not depend on the order in which the folders were walked.
  paths.sort();
  // "up" leads to the drive's root, which holds nothing else but "top" (scanned already).
  EXPECT_EQ(paths, (QStringList{QStringLiteral("E:\\top\\.dir\\x.mp3"),
                                QStringLiteral("E:\\top\\.hidden.mp3"), QStringLiteral("E:\\top\\UPPER.MP3"),
                                QStringLiteral("E:\\top\\folder.mp3\\inside.mp3")}));
  // Keyed by file name, which again leaves the order of the walk out of the comparison.
  QMap<QString, ImportNotice> skipped;
  for (int i = 0; i < m_notices.size(); ++i)
    skipped.insert(QFileInfo(m_notices.at(i)).fileName(), m_noticeCodes.at(i));
  EXPECT_EQ(skipped,
            (QMap<QString, ImportNotice>{{QStringLiteral("we\\ird.mp3"), ImportNotice::BackslashInName},
                                         {QStringLiteral("garbage.mp3"), ImportNotice::NotMp3},
                                         {QStringLiteral("dangling.mp3"), ImportNotice::NotRegularFile},
                                         {QStringLiteral("pipe.mp3"), ImportNotice::NotRegularFile},
                                         {QStringLiteral("caf\uFFFD.mp3"), ImportNotice::NameNotUtf8}}));
  // The five names above. notes.txt is not among them, because a file without the wanted ending is
  // passed over without a notice.
  EXPECT_EQ(import->SkippedCount(), 5);
  EXPECT_EQ(import->ImportCount(), 4);
  EXPECT_EQ(import->RefusedCount(), 0);
  ::unlink(latin1Name.constData());  // the temporary folder's removal cannot name it
}

TEST_F(ImportSessionTest, PlaylistImportsWhatExistsAndNothingElse) {
  m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  const QString root = m_drives.folder(QLatin1Char('E'));
  addMp3(QLatin1Char('E'), QStringLiteral("lists/č.mp3"));
  addMp3(QLatin1Char('E'), QStringLiteral("lists/sub/rel.mp3"));
  addMp3(QLatin1Char('E'), QStringLiteral("mp3/up.mp3"));
  addMp3(QLatin1Char('E'), QStringLiteral("mp3/posix.mp3"));
  addMp3(QLatin1Char('E'), QStringLiteral("mp3/a b.mp3"));
  // Holds MP3 data under another ending, so that its refusal shows that the name of a playlist
  // entry decides.
  addMp3(QLatin1Char('E'), QStringLiteral("mp3/song.wav"));
  addMp3(QLatin1Char('E'), QStringLiteral("mp3/we\\ird.mp3"));
  // The two # lines and the two blank lines have to be ignored, even though the second # line ends
  // in .mp3. The other entries mix relative paths with either slash, a drive path, absolute Unix
  // paths and a file URL whose %20 stands for a space.
  const QByteArray utf8 =
      "#EXTM3U\r\n"
      "#EXTINF:12,Artist - Song.mp3\r\n"
      "\xc4\x8d.mp3\r\n"
      "\r\n"
      "   \r\n"
      "sub/rel.mp3\r\n"
      "..\\mp3\\up.mp3\r\n"
      "../mp3/song.wav\r\n"
      "missing.mp3\r\n"
      "Q:\\nowhere.mp3\r\n" +
      root.toUtf8() + "/mp3/posix.mp3\r\n" + "file://" + root.toUtf8() + "/mp3/a%20b.mp3\r\n" +
      root.toUtf8() + "/mp3/we\\ird.mp3\n";
  const QString list = addText(QLatin1Char('E'), QStringLiteral("lists/all.m3u"), utf8);
  // The byte E8 alone is not valid UTF-8. It is expected to name č.mp3, which is what it means in
  // Windows-1250.
  const QString legacy = addText(QLatin1Char('E'), QStringLiteral("lists/legacy.m3u"), "\xe8.mp3\n");
  // An .m3u8 playlist is one too, and UTF-8 whatever its bytes.
  const QString utf8List = addText(QLatin1Char('E'), QStringLiteral("lists/other.m3u8"), "\xc4\x8d.mp3\n");

  auto import = session();
  import->importMarkedFiles({list, legacy, utf8List});
  import->finish();

  // Five songs come from the first playlist and one from each of the others, in the order of the
  // entries. The file č.mp3 is therefore stored three times.
  EXPECT_EQ(storedPaths(),
            (QStringList{QStringLiteral("E:\\lists\\č.mp3"), QStringLiteral("E:\\lists\\sub\\rel.mp3"),
                         QStringLiteral("E:\\mp3\\up.mp3"), QStringLiteral("E:\\mp3\\posix.mp3"),
                         QStringLiteral("E:\\mp3\\a b.mp3"), QStringLiteral("E:\\lists\\č.mp3"),
                         QStringLiteral("E:\\lists\\č.mp3")}));
  // Every entry not taken is told: no MP3 name, names nothing (twice), a backslash.
  EXPECT_EQ(m_noticeCodes,
            (QList<ImportNotice>{ImportNotice::NotMp3, ImportNotice::EntryNamesNothing,
                                 ImportNotice::EntryNamesNothing, ImportNotice::BackslashInName}));
  EXPECT_TRUE(m_notices.at(1).endsWith(QStringLiteral(": missing.mp3")));
  // One lookup for each playlist. The entry on Q: names nothing and so asks for no identity.
  EXPECT_EQ(m_lookups, QStringLiteral("EEE"));
}

TEST_F(ImportSessionTest, FolderScanForPlaylists) {
  m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  const QString root = m_drives.folder(QLatin1Char('E'));
  addMp3(QLatin1Char('E'), QStringLiteral("a/1.mp3"));
  addMp3(QLatin1Char('E'), QStringLiteral("b/2.mp3"));
  // The upper-case ending must match the ".m3u" given to the scan.
  addText(QLatin1Char('E'), QStringLiteral("a/one.M3U"), "1.mp3\n");
  // Taken from the folder of the playlist, E:\b\c, so it leads to E:\b\2.mp3.
  addText(QLatin1Char('E'), QStringLiteral("b/c/two.m3u"), "..\\2.mp3\n");

  auto import = session();
  import->importFolder(root, QStringLiteral(".m3u"));
  import->finish();

  QStringList paths = storedPaths();
  paths.sort();
  EXPECT_EQ(paths, (QStringList{QStringLiteral("E:\\a\\1.mp3"), QStringLiteral("E:\\b\\2.mp3")}));
  // The folder's drive, then the first entry's drive of each playlist.
  EXPECT_EQ(m_lookups, QStringLiteral("EEE"));
}

TEST_F(ImportSessionTest, AbortStopsBetweenFilesAndKeepsWhatWentIn) {
  const QString root = m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  makeMp3Tree(root, 60);
  // The count is shown at every tenth song, so the flag stays false at 10 and is set at 20, before
  // the next song goes in.
  m_onProgress = [this](int count) { m_abort = count >= 20; };
  ImportOptions options;
  // More than the 60 files here, so the number of songs alone never brings a commit during the
  // run.
  options.commitEvery = 1000;
  auto import = session(options);
  import->importFolder(root, QStringLiteral(".mp3"));
  // A stop asked for by the user is not a failure: finish() still returns true, and stopped()
  // tells the difference.
  EXPECT_TRUE(import->finish());
  EXPECT_TRUE(import->stopped());
  EXPECT_EQ(import->ImportCount(), 20);

  // What went in is committed: another connection sees it.
  SongTable other(m_catalogue.currentTablePath());
  ASSERT_TRUE(other.open());
  EXPECT_EQ(other.CountSongs(), 20);
}

TEST_F(ImportSessionTest, BatchesAreCommittedWhileTheImportRuns) {
  const QString root = m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  makeMp3Tree(root, 40);
  // A second connection to the same database, which sees only what the import has committed.
  SongTable other(m_catalogue.currentTablePath());
  ASSERT_TRUE(other.open());
  QList<int> seen;
  m_onProgress = [&](int) { seen << other.CountSongs(); };
  ImportOptions options;
  options.commitEvery = 15;
  // A million milliseconds, over 16 minutes, so that only the number of songs decides when a batch
  // is committed.
  options.commitAfterMs = 1000 * 1000;
  auto import = session(options);
  import->importFolder(root, QStringLiteral(".mp3"));
  EXPECT_TRUE(import->finish());

  // The counts come at 10, 20, 30 and 40 songs, and commits at 15 and 30. The other connection
  // thus sees 0, 15, 30 and 30; the 30 at the third step shows that the commit comes before the
  // count is shown.
  EXPECT_EQ(seen, (QList<int>{0, 15, 30, 30}));
  // finish() commits the last ten songs, which did not fill a batch.
  EXPECT_EQ(other.CountSongs(), 40);
}

TEST_F(ImportSessionTest, AnIdentityThatIsNotGivenStopsTheImport) {
  const QString root = m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  makeMp3Tree(root, 3);
  // The session is built by hand here, so the drive table that session() would have filled has to
  // be set first.
  m_volumes = m_drives.volumes();
  ImportHooks hooks;
  // An empty optional means that no identity is given. The other hooks stay unset, so the import
  // also has to run without them.
  hooks.diskIdentity = [](QChar) { return std::optional<TVolumeInfo>(); };
  ImportSession import(*m_catalogue.table(), m_volumes, hooks);
  import.importFolder(root, QStringLiteral(".mp3"));
  import.finish();
  EXPECT_TRUE(import.stopped());
  // Tells this stop apart from one asked for through the aborted hook.
  EXPECT_TRUE(import.identityRefused());
  EXPECT_EQ(import.ImportCount(), 0);
}

TEST_F(ImportSessionTest, RefusedRowsAreCountedWithSqlitesReason) {
  const QString root = m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  for (const char* name : {"a1.mp3", "b1.mp3", "a2.mp3", "b2.mp3", "a3.mp3"})
    addMp3(QLatin1Char('E'), QString::fromLatin1(name));
  {
    // Set on the import's own database. SQLite takes the backslash in a LIKE pattern literally
    // when no ESCAPE is given, so the pattern matches stored paths that begin with E:\b.
    QSqlQuery trigger(m_catalogue.table()->database());
    ASSERT_TRUE(
        trigger.exec(QStringLiteral("create trigger no_b before insert on songs when new.subor like 'E:\\b%'"
                                    " begin select raise(abort, 'no b songs here'); end")));
  }
  QStringList marked;
  for (const char* name : {"a1.mp3", "b1.mp3", "a2.mp3", "b2.mp3", "a3.mp3"})
    marked << root + QLatin1Char('/') + QString::fromLatin1(name);

  auto import = session();
  import->importMarkedFiles(marked);
  // The refused rows make finish() return false, yet the songs around them still go in: a1, a2 and
  // a3 are stored.
  EXPECT_FALSE(import->finish());
  EXPECT_EQ(import->ImportCount(), 3);
  EXPECT_EQ(import->RefusedCount(), 2);
  EXPECT_EQ(import->RefusalReason(), QStringLiteral("no b songs here"));
  // Skipped counts files that could not be taken as songs. These two were read well and refused by
  // the database, so they count only as refused.
  EXPECT_EQ(import->SkippedCount(), 0);
  EXPECT_EQ(m_noticeCodes, (QList<ImportNotice>{ImportNotice::SongRefused, ImportNotice::SongRefused}));
  EXPECT_EQ(m_notices, (QStringList{QStringLiteral("E:\\b1.mp3"), QStringLiteral("E:\\b2.mp3")}));
  EXPECT_EQ(storedPaths().size(), 3);
}

TEST_F(ImportSessionTest, AStopWhileAFileIsBeingReadDoesNotWaitForIt) {
  const QString root = m_drives.addDisk(QLatin1Char('E'), QStringLiteral("CD07"), QStringLiteral("1A2B3C4D"));
  makeMp3Tree(root, 30);
  // The tenth file hangs in its read until the test lets it go.
  std::atomic<bool> release{false};
  // Declared outside the inner block, like release, so both outlive the session whose reader uses
  // them.
  std::atomic<int> reads{0};
  ImportOptions options;
  // Keeps the reading off the calling thread, which would otherwise hang in the tenth file itself
  // and never notice the stop.
  options.callerReads = false;
  // One thread and one file at a time, so the tenth read starts only after nine have ended.
  options.readerThreads = 1;
  options.readBatch = 1;
  options.commitEvery = 5;
  options.reader = [&](const SongSource& source) {
    // fetch_add returns the value before the addition, so 9 marks the tenth read. The flag is set
    // from inside that read, which makes the stop come while it hangs.
    if (reads.fetch_add(1) == 9) {
      m_abort = true;
      while (!release) QThread::msleep(5);
    }
    return ReadSongInfo(source);
  };
  {
    auto import = session(options);
    import->importFolder(root, QStringLiteral(".mp3"));
    EXPECT_TRUE(import->finish());
    EXPECT_TRUE(import->stopped());
    EXPECT_FALSE(release);  // the stop came while the read still hung
    // At most nine songs can be in, since the tenth never came back. The exact number depends on
    // how many the import had taken over when it saw the flag.
    EXPECT_LE(import->ImportCount(), 9);
    SongTable other(m_catalogue.currentTablePath());
    ASSERT_TRUE(other.open());
    // What is counted is also committed, even if the last batch held fewer than the five songs set
    // above.
    EXPECT_EQ(other.CountSongs(), import->ImportCount());
    // Set before the block ends and the session is destroyed, so that the hanging read can return
    // and its thread can finish.
    release = true;
  }
}

}  // namespace
