/*
 * Plays the part of a media player on D-Bus without any sound: a Take call stores the file and
 * starts a clock, and the clock alone decides how long the song lasts. Bus calls arrive in
 * handleMessage(), which changes that state or answers from properties(). Whether a song is
 * playing is worked out anew at each question, so no timer or event is needed to end it.
 */
#include "support/test_mpris_player.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QUrl>

namespace {

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kTest = QStringLiteral("org.sonarch.TestPlayer");

}  // namespace

TestMprisPlayer::TestMprisPlayer(const QDBusConnection& bus, const QString& name, int songMs)
    : m_bus(bus), m_service(QStringLiteral("org.mpris.MediaPlayer2.") + name), m_songMs(songMs) {
  // The object comes first, so that a client that sees the service name already finds something
  // answering at the path. If the object cannot be registered, the name is not requested.
  m_registered = m_bus.registerVirtualObject(kPath, this) && m_bus.registerService(m_service);
}

TestMprisPlayer::~TestMprisPlayer() {
  m_bus.unregisterService(m_service);
  m_bus.unregisterObject(kPath);
}

QString TestMprisPlayer::handOverScript() const {
  // dbus-send sends a signal unless told otherwise, and a signal is no call of Take.
  return QStringLiteral(
             "#!/bin/sh\nexec dbus-send --session --type=method_call --dest=%1 %2 %3.Take string:\"$1\"\n")
      .arg(m_service, kPath, kTest);
}

QString TestMprisPlayer::introspect(const QString&) const { return {}; }

bool TestMprisPlayer::playing() const {
  // With songMs 2000, a file taken is playing at 1999 ms and over at 2000 ms. Stop and Quit end it
  // sooner through m_stopped.
  return !m_file.isEmpty() && !m_stopped && m_clock.isValid() && m_clock.elapsed() < m_songMs;
}

QVariantMap TestMprisPlayer::properties() const {
  QVariantMap metadata;
  // Once the song is over the map stays empty, so a client sees neither a track id nor a URL.
  if (playing()) {
    metadata.insert(QStringLiteral("mpris:trackid"),
                    QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/sonarch/track/1"))));
    metadata.insert(QStringLiteral("xesam:url"), QUrl::fromLocalFile(m_file).toString());
  }
  return {
      {QStringLiteral("PlaybackStatus"), playing() ? QStringLiteral("Playing") : QStringLiteral("Stopped")},
      {QStringLiteral("Position"), qlonglong(playing() ? m_clock.elapsed() * 1000 : 0)},
      {QStringLiteral("Metadata"), metadata},
      {QStringLiteral("Shuffle"), false},
      {QStringLiteral("LoopStatus"), QStringLiteral("None")},
      {QStringLiteral("Volume"), 1.0},
  };
}

bool TestMprisPlayer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  const QString interface = message.interface();
  const QString member = message.member();
  const QList<QVariant> arguments = message.arguments();
  // This empty reply stands for the calls that return nothing; the branches below replace it when
  // there is a value or an error to send.
  QDBusMessage reply = message.createReply();
  if (interface == kTest && member == QLatin1String("Take") && arguments.size() == 1) {
    m_file = arguments.first().toString();
    m_taken << m_file;
    m_stopped = false;
    // Starting the clock again lets a new file replace one still playing, with its full length
    // ahead of it.
    m_clock.start();
  } else if (interface == kProperties && member == QLatin1String("GetAll")) {
    reply = message.createReply(QVariant::fromValue(properties()));
  } else if (interface == kProperties && member == QLatin1String("Get") && arguments.size() == 2) {
    const QString name = arguments.at(1).toString();
    // Answered here because the map from properties() has no such entry.
    if (name == QLatin1String("HasTrackList"))
      reply = message.createReply(QVariant::fromValue(QDBusVariant(false)));
    else
      reply = message.createReply(QVariant::fromValue(QDBusVariant(properties().value(name))));
  } else if (interface == kProperties && member == QLatin1String("Set")) {
    // Shuffle, loop and volume are taken and forgotten.
  } else if (interface == kPlayer &&
             (member == QLatin1String("Play") || member == QLatin1String("Pause") ||
              member == QLatin1String("PlayPause") || member == QLatin1String("Seek") ||
              member == QLatin1String("SetPosition"))) {
    // Playing goes on by the clock.
  } else if (interface == kPlayer && member == QLatin1String("Stop")) {
    m_stopped = true;
  } else if (member == QLatin1String("Quit")) {
    m_stopped = true;
  } else {
    // OpenUri ends up here, which tells a client that it must hand files over another way.
    reply = message.createErrorReply(QDBusError::UnknownMethod,
                                     QStringLiteral("No such method \u201c%1\u201d").arg(member));
  }
  connection.send(reply);
  return true;
}
