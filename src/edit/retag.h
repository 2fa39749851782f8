#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/batched_transaction.h"
#include "edit/edit_fields.h"
#include "edit/song_saver.h"

class LongCommand;
class SongTable;
class Statement;

// One song as the apply commands read it: its id, disk serial, stored path and fields.
struct RetagSong {
  int id = 0;
  qint32 serial = -1;
  QString path;  // subor, as stored
  EditFields fields;
  bool found = true;  // false for a marked id that is no longer in the table
};

// The head of a statement that reads songs for RetagSongs ("... from songs d"), to which
// the caller adds a node filter and an ordering.
QString RetagSelect(const SongTable& table);
// The songs of a statement with RetagSelect's head, in its order. False on failure,
// with the engine's text in *error.
bool ReadRetagSongs(SongTable& table, const Statement& statement, std::vector<RetagSong>& songs,
                    QString* error = nullptr);
// The songs of these ids in this order (the grid's marks); an id without a row gives a
// song with found == false.
bool ReadRetagSongs(SongTable& table, const QList<int>& ids, std::vector<RetagSong>& songs,
                    QString* error = nullptr);

// "Aplikuj na všetky" and "Aplikuj na označené" without the window: each song's own
// fields, the kept texts in the locked fields, the template applied to the song's path,
// then saved as "Ulož" saves.
struct RetagRequest {
  TemplatePattern pattern;
  // What a locked field holds for every song (the edit window's text); a locked field
  // without a kept text keeps each song's own value.
  std::optional<QString> keptTitle, keptArtist, keptAlbum, keptTrack;
  // The path that the template reads; the stored path when not given.
  std::function<QString(const RetagSong&)> pathOf;
  BatchSize batchSize;
};

struct RetagRefusal {
  int id = 0;
  SaveResult result;
};

struct RetagOutcome {
  int updated = 0;              // saved and committed
  QList<RetagRefusal> refused;  // in the order of the songs
  int lost = 0;                 // saved, but lost with a batch the database did not keep
  int notAttempted = 0;         // songs left when the command stopped
  bool aborted = false;         // stopped between songs; what was saved before stays
  BatchReport written;          // written.ended: the database took no more changes
};

// Saves the songs in batches (BatchedTransaction). Each song is read again inside the
// batch that writes it, and only the columns that the command changes are written, so a
// change that another program made meanwhile to the others stays. Refusals are counted
// and kept; a database that takes no more changes stops the command there. Stops between
// songs when the command is aborted and keeps what was saved. Reports the songs done to
// the command's progress, after every batch.
RetagOutcome RetagSongs(SongTable& table, const std::vector<RetagSong>& songs, const RetagRequest& request,
                        LongCommand& command);
