#include "core/song_table.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>

#include "core/core_log.h"
#include "core/sort_keys.h"
#include "core/unicode_upper.h"

namespace {

constexpr int kRecognitionAttempts = 5;
constexpr int kRecognitionRetryMs = 50;

QAtomicInt connectionCounter;

QString newConnectionName() {
  return QStringLiteral("sonarch-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
}

const char* const kCreateStatements[] = {
    "CREATE TABLE songs( skladba_id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " serial INTEGER, disklab CHAR(15), interpret CHAR(128), skladba CHAR(128),"
    " album CHAR(128), velkost INTEGER, sekundy INTEGER, track INTEGER,"
    " subor TEXT)",
    "CREATE INDEX songs_interpret ON songs(interpret)",
    "CREATE INDEX songs_album ON songs(album)",
    "CREATE INDEX songs_disklab ON songs(disklab)",
    "CREATE INDEX songs_serial ON songs(serial)",
};

const char* const kIndexStatements[] = {
    "CREATE INDEX IF NOT EXISTS songs_interpret ON songs(interpret)",
    "CREATE INDEX IF NOT EXISTS songs_album ON songs(album)",
    "CREATE INDEX IF NOT EXISTS songs_disklab ON songs(disklab)",
    "CREATE INDEX IF NOT EXISTS songs_serial ON songs(serial)",
};

void (*creationHook)(SongTable::CreationStage) = nullptr;

std::atomic<int> busyTimeoutMs{SongTable::kBusyTimeoutMs};
// How long a waiting statement sleeps between two looks at the lock and the stop hook.
constexpr int kBusySleepMs = 10;

std::mutex waitStopMutex;
std::function<bool()> waitStop;

bool waitStopped() {
  const std::lock_guard<std::mutex> lock(waitStopMutex);
  return waitStop && waitStop();
}

bool fileId(const QString& path, quint64& device, quint64& inode) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return false;
  device = quint64(info.st_dev);
  inode = quint64(info.st_ino);
  return true;
}

void reachStage(SongTable::CreationStage stage) {
  if (creationHook) creationHook(stage);
}

QString sqliteText(const QSqlError& error) {
  return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

sqlite3* handleOf(const QSqlDatabase& db) {
  if (!db.isOpen() || !db.driver()) return nullptr;
  const QVariant handle = db.driver()->handle();
  if (qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.data());
}

// Gives `from` the name `to` unless a file of that name exists: a creator that lost the
// race must not replace the winner's database.
bool renameWithoutReplacing(const QString& from, const QString& to, QString* error) {
  const QByteArray source = QFile::encodeName(from);
  const QByteArray target = QFile::encodeName(to);
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno == EINVAL || errno == ENOSYS) {
    // A file system without the flag: a hard link fails on a taken name just the same.
    if (::link(source.constData(), target.constData()) == 0) {
      ::unlink(source.constData());
      return true;
    }
  }
  if (error) *error = qt_error_string(errno);
  return false;
}

// An empty file of a fresh hidden name in the folder (that no database name can take),
// with the permissions a plain new file gets; removed when it goes unless kept.
class NewFile {
 public:
  explicit NewFile(const QString& folder) {
    for (int attempt = 0; attempt < 16 && m_path.isEmpty(); ++attempt) {
      const QString path = folder + QStringLiteral("/.sonarch-new-%1-%2")
                                        .arg(::getpid())
                                        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
      const int fd =
          ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        ::close(fd);
        m_path = path;
      } else if (errno != EEXIST) {
        break;
      }
    }
  }
  ~NewFile() {
    if (!m_path.isEmpty()) QFile::remove(m_path);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  bool made() const { return !m_path.isEmpty(); }
  QString fileName() const { return m_path; }
  void keep() { m_path.clear(); }

 private:
  QString m_path;
};

// Makes the new name last through a crash of the machine, not only of the program.
void syncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The file as an SQLite URI with these parameters.
QString readOnlyUri(const QString& filePath, const QString& parameters) {
  return QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toEncoded()) +
         QLatin1Char('?') + parameters;
}

