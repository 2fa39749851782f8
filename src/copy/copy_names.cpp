/*
 * Builds the target names of a copy from stored paths and song fields. Stored paths are split into
 * folders and a file name, while patterns are filled in code by code. Text taken from a song
 * passes through cleanNameText, which swaps each refused character for one underscore; a pattern's
 * own characters do not, so a finished name still needs isUsableFileName.
 */
#include "copy/copy_names.h"

#include <QRegularExpression>

namespace {

// The parts of a stored path, split at backslashes and slashes alike.
QStringList pathParts(const QString& storedPath) {
  static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
  return storedPath.split(separators);
}

bool isDrivePart(const QString& part) {
  return part.size() == 2 && part.at(1) == QLatin1Char(':') && part.at(0).isLetter();
}

}  // namespace

bool isNameCharacter(QChar c) {
  switch (c.unicode()) {
    case '*':
    case '/':
    case ':':
    case '?':
    case '\\':
    case '|':
      return false;
    default:
      return true;
  }
}

QString cleanNameText(const QString& text) {
  QString clean = text;
  for (QChar& c : clean) {
    if (!isNameCharacter(c) || c.category() == QChar::Other_Control) c = QLatin1Char('_');
  }
  return clean;
}

// With the pattern "%4 - %2.mp3", track 7 and title "A/B" this gives "7 - A_B.mp3".
QString formatSongName(const QString& pattern, const SongNameFields& song) {
  QString name;
  for (qsizetype at = 0; at < pattern.size(); ++at) {
    const QChar c = pattern.at(at);
    if (c != QLatin1Char('%')) {
      name += c;
      continue;
    }
    if (at + 1 == pattern.size()) break;
    const QChar code = pattern.at(++at);
    switch (code.unicode()) {
      case '1':
        name += cleanNameText(song.interpret);
        break;
      case '2':
        name += cleanNameText(song.skladba);
        break;
      case '3':
        name += cleanNameText(song.album);
        break;
      case '4':
        if (song.track) name += QString::number(*song.track);
        break;
      case '%':
        name += QLatin1Char('%');
        break;
      default:
        name += QLatin1Char('%');
        name += code;
    }
  }
  return name;
}

QStringList storedFolders(const QString& storedPath) {
  QStringList parts = pathParts(storedPath);
  // The split yields at least one part, even for an empty path, so there is one to remove.
  parts.removeLast();  // the file name
  QStringList folders;
  for (const QString& part : std::as_const(parts)) {
    // ".." is dropped, not resolved: E:\music\..\rock\a.mp3 gives music, rock.
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") || isDrivePart(part))
      continue;
    folders << cleanNameText(part);
  }
  return folders;
}

QString storedFileName(const QString& storedPath) { return cleanNameText(pathParts(storedPath).constLast()); }

bool isUsableFileName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/'));
}
