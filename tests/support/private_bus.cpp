/*
 * Starts a dbus-daemon process for a test, connects to it, and finds the arguments for running mpv
 * with its MPRIS script. The constructor works in stages and returns at the first that fails,
 * leaving m_bus empty, which is what isUp and hasName check. The environment variable changes only
 * once the daemon has printed its address, so players have to be started after the constructor has
 * finished.
 */
#include "support/private_bus.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

PrivateBus::PrivateBus(bool anyUser) {
  const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
  if (daemon.isEmpty()) return;
  QString config = QStringLiteral("--session");
  if (anyUser) {
    m_configFile =
        QDir::temp().filePath(QStringLiteral("sonarch-bus-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".conf"));
    QFile file(m_configFile);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>\n"
        "<auth>EXTERNAL</auth><auth>ANONYMOUS</auth><allow_anonymous/>\n"
        "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "<allow eavesdrop=\"true\"/><allow own=\"*\"/><allow user=\"*\"/></policy></busconfig>\n");
    file.close();
    config = QStringLiteral("--config-file=") + m_configFile;
  }
  // --nofork keeps the daemon as the direct child that the destructor can stop, and
  // --print-address=1 sends the address to standard output, where it is read below.
  m_daemon.start(daemon, {config, QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
  if (!m_daemon.waitForStarted(5000)) return;
  // Ends with a whole line, or when nothing more arrives within five seconds or the daemon has
  // exited.
  while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
  }
  m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
  if (m_address.isEmpty()) return;
  m_hadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
  m_previousAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
  // QtDBus keeps connections by name, so a unique one keeps two PrivateBus objects apart.
  m_connectionName = QStringLiteral("test-bus-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, m_connectionName));
}

PrivateBus::~PrivateBus() {
  if (m_bus) {
    m_bus.reset();
    QDBusConnection::disconnectFromBus(m_connectionName);
  }
  if (m_hadAddress)
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_previousAddress);
  else
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  if (m_daemon.state() != QProcess::NotRunning) {
    // The daemon gets three seconds to end by itself before it is killed.
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000)) m_daemon.kill();
    m_daemon.waitForFinished(3000);
  }
  if (!m_configFile.isEmpty()) QFile::remove(m_configFile);
}

bool PrivateBus::hasName(const QString& name) const {
  return m_bus && m_bus->interface()->isServiceRegistered(name).value();
}

QStringList mpvArguments() {
  const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
  if (mpv.isEmpty()) return {};
  for (const char* script : {"/usr/lib/mpv-mpris/mpris.so", "/etc/mpv/scripts/mpris.so"}) {
    if (QFile::exists(QString::fromLatin1(script)))
      return {mpv,
              QStringLiteral("--idle"),
              QStringLiteral("--no-config"),
              QStringLiteral("--ao=null"),
              QStringLiteral("--vo=null"),
              QStringLiteral("--no-terminal"),
              QStringLiteral("--script=") + QString::fromLatin1(script)};
  }
  return {};
}

QString mpvCommand() {
  QStringList quoted;
  // A program path such as /opt/my apps/mpv becomes one quoted word, so that the space does not
  // split it. An empty list gives an empty string.
  for (const QString& word : mpvArguments())
    quoted << (word.contains(QLatin1Char(' ')) ? QLatin1Char('"') + word + QLatin1Char('"') : word);
  return quoted.join(QLatin1Char(' '));
}