int declaredWidth(const QString& type) {
  static const QRegularExpression width(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
  const auto match = width.match(type);
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace

SongTable::SongTable(const QString& filePath) : m_filePath(filePath), m_connectionName(newConnectionName()) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
  db.setDatabaseName(m_filePath);
}

SongTable::~SongTable() {
  m_query1 = QSqlQuery();
  m_insert = QSqlQuery();
  detachScratch();
  {
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen()) db.close();
  }
  QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase SongTable::database() const { return QSqlDatabase::database(m_connectionName, false); }

void SongTable::setCreationHook(void (*hook)(CreationStage)) { creationHook = hook; }

bool SongTable::CreateSongTable(const QString& filePath, QString* error) {
  auto fail = [&](const QString& why) {
    qCWarning(lcCore) << "cannot create" << filePath << why;
    if (error) *error = why;
    return false;
  };
  // QFileInfo::exists follows links; a dangling link is a name that is taken too.
  if (QFileInfo::exists(filePath) || QFileInfo(filePath).isSymLink())
    return fail(QStringLiteral("file exists"));
  const QString folder = QFileInfo(filePath).absolutePath();
  NewFile temporary(folder);
  if (!temporary.made()) return fail(qt_error_string(errno));
  reachStage(CreationStage::TemporaryFileMade);

  QString failure;
  const QString name = newConnectionName();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(temporary.fileName());
    if (db.open()) {
      // The rollback journal while the file is made: nothing of the table stays behind
      // in a -wal file that would have to follow the file to its name. WAL comes with
      // the first open().
      QSqlQuery query(db);
      bool made = query.exec(QStringLiteral("PRAGMA synchronous=FULL")) && db.transaction();
      for (const char* statement : kCreateStatements) {
        if (!made) break;
        made = query.exec(QString::fromLatin1(statement));
      }
      if (made) made = db.commit();
      if (!made) failure = sqliteText(query.lastError().isValid() ? query.lastError() : db.lastError());
      query = QSqlQuery();
      db.close();
    } else {
      failure = sqliteText(db.lastError());
    }
  }
  QSqlDatabase::removeDatabase(name);
  if (!failure.isEmpty()) return fail(failure);
  reachStage(CreationStage::TableMade);

  if (!renameWithoutReplacing(temporary.fileName(), filePath, &failure)) return fail(failure);
  temporary.keep();
  syncFolder(folder);
  reachStage(CreationStage::Renamed);
  return true;
}

bool SongTable::open() {
  if (m_recognised) return true;
  m_openError.clear();
  const QFileInfo info(m_filePath);
  if (!info.isFile()) return false;  // also keeps SQLite from creating a missing file
  if (!recognise()) return false;

  QSqlDatabase db = database();
  const QString options = db.connectOptions();
  if (!options.contains(QLatin1String("QSQLITE_BUSY_TIMEOUT"))) {
    db.setConnectOptions((options.isEmpty() ? QString() : options + QLatin1Char(';')) +
                         QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
  }
  if (!db.isOpen() && !db.open()) {
    m_openError = sqliteText(db.lastError());
    qCWarning(lcCore) << "cannot open" << m_filePath << m_openError;
    return false;
  }
  // Read again on the connection that writes: the table may have changed in a -wal file
  // that the recognition does not read, and the -wal and -shm files must be there.
  if (!readForm(db)) {
    qCWarning(lcCore) << "cannot read the song table of" << m_filePath << m_openError;
    db.close();
    return false;
  }
  m_query1 = QSqlQuery(db);
  m_insert = QSqlQuery(db);
  m_recognised = true;
  fileId(m_filePath, m_fileDevice, m_fileInode);
  // Our own wait for locks in place of a plain timeout: a stopped command must not sit
  // out the whole wait.
  if (sqlite3* connection = handle()) sqlite3_busy_handler(connection, &SongTable::onBusy, this);
  registerUnicodeUpper(db);
  enableWal();
  prepareSortKeys(db);  // a file we may not write computes its keys while it sorts
  m_hasSortKeys = hasSortKeyColumns(db);
  return true;
}

bool SongTable::recognise() {
  // First the file alone, without locks: it is enough unless the table's pages are
  // being moved in from a -wal file (a checkpoint that a crash or a full disk cut
  // short). Then with the -wal file read through an -shm file that is only read: SQLite
  // never writes either when it cannot write the -shm file.
  QStringList uris{readOnlyUri(m_filePath, QStringLiteral("immutable=1"))};
  if (QFileInfo::exists(m_filePath + QStringLiteral("-wal")) &&
      QFileInfo::exists(m_filePath + QStringLiteral("-shm")))
    uris << readOnlyUri(m_filePath, QStringLiteral("mode=ro&readonly_shm=1"));
  bool recognised = false;
  // Without locks, a read can meet a page that another program is writing just then;
  // such a read fails with an error, not with a table that is not ours, and is tried again.
  for (int attempt = 0; attempt < kRecognitionAttempts && !recognised; ++attempt) {
    if (attempt > 0) QThread::msleep(kRecognitionRetryMs);
    bool readFailed = false;
    for (const QString& uri : uris) {
      const QString name = newConnectionName();
      {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(uri);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1")
                                 .arg(kBusyTimeoutMs));
        m_openError.clear();
        recognised = db.open() && readForm(db);
        if (!recognised && !m_openError.isEmpty()) readFailed = true;
        db.close();
      }
      QSqlDatabase::removeDatabase(name);
      if (recognised) break;
    }
    if (!readFailed) break;
  }
  m_openError.clear();  // a file that is no SQLite database simply holds no song table
  return recognised;
}

