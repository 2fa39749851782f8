#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

// A small MPRIS player in the test's own process, as outside players without OpenUri
// (Audacious 4.2) look on the bus: it answers UnknownMethod to OpenUri and takes a file
// only through the method org.sonarch.TestPlayer.Take, which the script that
// handOverScript() writes calls, as a player's own command line does. A file taken
// plays for `songMs` and then the player stops and names no song, as mpv does.
class TestMprisPlayer : public QDBusVirtualObject {
 public:
  TestMprisPlayer(const QDBusConnection& bus, const QString& name, int songMs);
  ~TestMprisPlayer() override;

  bool isRegistered() const { return m_registered; }
  // The files taken, in order.
  QStringList taken() const { return m_taken; }
  // The text of a shell script that hands its argument to this player.
  QString handOverScript() const;

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  bool playing() const;
  QVariantMap properties() const;

  QDBusConnection m_bus;
  QString m_service;
  int m_songMs;
  bool m_registered = false;
  QString m_file;
  QElapsedTimer m_clock;  // runs from the start of the file taken last
  bool m_stopped = false;
  QStringList m_taken;
};
