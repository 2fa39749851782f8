/*
 * Drives an outside music player over D-Bus by turning each request into a command and polling the
 * player's properties for its state. A command goes through issue, which looks up the bus name and
 * then sends the command, queues it while a start is pending, or drops it. Readings run the other
 * way: Status and WinampPosition answer from stored values and trigger refresh, whose reply
 * takeProperties turns into status, position and the song's end. Both paths share
 * m_commandGeneration, which voids readings asked for before a newer transport command. The
 * readings only advance while a caller keeps asking, since the one timer here serves the start.
 */
#include "playback/mp3_player.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "playback/outside_player.h"
#include "playback/playback_log.h"

namespace {

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kTrackList = QStringLiteral("org.mpris.MediaPlayer2.TrackList");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// The MPRIS path that stands for "no track"; a reading that carries it counts as the song being
// gone.
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

constexpr int kStartPollMs = 100;
// The least age in milliseconds of a reference position before an unmoved position is believed.
constexpr qint64 kSteadyReadingMs = 200;

// The comparison is case-sensitive, and a missing property arrives as empty text, so both an odd
// spelling and no answer give mp3Unknown.
TMP3Status statusOf(const QString& playbackStatus) {
  if (playbackStatus == QLatin1String("Playing")) return TMP3Status::mp3Playing;
  if (playbackStatus == QLatin1String("Paused")) return TMP3Status::mp3Pause;
  if (playbackStatus == QLatin1String("Stopped")) return TMP3Status::mp3Stop;
  return TMP3Status::mp3Unknown;
}

// A bus name element allows letters, digits, "_" and "-" only.
QString mprisName(const QString& command) {
  // For "/usr/bin/mpv --idle" the first word is "/usr/bin/mpv" and the result "mpv";
  // "My.Player.exe" becomes "my_player", since the ending goes before the dot is replaced.
  const QStringList words = QProcess::splitCommand(command);
  if (words.isEmpty()) return {};
  QString name = QFileInfo(words.first()).fileName().toLower();
  if (name.endsWith(QLatin1String(".exe"))) name.chop(4);
  name.replace(QRegularExpression(QStringLiteral("[^a-z0-9_-]")), QStringLiteral("_"));
  // An element of a bus name may not begin with a digit, so "2play" becomes "_2play".
  if (!name.isEmpty() && name.front().isDigit()) name.prepend(QLatin1Char('_'));
  return name;
}

}  // namespace

TMP3Player::TMP3Player(QObject* parent) : TMP3Player(QDBusConnection::sessionBus(), parent) {}

TMP3Player::TMP3Player(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus) {
  // The timer is only set up here; StartWinamp starts it, and waitForStart or CloseWinamp stops
  // it.
  m_startPoll.setInterval(kStartPollMs);
  connect(&m_startPoll, &QTimer::timeout, this, &TMP3Player::waitForStart);
}

TMP3Player::~TMP3Player() = default;

void TMP3Player::setWinAmpPath(const QString& path) {
  m_path = path;
  const QString name = mprisName(path);
  // Changing only the arguments, as from "mpv" to "mpv --idle", keeps the name, so what is known
  // of the running player stays valid.
  if (name != m_name) {
    m_name = name;
    forgetPlayer();
  }
}

QString TMP3Player::DefaultWinAmpPath() { return OutsidePlayerOnPath(); }

// Resets what holds for one bus name only. The −1 marks make the next shuffle and repeat settings
// go out again to the new player. The queue, the file name and the started process id are kept, as
// they do not depend on the bus name.
void TMP3Player::forgetPlayer() {
  m_service.clear();
  m_hasTrackListKnown = false;
  m_hasTrackList = false;
  m_trackId.clear();
  m_positionMs = -1;
  m_shuffleSent = -1;
  m_repeatSent = -1;
}

