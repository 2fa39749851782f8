#pragma once

#include <QString>
#include <QtGlobal>

// The song data a path template can set. The caller fills it with the song's current
// values; MatchPathTemplate replaces those the template names. Texts hold at most
// kTemplateFieldLength characters, the track one byte.
struct TemplateResult {
  QString artist;
  QString title;
  QString album;
  quint8 track = 0;
};

constexpr qsizetype kTemplateFieldLength = 255;

// Reads song data out of a catalogue path (E:\Queen\01 - One Vision.mp3) by a template
// such as "?:\%1\?? - %2.mp3": %1 artist, %2 title, %3 album, %4 track; "?" and every
// other character stand for one path character each (other characters are not compared),
// "*" for one or more. A capture ends at the first place where the template character
// after it and the literal characters after that fit the path, and never takes the
// path's last character unless it starts there. Every captured field replaces the
// record's (an empty capture too); a track that is not a number leaves the track alone,
// and a template without "%4" sets it to 0. Never fails and never reads outside either
// text, whatever they hold; characters are code points, surrogate pairs are never split.
void MatchPathTemplate(const QString& pathTemplate, const QString& path, TemplateResult& record);
