/*
 * Lists the "*.lng" files of a folder together with the names they declare, and finds a file's
 * place in that list. A path and its name are appended in the same step, so one index serves both
 * lists.
 */
#include "settings/language_list.h"

#include <QDir>

#include "settings/language_file.h"
#include "settings/settings_log.h"

QString LanguageNameOf(const QString& path) { return LanguageFile(path).languageName(); }

LanguageList FindLanguageFiles(const QString& langFolder) {
  LanguageList list;
  const QDir folder(langFolder);
  if (!folder.exists()) {
    qCInfo(lcSettings) << "no language folder" << langFolder;
    return list;
  }
  const QFileInfoList found = folder.entryInfoList({QStringLiteral("*.lng")}, QDir::Files | QDir::Readable,
                                                   QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& file : found) {
    list.files << file.absoluteFilePath();
    list.names << LanguageNameOf(file.absoluteFilePath());
  }
  return list;
}

int IndexOfLanguageFile(const QStringList& files, const QString& languageFile) {
  // cleanPath() resolves "." and ".." but does not make a path absolute: "/a/../b/sk.lng" matches
  // "/b/sk.lng".
  const QString wanted = QDir::cleanPath(languageFile);
  for (int i = 0; i < files.size(); ++i)
    if (QDir::cleanPath(files[i]).compare(wanted, Qt::CaseInsensitive) == 0) return i;
  return -1;
}