bool SongTable::readForm(const QSqlDatabase& db) {
  QSqlQuery info(db);
  if (!info.exec(QStringLiteral("PRAGMA table_info(songs)"))) {
    m_openError = sqliteText(info.lastError());
    return false;
  }
  QStringList columns;
  while (info.next()) {
    const QString column = info.value(1).toString().toLower();
    columns << column;
    if (column == QLatin1String("album")) {
      m_textWidth = declaredWidth(info.value(2).toString()) == kOldTextWidth ? kOldTextWidth : kTextWidth;
    }
  }
  for (const char* needed :
       {"skladba_id", "serial", "disklab", "interpret", "skladba", "album", "velkost", "sekundy", "subor"}) {
    if (!columns.contains(QLatin1String(needed))) return false;
  }
  m_hasTrack = columns.contains(QLatin1String("track"));
  return true;
}

bool SongTable::enableWal() {
  // Writes only now that the file is known to be ours; a read-only file stays as it is.
  QSqlQuery query(database());
  bool done = query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
  done = query.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) && done;
  for (const char* statement : kIndexStatements) done = query.exec(QString::fromLatin1(statement)) && done;
  if (!done) qCInfo(lcCore) << "left as it was:" << m_filePath << sqliteText(query.lastError());
  return done;
}

QString SongTable::damage() {
  if (!m_recognised) return QStringLiteral("no song table is open");
  m_query1.finish();
  if (!m_query1.exec(QStringLiteral("PRAGMA quick_check(1)"))) return sqliteText(m_query1.lastError());
  QString verdict = m_query1.next() ? m_query1.value(0).toString() : sqliteText(m_query1.lastError());
  m_query1.finish();
  if (verdict == QLatin1String("ok")) return {};
  qCWarning(lcCore) << m_filePath << "is damaged:" << verdict;
  return verdict;
}

bool SongTable::AddTrackField() {
  if (!m_recognised) return false;
  if (m_hasTrack) return true;
  m_query1.finish();
  if (!m_query1.exec(QStringLiteral("ALTER TABLE songs ADD track INTEGER "))) return false;
  m_hasTrack = true;
  m_insert = QSqlQuery(database());  // its statement was prepared for the old columns
  return true;
}

