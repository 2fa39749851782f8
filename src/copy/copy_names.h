#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The values of a song that a target name is made of.
struct SongNameFields {
  QString interpret;
  QString skladba;
  QString album;
  std::optional<qint64> track;  // none when the row has no track
};

// The default name pattern: track, " - ", title.
inline const QString kDefaultNamePattern = QStringLiteral("%4 - %2.mp3");

// Whether a file name can hold `c` as typed: "*", "/", ":", "?", backslash and "|" cannot.
bool isNameCharacter(QChar c);

// A text made fit for a file name: each character that isNameCharacter refuses, and each
// control character, becomes "_".
QString cleanNameText(const QString& text);

// The pattern with its codes replaced: %1 artist, %2 title, %3 album (all cleaned), %4
// the track in decimal (empty without one), %% one "%"; "%" before any other character
// stays with it; a "%" that ends the pattern is dropped.
QString formatSongName(const QString& pattern, const SongNameFields& song);

// The folders of a stored path (E:\music\rock\a.mp3 -> music, rock) to rebuild under a
// target folder, each cleaned; a drive, an empty part, "." and ".." are dropped, so that
// the folders never lead out of the target.
QStringList storedFolders(const QString& storedPath);

// The file name of a stored path (E:\music\a.mp3 -> a.mp3), cleaned.
QString storedFileName(const QString& storedPath);

// Whether `name` can stand as a file name inside a folder: not empty, not "." or "..",
// and without a slash.
bool isUsableFileName(const QString& name);
