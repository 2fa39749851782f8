/*
 * Lets one copy of the program per settings file receive the files of later copies over the
 * session bus. The constructor derives the bus name, handOver calls Open on whoever holds that
 * name, and listen claims it; in the holder, Open turns the call into the filesGiven signal.
 */
#include "gui/desktop/single_instance.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "gui/core/gui_log.h"

namespace {

const QString kObjectPath = QStringLiteral("/org/sonarch/Sonarch");
const QString kInterface = QStringLiteral("org.sonarch.Sonarch");
constexpr int kHandOverTimeoutMs = 5000;

}  // namespace

SingleInstance::SingleInstance(const QString& settingsFile, QObject* parent) : QObject(parent) {
  // Two installations are two programs: the name follows the settings file.
  const QByteArray hash =
      QCryptographicHash::hash(settingsFile.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  // The letter i is needed: an element of a well-known bus name may not begin with a digit, as a
  // hex hash can.
  m_service = QStringLiteral("org.sonarch.Sonarch.i") + QString::fromLatin1(hash);
}

bool SingleInstance::handOver(const QStringList& files) const {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(m_service))
    return false;
  QDBusMessage call =
      QDBusMessage::createMethodCall(m_service, kObjectPath, kInterface, QStringLiteral("Open"));
  call << files;
  // Waits at most five seconds; a timeout counts as not handed over.
  const QDBusMessage reply = bus.call(call, QDBus::Block, kHandOverTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage) {
    qCWarning(lcGui) << "the running copy did not take the files:" << reply.errorMessage();
    return false;
  }
  qCInfo(lcGui) << "files handed to the running copy:" << files;
  return true;
}

bool SingleInstance::listen() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    qCInfo(lcGui) << "no session bus: later copies of the program run on their own";
    return false;
  }
  // The object goes up before the name, so a copy that finds the name registered also finds Open
  // behind it.
  if (!bus.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots)) return false;
  if (!bus.registerService(m_service)) {
    qCInfo(lcGui) << "another copy holds" << m_service;
    bus.unregisterObject(kObjectPath);
    return false;
  }
  return true;
}

void SingleInstance::Open(const QStringList& files) {
  qCInfo(lcGui) << "files given by a later copy:" << files;
  emit filesGiven(files);
}