InsertResult SongTable::InsertSong(const TSongInfo& song) {
  auto refused = [&](const QString& why, int code = 0) {
    qCWarning(lcCore) << "row refused:" << song.subor << why;
    return InsertResult{false, why, code};
  };
  if (!m_recognised) return refused(QStringLiteral("no song table is open"));
  // The keys are made here, so that no writer of rows needs a fill afterwards.
  const QString keyColumns =
      m_hasSortKeys ? QStringLiteral(", skladba_key, interpret_key, album_key") : QString();
  const QString keyValues = m_hasSortKeys ? QStringLiteral(", :i_ksk, :i_kin, :i_kal") : QString();
  if (m_insert.lastQuery().isEmpty() &&
      !m_insert.prepare(
          QStringLiteral("insert into songs( serial, disklab, skladba, interpret, album, velkost, "
                         "sekundy, track, subor%1)"
                         " values(:i_ser, :i_lab, :i_skl, :i_int, :i_alb, :i_vel, :i_sek, :i_trk, "
                         ":i_sub%2)")
              .arg(keyColumns, keyValues))) {
    const QString why = sqliteText(m_insert.lastError());
    m_insert = QSqlQuery(database());
    return refused(why);
  }
  const QString title = song.skladba.left(m_textWidth);
  const QString artist = song.interpret.left(m_textWidth);
  const QString album = song.album.left(m_textWidth);
  m_insert.bindValue(QStringLiteral(":i_ser"), song.serial);
  m_insert.bindValue(QStringLiteral(":i_lab"), song.disklab.left(kDiskLabelWidth));
  m_insert.bindValue(QStringLiteral(":i_skl"), title);
  m_insert.bindValue(QStringLiteral(":i_int"), artist);
  m_insert.bindValue(QStringLiteral(":i_alb"), album);
  m_insert.bindValue(QStringLiteral(":i_vel"), song.velkost);
  m_insert.bindValue(QStringLiteral(":i_sek"), song.sekundy);
  m_insert.bindValue(QStringLiteral(":i_trk"), song.track);
  m_insert.bindValue(QStringLiteral(":i_sub"), song.subor);
  if (m_hasSortKeys) {
    m_insert.bindValue(QStringLiteral(":i_ksk"), sortKey(title));
    m_insert.bindValue(QStringLiteral(":i_kin"), sortKey(artist));
    m_insert.bindValue(QStringLiteral(":i_kal"), sortKey(album));
  }
  const bool inserted = m_insert.exec();
  const QString why = inserted ? QString() : sqliteText(m_insert.lastError());
  // The driver's native code is the statement's own result, possibly extended
  // (a trigger's RAISE(ABORT) is SQLITE_CONSTRAINT_TRIGGER): its low byte is the primary code.
  const int code = inserted ? 0 : (m_insert.lastError().nativeErrorCode().toInt() & 0xFF);
  m_insert.finish();
  return inserted ? InsertResult{true, {}} : refused(why, code);
}

bool SongTable::DeleteSongs(int id) {
  if (!m_recognised) return false;
  m_query1.finish();
  QString statement = QStringLiteral("delete from songs");
  if (id >= 0) statement += QStringLiteral("\n where skladba_id = :d_skl");
  if (!m_query1.prepare(statement)) return false;
  if (id >= 0) m_query1.bindValue(QStringLiteral(":d_skl"), id);
  const bool deleted = m_query1.exec();
  m_query1.finish();
  return deleted;
}

int SongTable::CountSongs() {
  if (!m_recognised) return 0;
  m_query1.finish();
  if (!m_query1.exec(QStringLiteral("select count(*) as pocet from songs")) || !m_query1.next()) return 0;
  const int count = m_query1.value(0).toInt();
  m_query1.finish();
  return count;
}

QStringList SongTable::dropIndexes() {
  QStringList statements;
  if (!m_recognised) return statements;
  m_query1.finish();
  QStringList names;
  if (m_query1.exec(QStringLiteral("select name, sql from sqlite_master where type = 'index' and tbl_name = "
                                   "'songs' and sql is not null"))) {
    while (m_query1.next()) {
      names << m_query1.value(0).toString();
      statements << m_query1.value(1).toString();
    }
  }
  m_query1.finish();
  for (qsizetype i = 0; i < names.size();) {
    // Names as SQLite keeps them, quoted as identifiers.
    const QString name = QLatin1Char('"') +
                         QString(names[i]).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                         QLatin1Char('"');
    if (m_query1.exec(QStringLiteral("DROP INDEX ") + name)) {
      ++i;
    } else {
      qCInfo(lcCore) << "index" << names[i] << "of" << m_filePath
                     << "kept:" << sqliteText(m_query1.lastError());
      names.removeAt(i);
      statements.removeAt(i);
    }
  }
  m_query1.finish();
  return statements;
}

bool SongTable::createIndexes(const QStringList& statements) {
  if (!m_recognised) return false;
  m_query1.finish();
  bool made = true;
  for (const QString& statement : statements) {
    if (!m_query1.exec(statement)) {
      qCWarning(lcCore) << "cannot make an index of" << m_filePath << sqliteText(m_query1.lastError());
      made = false;
    }
  }
  m_query1.finish();
  return made;
}

