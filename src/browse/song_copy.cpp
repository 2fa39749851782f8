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
  // `beforeAsk` runs before the user is asked (a question may wait long); false gives up.
  DiskNames(SongTable& target, const DiskNameQuestion& ask, std::function<bool()> beforeAsk)
      : m_target(target), m_ask(ask), m_beforeAsk(std::move(beforeAsk)) {}

  // The name to store for the song's disk; false when the user gave none.
  bool resolve(const TSongInfo& song, QString& name) {
    if (m_known && song.disklab == m_lastStored && song.serial == m_lastSerial) {
      name = m_lastName;
      return true;
    }
    name = FindDiskName(&m_target, song.serial, song.disklab);
    while (name.isEmpty()) {
      if (!m_ask || !m_beforeAsk() || !m_ask(song.disklab, m_field)) return false;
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
  std::function<bool()> m_beforeAsk;
  QString m_field;  // what was typed stays for the next ask of the same copy
  bool m_known = false;
  QString m_lastStored;
  qint32 m_lastSerial = 0;
  QString m_lastName;
};

SongCopyResult copyInBatches(SongTable& source, SongTable& target, const SongCopyRequest& request,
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

  // The songs are read whole first, so that a stop can say how many were left.
  QList<TSongInfo> songs;
  {
    QHash<int, TSongInfo> marked;
    SqliteRows rows(source.database(), statement);
    while (rows.next()) {
      TSongInfo song = songOf(rows);
      if (request.ids.isEmpty()) {
        songs.append(song);
      } else {
        if (request.resolvePath) song.subor = request.resolvePath(song.subor, song.serial);
        marked.insert(int(rows.integer(Id)), song);
      }
    }
    if (!rows.ok()) {
      result.error = rows.error();
      return result;
    }
    // The marked rows go in the order marked; one gone from the source meanwhile is left out.
    for (const int id : request.ids) {
      const auto found = marked.constFind(id);
      if (found != marked.constEnd()) songs.append(*found);
    }
  }

  BatchedTransaction batches(target, request.batchSize);
  DiskNames diskNames(target, askDiskName, [&batches] { return batches.commit(); });
  qsizetype next = 0;
  for (; next < songs.size(); ++next) {
    if (command && command->aborted()) {
      result.aborted = true;
      break;
    }
    TSongInfo song = songs.at(next);
    QString name;
    if (!diskNames.resolve(song, name)) {
      result.cancelled = !batches.ended();
      break;
    }
    song.disklab = name;
    if (!batches.begin()) break;
    const InsertResult inserted = target.InsertSong(song);
    if (!batches.rowDone(inserted.stored, inserted.code, inserted.error) || !batches.commitIfDue()) {
      ++next;
      break;
    }
    if (command) {
      const int done = batches.done() + batches.report().refused;
      if (done % kProgressEvery == 0)
        command->reportProgress(batches.done());
      else
        command->keepAlive();
    }
  }
  batches.finish();
  result.written = batches.report();
  result.copied = result.written.stored;
  result.refused = result.written.refused;
  result.firstRefusal = result.written.reason;
  result.notAttempted = int(songs.size() - next);
  if (result.written.ended)
    qCWarning(lcBrowse) << "copy into" << target.filePath() << "stopped:" << result.written.endReason;
  return result;
}

}  // namespace

SongCopyResult CopySongs(SongTable& source, SongTable& target, const SongCopyRequest& request,
                         const DiskNameQuestion& askDiskName, LongCommand* command) {
  return copyInBatches(source, target, request, askDiskName, command);
}