// Finds the player's current bus name, or an empty text. It waits for the bus daemon, not for the
// player, so a hung player does not delay it. It also keeps m_service up to date, which refresh
// relies on.
QString TMP3Player::serviceName() {
  if (m_name.isEmpty() || !m_bus.isConnected()) return {};
  const QDBusReply<QStringList> reply = m_bus.interface()->registeredServiceNames();
  // A failed listing says nothing about the player, so m_service and its readings are kept; only a
  // listing without the name forgets them.
  if (!reply.isValid()) {
    qCWarning(lcPlayback) << "the bus does not list its names:" << reply.error().message();
    return {};
  }
  const QString base = kRoot + QLatin1Char('.') + m_name;
  const QString instance = base + QStringLiteral(".instance");
  QStringList found;
  for (const QString& service : reply.value())
    if (service == base || service.startsWith(instance)) found << service;
  if (found.isEmpty()) {
    if (!m_service.isEmpty()) forgetPlayer();
    return {};
  }
  // Sorting makes the choice the same on each call when several instances run. The order is by
  // text, so "instance100" comes before "instance20".
  found.sort();
  QString chosen;
  // With several instances, the one whose process this remote started wins, even over the plain
  // base name.
  if (m_startedPid > 0) {
    for (const QString& service : found) {
      const QDBusReply<uint> pid = m_bus.interface()->servicePid(service);
      if (pid.isValid() && qint64(pid.value()) == m_startedPid) chosen = service;
    }
  }
  if (chosen.isEmpty()) chosen = found.contains(base) ? base : found.first();
  // Another instance has its own track ids, position and settings, so the old ones must go before
  // the new name is stored.
  if (chosen != m_service) {
    forgetPlayer();
    m_service = chosen;
  }
  return m_service;
}

bool TMP3Player::WinampRunning() { return !serviceName().isEmpty(); }

bool TMP3Player::StartWinamp() {
  // A second call during a start reports success without running the program again, which would
  // give two players.
  if (m_startClock.isValid() && m_startClock.elapsed() < kStartWaitMs) return true;
  QStringList words = QProcess::splitCommand(m_path);
  if (words.isEmpty()) {
    qCWarning(lcPlayback) << "no outside player is configured";
    return false;
  }
  const QString program = words.takeFirst();
  qint64 pid = 0;
  // Success means only that the program was launched; whether it is an MPRIS player shows when its
  // name appears on the bus.
  if (!QProcess::startDetached(program, words, QString(), &pid)) {
    qCWarning(lcPlayback) << "the outside player does not start:" << m_path;
    emit startFailed();
    return false;
  }
  qCDebug(lcPlayback) << "started the outside player" << m_path << "as" << pid;
  m_startedPid = pid;
  m_startClock.start();
  m_startPoll.start();
  return true;
}

void TMP3Player::waitForStart() {
  if (WinampRunning()) {
    // The start is ended before the queue is sent: sending can emit statusChanged, and a listener
    // that calls Status would still get mp3Unknown while m_startClock is valid.
    m_startPoll.stop();
    m_startClock.invalidate();
    flushQueue();
    return;
  }
  if (m_startClock.elapsed() >= kStartWaitMs) {
    qCWarning(lcPlayback) << "the outside player did not come up within" << kStartWaitMs << "ms;"
                          << m_queue.size() << "commands dropped";
    // The start is ended before the owners of dropped commands are told, so a command they give in
    // reply does not join a queue whose start is over, and a listener of startFailed can start the
    // player again.
    m_startPoll.stop();
    m_startClock.invalidate();
    dropCommands();
    emit startFailed();
  }
}

// Sends at once only when nothing waits, so a new command cannot overtake older ones. The callback
// gets the bus name at sending time, because it may not exist yet when the command is given.
// Whatever must reflect the moment of the request has to be captured by value.
void TMP3Player::issue(Command::Kind kind, std::function<void(const QString&)> send,
                       std::function<void()> dropped) {
  const QString service = serviceName();
  if (!service.isEmpty() && m_queue.isEmpty()) {
    send(service);
    return;
  }
  if (m_startClock.isValid()) {
    m_queue.append(Command{kind, std::move(send), std::move(dropped)});
    return;
  }
  if (!service.isEmpty()) {  // a start that ended while commands waited
    m_queue.append(Command{kind, std::move(send), std::move(dropped)});
    flushQueue();
    return;
  }
  qCDebug(lcPlayback) << "the outside player is not running; a command is dropped";
  if (dropped) dropped();
}