bool SongTable::transaction() { return m_recognised && database().transaction(); }
bool SongTable::commit() { return database().commit(); }
void SongTable::rollback() { database().rollback(); }

bool SongTable::inTransaction() const {
  sqlite3* db = handleOf(database());
  return db && sqlite3_get_autocommit(db) == 0;
}

QString SongTable::lastError() const {
  sqlite3* db = handleOf(database());
  return db ? QString::fromUtf8(sqlite3_errmsg(db)) : sqliteText(database().lastError());
}

sqlite3* SongTable::handle() const { return handleOf(database()); }

int SongTable::lastErrorCode() const {
  sqlite3* db = handle();
  return db ? (sqlite3_errcode(db) & 0xFF) : SQLITE_ERROR;
}

void SongTable::setLockWait(bool wait) {
  if (sqlite3* connection = handle())
    sqlite3_busy_handler(connection, wait ? &SongTable::onBusy : nullptr, this);
}

void SongTable::setBusyTimeout(int ms) { busyTimeoutMs = ms; }
int SongTable::busyTimeout() { return busyTimeoutMs; }

void SongTable::setWaitStop(std::function<bool()> stop) {
  const std::lock_guard<std::mutex> lock(waitStopMutex);
  waitStop = std::move(stop);
}

bool SongTable::waitForLock(QElapsedTimer& since, int count, const std::function<bool()>& stopped) {
  if (count == 0) since.start();
  if (stopped()) return false;
  const qint64 left = busyTimeoutMs - since.elapsed();
  if (left <= 0) return false;
  QThread::msleep(ulong(std::min<qint64>(left, kBusySleepMs)));
  return !stopped();
}

int SongTable::onBusy(void* table, int count) {
  return waitForLock(static_cast<SongTable*>(table)->m_busySince, count, waitStopped) ? 1 : 0;
}

SongTable::FilePlace SongTable::filePlace() const {
  quint64 device = 0, inode = 0;
  if (fileId(m_filePath, device, inode) && device == m_fileDevice && inode == m_fileInode)
    return FilePlace::Same;
  const QDir folder = QFileInfo(m_filePath).absoluteDir();
  for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (fileId(folder.filePath(entry), device, inode) && device == m_fileDevice && inode == m_fileInode)
      return FilePlace::Moved;
  }
  return FilePlace::Gone;
}

QString SongTable::songListSelect() {
  return QStringLiteral(
      "select skladba_id, serial, disklab, skladba, interpret, album, sekundy, velkost, track from songs d");
}

bool SongTable::attachScratch(QString* error) {
  detachScratch();
  auto fail = [error](const QString& why) {
    qCWarning(lcCore) << "no scratch database:" << why;
    if (error) *error = why;
    return false;
  };
  if (!m_scratchPath.isEmpty()) return fail(QStringLiteral("the last one is still in use"));
  // An empty file is an empty database.
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/sonarch-scratch-XXXXXX.db"));
  file.setAutoRemove(false);
  if (!file.open()) return fail(file.errorString());
  const QString path = file.fileName();
  file.close();
  QSqlQuery query(database());
  query.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(QLatin1String(kScratchSchema)));
  query.addBindValue(path);
  if (!query.exec()) {
    QFile::remove(path);
    return fail(query.lastError().text());
  }
  m_scratchPath = path;
  // What it holds is made again by the command that needs it: no journal on the disk.
  for (const char* pragma : {"journal_mode=MEMORY", "synchronous=OFF"})
    query.exec(QStringLiteral("PRAGMA %1.%2").arg(QLatin1String(kScratchSchema), QLatin1String(pragma)));
  return true;
}

void SongTable::detachScratch() {
  if (m_scratchPath.isEmpty()) return;
  QSqlQuery query(database());
  if (!query.exec(QStringLiteral("DETACH DATABASE %1").arg(QLatin1String(kScratchSchema)))) {
    // A statement of this connection still reads it: the next attach says so.
    qCWarning(lcCore) << "scratch database kept:" << query.lastError().text();
    return;
  }
  QFile::remove(m_scratchPath);
  m_scratchPath.clear();
}
