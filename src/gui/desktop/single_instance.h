#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// One running program per settings file: a copy started while another runs (the desktop
// opening an .mp3 or a playlist, a second click on the menu entry) hands its files to
// the running one over the session bus and ends. Without a session bus every copy runs
// on its own.
class SingleInstance : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.sonarch.Sonarch")

 public:
  explicit SingleInstance(const QString& settingsFile, QObject* parent = nullptr);

  // The bus name of the copy that keeps this settings file.
  const QString& serviceName() const { return m_service; }
  // True when a running copy took the files (absolute paths); this copy then ends.
  bool handOver(const QStringList& files) const;
  // Takes the name, so that later copies hand their files here; false when there is no
  // session bus or another copy holds it.
  bool listen();

 public slots:
  // Called over the bus by a later copy.
  Q_SCRIPTABLE void Open(const QStringList& files);

 signals:
  // A later copy was started with these files (possibly none): show the window, open them.
  void filesGiven(const QStringList& files);

 private:
  QString m_service;
};