void TMP3Player::dropCommands(const std::function<bool(const Command&)>& which) {
  QList<Command> dropped;
  // Selected commands leave the queue and the others keep their order; erase returns the next
  // element, so the iterator advances only in the other branch.
  for (auto it = m_queue.begin(); it != m_queue.end();) {
    if (!which || which(*it)) {
      dropped.append(std::move(*it));
      it = m_queue.erase(it);
    } else {
      ++it;
    }
  }
  // Told only now: what a dropped command's owner does next may give new commands.
  for (const Command& command : dropped)
    if (command.dropped) command.dropped();
}

void TMP3Player::flushQueue() {
  const QString service = serviceName();
  if (service.isEmpty()) return;
  // The queue is emptied before the first send, so the loop runs over a list that no listener
  // reached through a send can change.
  const QList<Command> queue = std::move(m_queue);
  m_queue.clear();
  for (const Command& command : queue) command.send(service);
}

void TMP3Player::call(const QString& service, const QString& interface, const QString& method,
                      const QList<QVariant>& arguments, std::function<void(const QString& error)> answered) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, kPath, interface, method);
  message.setArguments(arguments);
  // The watcher belongs to this object, so an answer that comes after its destruction runs no
  // callback.
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kCallTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [method, answered = std::move(answered)](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            QString error;
            if (done->isError()) {
              error = done->error().message();
              // An empty text means success to the caller, so an error without a message passes on
              // its name instead.
              if (error.isEmpty()) error = done->error().name();
              qCWarning(lcPlayback) << "the outside player refused" << method << ":" << error;
            }
            if (answered) answered(error);
          });
}

void TMP3Player::setProperty(const QString& service, const QString& interface, const QString& name,
                             const QVariant& value) {
  // The Set method of the D-Bus properties interface takes its value as a variant, hence the
  // QDBusVariant wrapper around the plain value.
  call(service, kProperties, QStringLiteral("Set"),
       {interface, name, QVariant::fromValue(QDBusVariant(value))});
}

void TMP3Player::setStatus(TMP3Status status) {
  // Listeners hear of changes only, though each reading ends here.
  if (status == m_status) return;
  m_status = status;
  emit statusChanged(status);
}

void TMP3Player::setFileName(const QString& path) {
  // The comparison is with the last path given, whether or not it has been sent yet. Once the name
  // is cleared, the same path goes out again.
  if (path != m_fileName) OpenFile(path);
}

void TMP3Player::OpenFile(const QString& path) {
  m_fileName = path;
  const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
  if (!AddToPlayList) {
    // A newer song replaces a start that still waits for the player.
    dropCommands([](const Command& c) { return c.kind == Command::Transport; });
  }
  // Copied now, so a command that waits in the queue keeps the choice made when the song was
  // given. m_hasTrackList is read at sending, since only a running player can tell it.
  const bool append = AddToPlayList;
  issue(Command::Transport, [this, uri, append, path](const QString& service) {
    beginSong();
    if (append && m_hasTrackList) {
      call(service, kTrackList, QStringLiteral("AddTrack"),
           {uri, QVariant::fromValue(QDBusObjectPath(kNoTrack)), false});
      return;
    }
    // Taken after beginSong has counted this song, so it is this song's own number. If song 7 is
    // refused after song 8 was sent, 7 no longer equals m_songsSent and is not opened.
    const quint64 song = m_songsSent;
    call(service, kPlayer, QStringLiteral("OpenUri"), {uri}, [this, path, song](const QString& error) {
      // A player without OpenUri (Audacious) takes the file on its own command line,
      // unless another song was given meanwhile.
      if (!error.isEmpty() && song == m_songsSent) openThroughCommandLine(path);
    });
  });
}

