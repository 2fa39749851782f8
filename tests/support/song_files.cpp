/*
 * Makes trees of small MP3 files for tests: the sound is encoded on the first call of smallMp3(),
 * and those bytes are then written out for each path.
 */
#include "support/song_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/mp3_maker.h"

const QByteArray& smallMp3() {
  static const QByteArray bytes = [] {
    Mp3Recipe recipe;
    recipe.seconds = 0.1;
    recipe.channels = 1;
    recipe.sampleRate = 22050;
    recipe.bitrate = 32;
    return encodeMp3(recipe);
  }();
  return bytes;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList makeMp3Tree(const QString& folder, int count, int perFolder) {
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    // perFolder must not be 0. With 10 to a folder, file 123 has box 12 and becomes
    // d1/s2/song00123.mp3.
    const int box = i / perFolder;
    const QString path = QStringLiteral("%1/d%2/s%3/song%4.mp3")
                             .arg(folder)
                             .arg(box / 10)
                             .arg(box % 10)
                             .arg(i, 5, 10, QLatin1Char('0'));
    // A file that could not be written is left out, so the list can be shorter than count.
    if (writeBytes(path, smallMp3())) paths << path;
  }
  return paths;
}
