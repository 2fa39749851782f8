#include "browse/song_copy.h"

#include <QHash>

#include "browse/browse_log.h"
#include "browse/sqlite_rows.h"
#include "browse/statement.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "import/disk_identity.h"

namespace {

constexpr int kProgressEvery = 10;

enum Column { Id, Serial, DiskName, Artist, Title, Album, Seconds, Size, Track, Path };

Statement copySelect(const SongTable& source) {
  const QString track = source.hasTrack() ? QStringLiteral("track") : QStringLiteral("0");
  return Statement(
      QStringLiteral(
          "select skladba_id, serial, disklab, interpret, skladba, album, sekundy, velkost, %1, subor"
          " from songs d")
          .arg(track));
}

TSongInfo songOf(const SqliteRows& rows) {
  TSongInfo song;
  song.serial = qint32(rows.integer(Serial));
  song.disklab = rows.text(DiskName);
  song.interpret = rows.text(Artist);
  song.skladba = rows.text(Title);
  song.album = rows.text(Album);
  song.sekundy = qint32(rows.integer(Seconds));
  song.velkost = qint32(rows.integer(Size));
  song.track = qint32(rows.integer(Track));
  song.subor = rows.text(Path);
  return song;
}

// The disk names of one copy: each run of songs of one stored disk (name and serial) is
// looked up in the target once.
class DiskNames {
 public:
  DiskNames(SongTable& target, const DiskNameQuestion& ask) : m_target(target), m_ask(ask) {}

  // The name to store for the song's disk; false when the user gave none.
  bool resolve(const TSongInfo& song, QString& name) {
    if (m_known && song.disklab == m_lastStored && song.serial == m_lastSerial) {
      name = m_lastName;
      return true;
    }
    name = FindDiskName(&m_target, song.serial, song.disklab);
    while (name.isEmpty()) {
      if (!m_ask || !m_ask(song.disklab, m_field)) return false;
      name = FindDiskName(&m_target, song.serial, m_field);
    }
    m_known = true;
    m_lastStored = song.disklab;
    m_lastSerial = song.serial;
    m_lastName = name;
    return true;
  }

 private:
  SongTable& m_target;
  const DiskNameQuestion& m_ask;
  QString m_field;  // what was typed stays for the next ask of the same copy
  bool m_known = false;
  QString m_lastStored;
  qint32 m_lastSerial = 0;
  QString m_lastName;
};

SongCopyResult copyInTransaction(SongTable& source, SongTable& target, const SongCopyRequest& request,
                                 const DiskNameQuestion& askDiskName, LongCommand* command) {
  SongCopyResult result;
  Statement statement = copySelect(source);
  if (request.ids.isEmpty()) {
    AddNodeFilter(request.node, request.options, statement);
    statement.addLine(QStringLiteral(" order by skladba_id"));
  } else {
    QStringList numbers;
    for (const int id : request.ids) numbers << QString::number(id);
    statement.addLine(QStringLiteral(" where skladba_id in (%1)").arg(numbers.join(QLatin1Char(','))));
  }

  // The marked rows go in the order marked: read them first, then walk the marks.
  QHash<int, TSongInfo> marked;
  SqliteRows rows(source.database(), statement);
  if (!request.ids.isEmpty()) {
    while (rows.next()) {
      TSongInfo song = songOf(rows);
      if (request.resolvePath) song.subor = request.resolvePath(song.subor, song.serial);
      marked.insert(int(rows.integer(Id)), song);
    }
  }
  if (!rows.ok()) {
    result.error = rows.error();
    return result;
  }

  ScopedTransaction transaction(target);
  if (!target.inTransaction()) {
    result.error = target.lastError();
    return result;
  }
  DiskNames diskNames(target, askDiskName);
  int next = 0;
  // The next song to copy; false at the end.
  auto take = [&](TSongInfo& song) {
    if (request.ids.isEmpty()) {
      if (!rows.next()) return false;
      song = songOf(rows);
      return true;
    }
    while (next < request.ids.size()) {
      const auto found = marked.constFind(request.ids.at(next++));
      if (found == marked.constEnd()) continue;  // gone from the source meanwhile
      song = *found;
      return true;
    }
    return false;
  };

  TSongInfo song;
  while (take(song)) {
    QString name;
    if (!diskNames.resolve(song, name)) {
      result.cancelled = true;
      return result;
    }
    song.disklab = name;
    if (const InsertResult inserted = target.InsertSong(song)) {
      ++result.copied;
    } else {
      if (result.refused++ == 0) result.firstRefusal = inserted.error;
    }
    const int done = result.copied + result.refused;
    if (command) {
      if (done % kProgressEvery == 0)
        command->reportProgress(result.copied);
      else
        command->keepAlive();
      if (command->aborted()) {
        result.aborted = true;
        return result;
      }
    }
  }
  if (!rows.ok()) {
    result.error = rows.error();
    return result;
  }
  if (!transaction.commit()) {
    result.error = target.lastError();
    qCWarning(lcBrowse) << "copy into" << target.filePath() << "not committed:" << result.error;
    return result;
  }
  return result;
}

}  // namespace

SongCopyResult CopySongs(SongTable& source, SongTable& target, const SongCopyRequest& request,
                         const DiskNameQuestion& askDiskName, LongCommand* command) {
  SongCopyResult result = copyInTransaction(source, target, request, askDiskName, command);
  // What was not committed was not copied.
  if (!result.ok()) result.copied = 0;
  return result;
}
