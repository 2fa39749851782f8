#pragma once

#include <QList>
#include <QString>
#include <atomic>
#include <functional>

class LongCommand;
class SongTable;
class Statement;
struct sqlite3;

// Changes of many songs made in batches of ids, so that a change of a million songs
// keeps the window alive, shows its progress and can be stopped: each batch of ids goes
// into a temporary table, one statement changes its songs, and the batch is committed on
// its own. A stop keeps the batches committed before it.

// What a batched change did: every id given is either changed or failed, unless the
// command was stopped (then the ids after the last committed batch are neither).
struct BatchedChange {
  int changed = 0;
  // Ids whose song stayed as it was: the table refused it, or no such song was there.
  int failed = 0;
  bool stopped = false;
  // SQLite's reason of the first refusal; empty when none.
  QString error;
};

// The ids of the songs that `select` (a statement whose first column is skladba_id)
// gives, read with the command's keep-alive. False with *error when it fails.
bool SelectSongIds(SongTable& table, const Statement& select, QList<int>& ids, QString* error,
                   LongCommand* command = nullptr);

// Runs `change` ("update songs set ..." or "delete from songs", with its bound values)
// on the songs of `ids`, batch by batch. A batch that the table refuses as a whole is
// tried song by song when `songBySong` is set, so that one refused song keeps only
// itself; otherwise the change ends there. Progress is the number of ids handled.
BatchedChange ChangeSongsInBatches(SongTable& table, const QList<int>& ids, const Statement& change,
                                   LongCommand* command, bool songBySong);

// Deletes the marked songs (their ids) as sets, as above, song by song where refused.
BatchedChange DeleteMarkedSongs(SongTable& table, const QList<int>& ids, LongCommand* command = nullptr);

// The same on a connection of the calling thread's own (a SideConnection), in far larger
// sets, each committed on its own; `stopped` is asked between sets (a stop that
// interrupts a set's statement rolls that set back), `progress` counts the ids handled.
BatchedChange DeleteSongsOn(sqlite3* db, const QList<int>& ids, const std::function<bool()>& stopped,
                            std::atomic<int>& progress);