void TMP3Player::openThroughCommandLine(const QString& path) {
  QStringList words = QProcess::splitCommand(m_path);
  if (words.isEmpty()) return;
  const QString program = words.takeFirst();
  // The path is added as one argument after the split, so spaces in it do no harm: "mpv --idle"
  // with "/m/a b.mp3" gives three words.
  words << path;
  if (!QProcess::startDetached(program, words)) {
    qCWarning(lcPlayback) << "the outside player does not take" << path << "on its command line either";
    return;
  }
  qCDebug(lcPlayback) << "handed" << path << "to the outside player's command line";
  // The player takes its time over a file given this way.
  m_sentClock.restart();
}

// Must run when a song is sent, not when it is requested, so that m_sentClock leaves out the wait
// for a starting player. Raising the generation voids readings still under way, and clearing the
// track id keeps a jump from naming the old track. The position reads 0 until the player tells
// one.
void TMP3Player::beginSong() {
  ++m_commandGeneration;
  ++m_songsSent;
  m_seenPlaying = false;
  m_songEnded = false;
  m_stoppedClock.invalidate();
  m_sentClock.restart();
  m_gaveSong = true;
  m_trackId.clear();
  m_positionMs = 0;
  m_positionClock.invalidate();
  m_referenceClock.invalidate();
}

// Clearing the file name also silences noteSongEnd and SongStartOverdue, which judge one known
// file. A refusal goes to the caller, without the command-line attempt that OpenFile makes.
void TMP3Player::OpenPlaylistFile(const QString& file, PlaylistAnswer answered) {
  // The readings then tell of whichever entry plays, not of one file.
  m_fileName.clear();
  const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
  // One answer, whichever way the command ends.
  auto answer = std::make_shared<PlaylistAnswer>(std::move(answered));
  const auto tell = [answer](bool taken, const QString& reason) {
    // The sending and the dropping callback share this one function. It is moved out and nulled
    // before it runs, so a further call finds nothing to run.
    if (!*answer) return;
    const PlaylistAnswer once = std::move(*answer);
    *answer = nullptr;
    once(taken, reason);
  };
  issue(
      Command::Transport,
      [this, uri, tell](const QString& service) {
        beginSong();
        call(service, kPlayer, QStringLiteral("OpenUri"), {uri},
             [tell](const QString& error) { tell(error.isEmpty(), error); });
      },
      [tell] { tell(false, QStringLiteral("the outside player is not running")); });
}

// Sends Stop and forgets the file name, so setFileName with the same path afterwards is sent
// again.
void TMP3Player::ClearWinampPlaylist() {
  m_fileName.clear();
  issue(Command::Transport, [this](const QString& service) {
    ++m_commandGeneration;
    call(service, kPlayer, QStringLiteral("Stop"));
    setStatus(TMP3Status::mp3Stop);
  });
}

void TMP3Player::StartWinampPlaylist() { WinampPlayButton(); }

// The status is assumed at sending so the caller sees the change at once; the raised generation
// keeps an older reading from undoing it, and the next reading corrects a wrong guess.
void TMP3Player::WinampPlayButton() {
  issue(Command::Transport, [this](const QString& service) {
    ++m_commandGeneration;
    call(service, kPlayer, QStringLiteral("Play"));
    setStatus(TMP3Status::mp3Playing);
  });
}

void TMP3Player::WinampPauseButton() {
  issue(Command::Transport, [this](const QString& service) {
    ++m_commandGeneration;
    // PlayPause toggles, so the guess flips the last known status. From stopped or unknown the
    // result cannot be foretold and is left to the next reading.
    call(service, kPlayer, QStringLiteral("PlayPause"));
    if (m_status == TMP3Status::mp3Playing)
      setStatus(TMP3Status::mp3Pause);
    else if (m_status == TMP3Status::mp3Pause)
      setStatus(TMP3Status::mp3Playing);
  });
}

