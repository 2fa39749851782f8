#include "support/private_bus.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

PrivateBus::PrivateBus() {
  const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
  if (daemon.isEmpty()) return;
  m_daemon.start(
      daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
  if (!m_daemon.waitForStarted(5000)) return;
  while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
  }
  m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
  if (m_address.isEmpty()) return;
  m_hadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
  m_previousAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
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
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000)) m_daemon.kill();
    m_daemon.waitForFinished(3000);
  }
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
  for (const QString& word : mpvArguments())
    quoted << (word.contains(QLatin1Char(' ')) ? QLatin1Char('"') + word + QLatin1Char('"') : word);
  return quoted.join(QLatin1Char(' '));
}
