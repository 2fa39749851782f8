#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "browse/node_filter.h"
#include "copy/copy_names.h"
#include "core/dialogs.h"

class LongCommand;
class SongTable;

// One song to copy, as the catalogue stores it.
struct CopySong {
  int id = 0;
  qint32 serial = 0;
  QString disklab;
  SongNameFields fields;
  QString subor;  // the stored path, E:\music\a.mp3
};

// The songs that the node at `path` shows under `filter`, in the order of disk name,
// serial and track; std::nullopt when the database refuses (error says why).
std::optional<QList<CopySong>> readCopySongs(SongTable& table, const NodePath& path,
                                             const FilterOptions& filter, QString* error);

struct CopyOptions {
  QString target;           // the target folder on this machine
  bool keepFolders = true;  // rebuild the stored folders under the target
  bool keepNames = false;   // the stored file names, else names by the pattern
  QString pattern = kDefaultNamePattern;
};

// Where a song's file is now.
struct SongLocation {
  QString file;              // on this machine; empty when it is in no drive
  bool diskPresent = false;  // the song's disk is in a drive (the file may still be missing)
};

// The answers to the question to insert a disk.
using DiskAnswer = Dialogs::Choice;

// What the copy asks of its caller.
struct CopyHooks {
  std::function<SongLocation(const CopySong&)> locate;
  // Reads the drives again (a disk may have been inserted).
  std::function<void()> rebuildDrives;
  // The song's disk is to be inserted: at the start of every disk after the first, and
  // whenever a song's file is in no drive.
  std::function<DiskAnswer(const CopySong&, const SongLocation&)> askForDisk;
  // The file name of the song now being handled.
  std::function<void(const QString& fileName)> showFile;
};

struct CopySummary {
  int copied = 0;
  int existing = 0;  // the target bore the name already: left as it was
  int clashes = 0;   // the name of another song of this copy: not copied
  int missing = 0;   // on disks that the user skipped
  int failed = 0;
  QStringList reasons;  // the first failures, "stored path: reason"
  bool stopped = false;
};

// Copies the songs into options.target disk by disk; the command's progress counts the
// songs handled. Nothing is written outside the target (see TargetFolder). Songs whose
// target names are the same (a pattern of the artist alone) are clashes: the first is
// copied, the others are counted and reported. Stops before the next song (or between blocks of a large file,
// leaving no part of it) once the command is aborted, and at the answer Abort.
CopySummary copySongs(const QList<CopySong>& songs, const CopyOptions& options, const CopyHooks& hooks,
                      LongCommand& command);
