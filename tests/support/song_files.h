#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Song files for import tests: one short MP3 encoded once per program and copied as
// often as needed, so that thousands of files cost little.

// A tenth of a second of sine, mono, without a tag.
const QByteArray& smallMp3();

// Writes `bytes` at `path`, making its folders; false when it cannot.
bool writeBytes(const QString& path, const QByteArray& bytes);

// `count` copies of smallMp3() below `folder`, `perFolder` to a folder, in folders two
// levels deep (d0/s0/song0000.mp3, ...). Answers the files' paths in the order made.
QStringList makeMp3Tree(const QString& folder, int count, int perFolder = 10);
