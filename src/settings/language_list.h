#pragma once

#include <QString>
#include <QStringList>

// The languages the program can switch to: the "*.lng" files of its language folder.
struct LanguageList {
  QStringList names;  // as the files declare them, in the order of `files`
  QStringList files;  // full paths
};

// The language name that a language file declares ([Main] language); "unknown" when the
// file names none (or cannot be read).
QString LanguageNameOf(const QString& path);

// Every "*.lng" file of `langFolder`, ordered by file name; empty when the folder is
// missing.
LanguageList FindLanguageFiles(const QString& langFolder);

// The index of `languageFile` in `files`, letters compared without regard to case (a
// settings file may spell the path otherwise); -1 when none matches.
int IndexOfLanguageFile(const QStringList& files, const QString& languageFile);