void TMP3Player::WinampStopButton() {
  issue(Command::Transport, [this](const QString& service) {
    ++m_commandGeneration;
    call(service, kPlayer, QStringLiteral("Stop"));
    setStatus(TMP3Status::mp3Stop);
  });
}

// Ends a pending start and its queue first, so that nothing waiting is sent to a player being
// closed.
void TMP3Player::CloseWinamp() {
  m_startPoll.stop();
  m_startClock.invalidate();
  dropCommands();
  const QString service = serviceName();
  if (service.isEmpty()) return;
  const QDBusReply<uint> pid = m_bus.interface()->servicePid(service);
  // The process that owns the bus name must be the very one started here; a program that hands
  // over to another process has a different id and is treated as the user's own player.
  const bool ours = m_startedPid > 0 && pid.isValid() && qint64(pid.value()) == m_startedPid;
  if (ours) {
    call(service, kRoot, QStringLiteral("Quit"));
    m_startedPid = 0;
  } else if (m_gaveSong) {
    call(service, kPlayer, QStringLiteral("Stop"));
  }
  m_gaveSong = false;
  m_fileName.clear();
  ++m_commandGeneration;
  setStatus(ours ? TMP3Status::mp3Unknown : TMP3Status::mp3Stop);
}

// Gives the last known status and asks for a fresh one, so a change shows in a later call or
// through statusChanged. While a start is pending the answer is mp3Unknown, even if the name is
// already on the bus.
TMP3Status TMP3Player::Status() {
  if (m_startClock.isValid() || serviceName().isEmpty()) return TMP3Status::mp3Unknown;
  refresh();
  return m_status;
}

qint64 TMP3Player::WinampPosition() {
  if (m_startClock.isValid() || serviceName().isEmpty()) return -1;
  refresh();
  // The player is there but has not told a position yet; −1 is kept for a player that is absent.
  if (m_positionMs < 0) return 0;
  // The reading is up to one poll old; a playing song has moved on since.
  if (m_status == TMP3Status::mp3Playing && m_positionClock.isValid())
    return m_positionMs + m_positionClock.elapsed();
  return m_positionMs;
}

// MPRIS counts in microseconds, hence the factor 1000. From 60000 ms to 90000 ms, Seek gets the
// difference 30000000, while SetPosition gets the target 90000000.
void TMP3Player::WinampJumpTo(qint64 ms) {
  issue(Command::Transport, [this, ms](const QString& service) {
    if (m_trackId.isEmpty()) {
      // Without the track's id the jump is relative to the last position read.
      const qint64 from = m_positionMs < 0 ? 0 : m_positionMs;
      call(service, kPlayer, QStringLiteral("Seek"), {qlonglong((ms - from) * 1000)});
    } else {
      call(service, kPlayer, QStringLiteral("SetPosition"),
           {QVariant::fromValue(QDBusObjectPath(m_trackId)), qlonglong(ms * 1000)});
    }
    m_positionMs = ms;
    m_positionClock.restart();
    // Without this the jump itself would look like a moving position, and a stopped player would
    // be taken for a playing one.
    m_referenceClock.invalidate();
  });
}

void TMP3Player::setSongShuffle(bool on) {
  issue(Command::Setting, [this, on](const QString& service) {
    // Compared at sending, so repeated requests in the queue collapse too. The initial −1 equals
    // neither 0 nor 1, so the first request always goes out.
    if (m_shuffleSent == int(on)) return;
    m_shuffleSent = int(on);
    setProperty(service, kPlayer, QStringLiteral("Shuffle"), on);
  });
}

