/*
 * Rewrites the tags of many songs from their paths in one run. The arguments fill a SongSelection,
 * which picks the songs, and a RetagRequest, which says how to change them. The database is then
 * opened, the chosen songs are loaded and handed to RetagSongs, and the outcome becomes printed
 * counts and an exit status. One StopSignals object serves both the running command and the report
 * after it, so an interrupted run can be told from a database that stopped taking changes.
 */
#include <QFileInfo>

#include "browse/statement.h"
#include "cli/cli_command.h"
#include "cli/save_refusal.h"
#include "cli/song_selection.h"
#include "cli/stop_signals.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "edit/retag.h"

namespace {

// --keep title,artist,album,track: the locks. False for an unknown field name.
bool takeLocks(const QString& value, EditLocks& locks) {
  // Empty pieces are skipped, so "title,,album" locks two fields and an empty value locks none. A
  // piece of blanks alone is not skipped: it trims to an empty name and is refused.
  for (const QString& field : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString name = field.trimmed();
    bool* lock = name == QLatin1String("title")    ? &locks.title
                 : name == QLatin1String("artist") ? &locks.artist
                 : name == QLatin1String("album")  ? &locks.album
                 : name == QLatin1String("track")  ? &locks.track
                                                   : nullptr;
    // Locks set by earlier names stay set; on false the caller drops the whole request.
    if (!lock) return false;
    *lock = true;
  }
  return true;
}

// Applies a path template and the case modes to every selected song and saves it, as
// "Aplikuj na všetky" does in the edit window; a kept field keeps each song's own value.
int retag(CliContext& context, const QStringList& arguments) {
  QString database;
  SongSelection selection;
  RetagRequest request;
  bool haveTemplate = false;
  for (qsizetype at = 0; at < arguments.size(); ++at) {
    const QString& option = arguments.at(at);
    // Every option of this command takes a value, so a last argument with nothing after it is
    // refused before its name is compared with the known ones.
    if (at + 1 >= arguments.size()) {
      return usageError(context, option.startsWith(QLatin1String("--"))
                                     ? QStringLiteral("%1 needs a value").arg(option)
                                     : QStringLiteral("unexpected argument %1").arg(option));
    }
    const QString value = arguments.at(++at);
    // Points at the mode inside the request, so one branch below parses and checks all three case
    // options.
    int* mode = option == QLatin1String("--case-title")    ? &request.pattern.modes.title
                : option == QLatin1String("--case-artist") ? &request.pattern.modes.artist
                : option == QLatin1String("--case-album")  ? &request.pattern.modes.album
                                                           : nullptr;
    QString problem;
    if (option == QLatin1String("--database")) {
      database = value;
    } else if (option == QLatin1String("--template")) {
      request.pattern.pathTemplate = value;
      haveTemplate = true;
    } else if (mode) {
      bool number = false;
      *mode = value.toInt(&number);
      // toInt gives 0 for text that is no number, and 0 is a valid mode, so the range test alone
      // would let "abc" through; the flag catches it.
      if (!number || *mode < 0 || *mode > 4)
        return usageError(context, QStringLiteral("%1 takes 0 to 4").arg(option));
    } else if (option == QLatin1String("--keep")) {
      if (!takeLocks(value, request.pattern.locks))
        return usageError(context,
                          QStringLiteral("--keep takes title, artist, album and track, separated by commas"));
    } else if (selection.take(option, value, &problem)) {
      // A true result with a problem text means that the option belongs to the selection but its
      // value was refused.
      if (!problem.isEmpty()) return usageError(context, problem);
    } else {
      return usageError(context, QStringLiteral("unknown option %1").arg(option));
    }
  }
  if (database.isEmpty()) return usageError(context, QStringLiteral("--database NAME is missing"));
  if (!haveTemplate) return usageError(context, QStringLiteral("--template TEMPLATE is missing"));

  QString file;
  const std::unique_ptr<SongTable> opened = openSongTable(context, database, &file);
  if (!opened) return 1;
  SongTable& table = *opened;

  Statement statement(RetagSelect(table));
  // The filter has to be added before the ordering, because SQL takes its conditions ahead of
  // order by.
  AddNodeFilter(selection.path(QFileInfo(file).completeBaseName()), selection.options, statement);
  statement.addLine(QStringLiteral(" order by skladba_id"));
  std::vector<RetagSong> songs;
  QString error;
  if (!ReadRetagSongs(table, statement, songs, &error)) {
    context.err << "sonarch-cli retag: " << error << "\n";
    return 1;
  }

  StopSignals stopSignals;
  SignalStoppedCommand command(stopSignals);
  const RetagOutcome outcome = RetagSongs(table, songs, request, command);

  for (const RetagRefusal& refusal : outcome.refused)
    context.err << "sonarch-cli retag: song " << refusal.id << ": " << refusalText(refusal.result) << "\n";
  const BatchReport& written = outcome.written;
  // Tested before any count is printed: nothing is kept in this case, so an "updated" line would
  // mislead.
  if (written.fileGone) {
    context.err << "sonarch-cli retag: " << written.endReason << " while songs were saved; nothing is kept\n";
    return 1;
  }
  context.out << "updated " << outcome.updated << "\n";
  // Songs refused singly and songs lost with their batch are counted together: 2 refused and 3
  // lost print as "refused 5", with the first single refusal as the reason. The batch's reason is
  // printed here only when no song was refused singly.
  const int refused = int(outcome.refused.size()) + outcome.lost;
  if (refused > 0) {
    context.out << "refused " << refused << ": "
                << (outcome.refused.isEmpty() ? written.reason : refusalText(outcome.refused.first().result))
                << "\n";
  }
  if (outcome.lost > 0)
    context.err << "sonarch-cli retag: " << outcome.lost
                << " saved songs were lost with their batch: " << written.reason << "\n";
  // A raised signal skips this branch, so a run that the user broke off is reported as interrupted
  // below and returns the status for the signal.
  if (written.ended && !stopSignals.raised()) {
    context.err << "sonarch-cli retag: stopped, the database took no more changes: " << written.endReason
                << "; " << outcome.notAttempted << " songs not attempted\n";
    return 1;
  }
  if (outcome.aborted || stopSignals.raised()) {
    context.err << "sonarch-cli retag: interrupted; " << outcome.notAttempted << " songs not attempted\n";
    return stopSignals.exitStatus();
  }
  return refused == 0 ? 0 : 1;
}

const CliCommand command(
    "retag",
    "retag --database NAME [--node KIND=TEXT]... [--artist P] [--title P] [--album P] "
    "--template T [--case-title M] [--case-artist M] [--case-album M] "
    "[--keep title,artist,album,track]   take artist, title, album and track of every "
    "selected song from its path by the template (%1 artist, %2 title, %3 album, %4 track) "
    "and re-case them (modes 0 to 4), as \"Aplikuj na všetky\" does; kept fields keep "
    "each song's own value",
    retag);

}  // namespace
