/*
 * Loads a language file through IniFile and notes which keys its three sections hold, so that
 * has() can tell an absent key from one with an empty value, which text() cannot. HelpFileFor()
 * stands apart and turns a help name into a path.
 */
#include "settings/language_file.h"

#include <QFileInfo>

namespace {

// has() answers false for keys of other sections, even when the file holds them.
const QString kSections[] = {QStringLiteral("Main"), QStringLiteral("ListSettingsWindow"),
                             QStringLiteral("SettingsWindow")};

QString presenceKey(const QString& section, const QString& key) {
  return section.toLower() + QLatin1Char('\n') + key.toLower();
}

}  // namespace

LanguageFile::LanguageFile(const QString& path) : m_file(path) {
  for (const QString& section : kSections)
    for (const QString& key : m_file.keys(section)) m_present.insert(presenceKey(section, key), true);
}

bool LanguageFile::has(const QString& section, const QString& key) const {
  return m_present.contains(presenceKey(section, key));
}

QString LanguageFile::text(const QString& section, const QString& key) const {
  return m_file.readString(section, key);
}

QString LanguageFile::languageName() const {
  return has(kSections[0], QStringLiteral("language")) ? text(kSections[0], QStringLiteral("language"))
                                                       : QStringLiteral("unknown");
}

QString LanguageFile::helpName() const { return text(kSections[0], QStringLiteral("help")); }

QString HelpFileFor(const QString& helpName, const QString& langFolder, const QString& programFolder) {
  const QString own = programFolder + QStringLiteral("/sonarch.html");
  if (helpName.trimmed().isEmpty()) return own;
  // Only a file name counts: the help lives in the lang folder.
  QString name = QFileInfo(QString(helpName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
  const QString suffix = QFileInfo(name).suffix().toLower();
  // The dot stays: "slovak.HLP" has a suffix of three letters, so "slovak." is kept and "html"
  // added.
  if (suffix == QLatin1String("hlp") || suffix == QLatin1String("chm"))
    name = name.left(name.size() - suffix.size()) + QStringLiteral("html");
  const QString path = langFolder + QLatin1Char('/') + name;
  // A help name that ends in a slash leaves no file name; the path is then the folder itself,
  // which isFile() refuses.
  return QFileInfo(path).isFile() ? path : own;
}