void TMP3Player::setSongRepeat(bool on) {
  // A Setting command stays queued when OpenFile drops the waiting Transport commands.
  issue(Command::Setting, [this, on](const QString& service) {
    if (m_repeatSent == int(on)) return;
    m_repeatSent = int(on);
    setProperty(service, kPlayer, QStringLiteral("LoopStatus"),
                on ? QStringLiteral("Playlist") : QStringLiteral("None"));
  });
}

void TMP3Player::setVolume(double volume) {
  // Values outside the range are pulled to its ends, so 1.4 is sent as 1.0.
  const double level = std::clamp(volume, 0.0, 1.0);
  issue(Command::Setting, [this, level](const QString& service) {
    setProperty(service, kPlayer, QStringLiteral("Volume"), level);
  });
}

// Allows one reading at a time, so frequent polling of a hung player does not pile up calls.
// Callers run serviceName first, so m_service is current. The generation is taken when asking, to
// be compared when the answer arrives.
void TMP3Player::refresh() {
  if (m_refreshing || m_service.isEmpty()) return;
  m_refreshing = true;
  const quint64 generation = m_commandGeneration;
  QDBusMessage message =
      QDBusMessage::createMethodCall(m_service, kPath, kProperties, QStringLiteral("GetAll"));
  message.setArguments({kPlayer});
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kCallTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, generation](QDBusPendingCallWatcher* done) {
            // Cleared before the reply is examined, so an error or a timeout does not block later
            // readings.
            m_refreshing = false;
            const QDBusPendingReply<QVariantMap> reply = *done;
            done->deleteLater();
            if (reply.isError()) {
              qCDebug(lcPlayback) << "the outside player does not answer:" << reply.error().message();
              return;
            }
            takeProperties(reply.value(), generation);
          });
  // Asked once per bus name, until forgetPlayer clears the mark. Until the answer comes, and after
  // an error, the player counts as having no track list.
  if (!m_hasTrackListKnown) {
    m_hasTrackListKnown = true;
    QDBusMessage ask = QDBusMessage::createMethodCall(m_service, kPath, kProperties, QStringLiteral("Get"));
    ask.setArguments({kRoot, QStringLiteral("HasTrackList")});
    auto* trackList = new QDBusPendingCallWatcher(m_bus.asyncCall(ask, kCallTimeoutMs), this);
    connect(trackList, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
      const QDBusPendingReply<QDBusVariant> reply = *done;
      done->deleteLater();
      m_hasTrackList = !reply.isError() && reply.value().variant().toBool();
    });
  }
}

