#include "core/song_table.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QVariant>

#include "core/sort_keys.h"
#include "core/unicode_upper.h"

namespace {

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
  {
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen()) db.close();
  }
  QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase SongTable::database() const { return QSqlDatabase::database(m_connectionName, false); }

bool SongTable::CreateSongTable(const QString& filePath) {
  // QFileInfo::exists follows links; a dangling link is a name that is taken too.
  if (QFileInfo::exists(filePath) || QFileInfo(filePath).isSymLink()) return false;
  bool created = false;
  const QString name = newConnectionName();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(filePath);
    if (db.open()) {
      QSqlQuery query(db);
      created = query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && db.transaction();
      for (const char* statement : kCreateStatements) {
        if (!created) break;
        created = query.exec(QString::fromLatin1(statement));
      }
      if (created) created = db.commit();
      query = QSqlQuery();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  if (!created) QFile::remove(filePath);
  return created;
}

bool SongTable::open() {
  if (m_recognised) return true;
  const QFileInfo info(m_filePath);
  if (!info.isFile()) return false;  // also keeps SQLite from creating a missing file
  QSqlDatabase db = database();
  if (!db.isOpen() && !db.open()) return false;
  if (!readForm()) {
    db.close();
    return false;
  }
  m_query1 = QSqlQuery(db);
  m_insert = QSqlQuery(db);
  m_recognised = true;
  registerUnicodeUpper(db);
  enableWal();
  prepareSortKeys(db);  // a file we may not write sorts by its texts' bytes
  return true;
}

bool SongTable::readForm() {
  QSqlQuery info(database());
  if (!info.exec(QStringLiteral("PRAGMA table_info(songs)"))) return false;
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

void SongTable::enableWal() {
  // Writes only now that the file is known to be ours; a read-only file stays as it is.
  QSqlQuery query(database());
  query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
  query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
  for (const char* statement : kIndexStatements) query.exec(QString::fromLatin1(statement));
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

bool SongTable::InsertSong(const TSongInfo& song) {
  if (!m_recognised) return false;
  if (m_insert.lastQuery().isEmpty() &&
      !m_insert.prepare(QStringLiteral(
          "insert into songs( serial, disklab, skladba, interpret, album, velkost, sekundy, track, subor)"
          " values(:i_ser, :i_lab, :i_skl, :i_int, :i_alb, :i_vel, :i_sek, :i_trk, :i_sub)"))) {
    m_insert = QSqlQuery(database());
    return false;
  }
  m_insert.bindValue(QStringLiteral(":i_ser"), song.serial);
  m_insert.bindValue(QStringLiteral(":i_lab"), song.disklab.left(kDiskLabelWidth));
  m_insert.bindValue(QStringLiteral(":i_skl"), song.skladba.left(m_textWidth));
  m_insert.bindValue(QStringLiteral(":i_int"), song.interpret.left(m_textWidth));
  m_insert.bindValue(QStringLiteral(":i_alb"), song.album.left(m_textWidth));
  m_insert.bindValue(QStringLiteral(":i_vel"), song.velkost);
  m_insert.bindValue(QStringLiteral(":i_sek"), song.sekundy);
  m_insert.bindValue(QStringLiteral(":i_trk"), song.track);
  m_insert.bindValue(QStringLiteral(":i_sub"), song.subor);
  const bool inserted = m_insert.exec();
  m_insert.finish();
  return inserted;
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

bool SongTable::transaction() { return m_recognised && database().transaction(); }
bool SongTable::commit() { return database().commit(); }
void SongTable::rollback() { database().rollback(); }

QString SongTable::songListSelect() {
  return QStringLiteral(
      "select skladba_id, serial, disklab, skladba, interpret, album, sekundy, velkost, track from songs d");
}
