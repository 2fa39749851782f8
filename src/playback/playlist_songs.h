#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "browse/node_filter.h"
#include "browse/node_path.h"
#include "browse/song_grid.h"
#include "playback/playlist.h"

class LongCommand;
class SongTable;

// How songs of a database become playlist entries.
struct PlaylistSongRules {
  // "Do playlistu vkladať iba existujúce skladby" (OnlyExistFiles): a song whose file
  // is in no drive is skipped; otherwise it is taken with the CD drive's letter.
  bool onlyExistFiles = true;
  // The drive list, the CD drive letter and the file check that resolve stored paths.
  DriveContext drives;
};

// The entry of one song, its stored path already resolved (ResolveDrive: "?" as the
// first character when no drive holds the file); nothing when it is to be skipped.
std::optional<TPlaylistEntry> songEntry(const QString& interpret, const QString& skladba,
                                        const QString& resolvedPath, const QString& sekundy,
                                        const PlaylistSongRules& rules);

struct PlaylistSongs {
  QList<TPlaylistEntry> entries;
  int skipped = 0;       // songs left out for a missing file
  QString error;         // the database's reason when reading stopped; the entries before stay
  bool stopped = false;  // the command was aborted
};

// The songs that a tree node selects (AddNodeFilter with `options`), in the order of
// `sortClause` (" order by ...", or empty), by one statement. `command`, when given,
// hears the count of entries after every tenth one and may abort.
PlaylistSongs ReadNodeSongs(SongTable& table, const NodePath& node, const FilterOptions& options,
                            const QString& sortClause, const PlaylistSongRules& rules,
                            LongCommand* command = nullptr);

// The songs with these ids in the order given (the grid's marked rows).
PlaylistSongs ReadMarkedSongs(SongTable& table, const QList<int>& ids, const PlaylistSongRules& rules);

// Lengths (sekundy as text) of the songs stored at these paths, by one pass over the
// table. The drive letter is not compared: it only stands for the drive of the disk.
QHash<QString, QString> ReadSongLengths(SongTable& table, const QStringList& paths);