// Works out whose song the reading describes, then corrects the status by the position, then
// updates m_seenPlaying and the song's end. setStatus comes last, so a listener of statusChanged
// already finds SongSeenPlaying and SongHasEnded up to date.
void TMP3Player::takeProperties(const QVariantMap& properties, quint64 generation) {
  // A reading asked for before the last command may describe the song before it.
  if (generation != m_commandGeneration) return;
  // Whether the reading is about the song given last: right after a new song is given,
  // the player may still tell of the one before.
  bool aboutOurSong = true;
  // The player names another song or none (mpv empties its metadata after the end).
  bool anotherSong = false;
  const QVariant metadata = properties.value(QStringLiteral("Metadata"));
  if (metadata.isValid()) {
    QVariantMap fields;
    // Qt delivers a map nested in a variant as an undecoded QDBusArgument, which must be streamed
    // out; a plain map is taken as it is.
    if (metadata.canConvert<QDBusArgument>())
      metadata.value<QDBusArgument>() >> fields;
    else
      fields = metadata.toMap();
    const QVariant trackId = fields.value(QStringLiteral("mpris:trackid"));
    // Accepts the id as an object path or as plain text, since players differ in the type they
    // send.
    m_trackId =
        trackId.canConvert<QDBusObjectPath>() ? trackId.value<QDBusObjectPath>().path() : trackId.toString();
    const QString url = fields.value(QStringLiteral("xesam:url")).toString();
    if (!m_fileName.isEmpty()) {
      const QUrl played(url);
      const QString file = played.isLocalFile() ? played.toLocalFile() : url;
      aboutOurSong = url.isEmpty() ? fields.isEmpty() || m_trackId.isEmpty() : file == m_fileName;
      anotherSong = fields.isEmpty() || m_trackId == kNoTrack || (!url.isEmpty() && file != m_fileName);
    }
  }
  const TMP3Status said = statusOf(properties.value(QStringLiteral("PlaybackStatus")).toString());
  TMP3Status status = said;
  const QVariant position = properties.value(QStringLiteral("Position"));
  if (position.isValid()) {
    const qint64 ms = position.toLongLong() / 1000;
    // Some players (mpv's script among them) go on reporting "Stopped" for a song they
    // play; a position that moved since a reading a moment ago tells the truth.
    if (status == TMP3Status::mp3Stop && m_referenceClock.isValid()) {
      // With a reference of 5000 ms and a reading of 5300 ms the song is playing whatever the
      // player says. An unmoved position keeps the former status until the reference is 200 ms
      // old; after that "Stopped" stands.
      if (ms > 0 && ms != m_referenceMs)
        status = TMP3Status::mp3Playing;
      else if (m_referenceClock.elapsed() < kSteadyReadingMs)
        status = m_status;  // too soon after the reference to tell
    }
    // The reference is renewed only once it is old enough. Were it replaced at each reading, fast
    // polling would compare positions too close together to show movement.
    if (!m_referenceClock.isValid() || m_referenceClock.elapsed() >= kSteadyReadingMs) {
      m_referenceMs = ms;
      m_referenceClock.restart();
    }
    m_positionMs = ms;
    m_positionClock.restart();
  }
  // Taken before this reading updates the flag, so one reading cannot both begin and end a song.
  const bool playedBefore = m_seenPlaying;
  // Where the player tells the position, only a position past the start counts: a player
  // says "Playing" while it still loads the file, and may never get further.
  const bool playing = position.isValid()
                           ? m_positionMs > 0
                           : status == TMP3Status::mp3Playing || status == TMP3Status::mp3Pause;
  if (aboutOurSong && playing) m_seenPlaying = true;
  // Passes what the player said, not the corrected status, because noteSongEnd does its own check
  // for a still position. Without a position −1 is passed each time, which counts as standing
  // still.
  noteSongEnd(playedBefore, anotherSong, said, position.isValid() ? m_positionMs : -1);
  setStatus(status);
}

void TMP3Player::noteSongEnd(bool playedBefore, bool anotherSong, TMP3Status said, qint64 positionMs) {
  // A song not yet seen playing cannot end, and an end once noted stays until beginSong clears it.
  if (!playedBefore || m_songEnded || m_fileName.isEmpty()) return;
  // The song seen playing is over when the player names another song or none, or when
  // it says "Stopped" with the position standing still across readings. A "Stopped"
  // alone is not enough: mpv's script says it right after it starts a file, and goes on
  // saying it for a file started while it was idle.
  if (anotherSong) {
    m_songEnded = true;
  } else if (said != TMP3Status::mp3Stop) {
    m_stoppedClock.invalidate();
  } else if (!m_stoppedClock.isValid() || positionMs != m_stoppedAtMs) {
    // Starts the count anew at each changed position. "Stopped" at 180000 ms starts the clock; the
    // same position read 450 ms later passes the 400 ms limit and ends the song.
    m_stoppedAtMs = positionMs;
    m_stoppedClock.start();
  } else if (m_stoppedClock.elapsed() >= kStillStoppedMs) {
    m_songEnded = true;
  }
  if (m_songEnded) qCDebug(lcPlayback) << "the outside player ended" << m_fileName;
}

// Counts from the sending, or from the handover on the command line when that came later. It stays
// false for a playlist, which has no file name to wait for.
bool TMP3Player::SongStartOverdue() const {
  return !m_fileName.isEmpty() && !m_seenPlaying && m_sentClock.isValid() &&
         m_sentClock.elapsed() >= kPlayWaitMs;
}
