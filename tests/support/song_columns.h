#pragma once

#include <QStringList>

class SongTable;

// "artist|album|disk" of every song of the table, in skladba_id order: what tree edits
// change, in one line per song.
QStringList artistAlbumDisk(SongTable& table);
// The same for the table file `file`; {"unreadable"} when it holds no song table.
QStringList artistAlbumDisk(const QString& file);
