/*
 * Answers where the settings file lies and whether it may be written, and passes each write on to
 * m_file, logging the ones that fail.
 */
#include "settings/settings.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "settings/settings_log.h"

QString Settings::folder() const { return path().isEmpty() ? QString() : QFileInfo(path()).absolutePath(); }

bool Settings::canWrite() const {
  if (path().isEmpty()) return false;
  // A file that does not exist yet cannot be asked for write access, so its folder is asked
  // instead: that is where the file would be created.
  const QString target = QFileInfo::exists(path()) ? path() : folder();
  return ::access(QFile::encodeName(target).constData(), W_OK) == 0;
}

bool Settings::logged(bool written, const QString& section, const QString& key) const {
  if (!written) qCWarning(lcSettings) << "cannot write" << section << key << "to" << path();
  return written;
}

bool Settings::writeString(const QString& section, const QString& key, const QString& value) {
  return logged(m_file.writeString(section, key, value), section, key);
}

bool Settings::writeInteger(const QString& section, const QString& key, int value) {
  return logged(m_file.writeInteger(section, key, value), section, key);
}

bool Settings::writeBool(const QString& section, const QString& key, bool value) {
  return logged(m_file.writeBool(section, key, value), section, key);
}
