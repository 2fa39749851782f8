#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "settings/ini_file.h"

// A language file (lang/*.lng): an INI file whose values are all texts, read once (UTF-8,
// or Windows-1250 when the bytes are not valid UTF-8, as the old program's files are).
// Every key is optional: a key the file lacks changes nothing.
class LanguageFile {
 public:
  explicit LanguageFile(const QString& path);

  const QString& path() const { return m_file.path(); }
  bool exists() const { return m_file.exists(); }

  bool has(const QString& section, const QString& key) const;
  // The value; empty when absent.
  QString text(const QString& section, const QString& key) const;
  // The keys of a section as the file spells them, in file order.
  QStringList keys(const QString& section) const { return m_file.keys(section); }

  // [Main] language; "unknown" when absent.
  QString languageName() const;
  // [Main] help; empty when absent.
  QString helpName() const;

 private:
  IniFile m_file;
  QHash<QString, bool> m_present;  // "section\nkey" in lower case
};

// The help file that a language file's [Main] help names: the file of that name in
// `langFolder` (a ".hlp" or ".chm" name of an old language file stands for the ".html"
// file of the same base name) when it exists; otherwise the program's own help,
// `programFolder`/sonarch.html.
QString HelpFileFor(const QString& helpName, const QString& langFolder, const QString& programFolder);
