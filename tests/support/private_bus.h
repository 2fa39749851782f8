#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

// A D-Bus session bus of the test's own (dbus-daemon), so that the outside players a test
// starts never meet the desktop's players. While it lives, DBUS_SESSION_BUS_ADDRESS
// points at it, so the players that a test or the code under test starts join it.
class PrivateBus {
 public:
  // A session bus; with `anyUser`, one that also lets in clients whose own idea of their
  // user differs from the socket's (a program in a user namespace, such as VLC started
  // through `unshare --user` by root, authenticates anonymously).
  explicit PrivateBus(bool anyUser = false);
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  bool isUp() const { return m_bus && m_bus->isConnected(); }
  QDBusConnection connection() const { return *m_bus; }
  QString address() const { return m_address; }
  bool hasName(const QString& name) const;

 private:
  QProcess m_daemon;
  QString m_configFile;
  QString m_address;
  QByteArray m_previousAddress;
  bool m_hadAddress = false;
  QString m_connectionName;
  std::unique_ptr<QDBusConnection> m_bus;
};

// The command that starts mpv with its MPRIS script and no sound or picture; empty when
// mpv or the script is not installed.
QString mpvCommand();
// The same as program and arguments for QProcess.
QStringList mpvArguments();
