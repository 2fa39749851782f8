#include "cli/cli_arguments.h"
#include "cli/cli_command.h"
#include "cli/save_refusal.h"
#include "core/batched_transaction.h"
#include "core/song_table.h"
#include "edit/song_saver.h"

namespace {

// Saves one song as "Ulož" in the edit window does: the fields given replace the song's
// own, an empty title, artist or album becomes "?" and an empty track 1.
int editSong(CliContext& context, const QStringList& arguments) {
  const CliArguments parsed = parseArguments(
      context, arguments, {"--database", "--id", "--title", "--artist", "--album", "--track", "--seconds"});
  if (parsed.status) return parsed.status;
  if (!parsed.operands.isEmpty())
    return usageError(context, QStringLiteral("unexpected argument %1").arg(parsed.operands.first()));
  const QString database = parsed.value("--database");
  const QString idText = parsed.value("--id");
  if (database.isEmpty()) return usageError(context, QStringLiteral("--database NAME is missing"));
  bool number = false;
  const int id = idText.toInt(&number);
  if (!number) return usageError(context, QStringLiteral("--id takes a song's skladba_id"));

  const std::unique_ptr<SongTable> opened = openSongTable(context, database);
  if (!opened) return 1;
  SongTable& table = *opened;
  // The song is read and written in one transaction, and only the fields given (and
  // the defaults of empty ones) are written: a change made meanwhile to the others stays.
  BatchedTransaction transaction(table, BatchSize{1, 0});
  if (!transaction.begin()) {
    context.out << "refused 1: " << transaction.report().endReason << "\n";
    return 1;
  }
  EditFields stored;
  if (!ReadEditFields(table, id, stored)) {
    context.out << "refused 1: " << refusalText({SaveRefusal::NoSuchSong, idText}) << "\n";
    return 1;
  }
  EditFields fields = stored;
  const std::pair<const char*, QString*> given[] = {{"--title", &fields.title},
                                                    {"--artist", &fields.artist},
                                                    {"--album", &fields.album},
                                                    {"--track", &fields.track},
                                                    {"--seconds", &fields.length}};
  for (const auto& [option, field] : given)
    if (parsed.has(option)) *field = parsed.value(option);
  SongSaver saver(table);
  const SaveResult result = saver.saveChanges(id, stored, fields);
  transaction.rowDone(result.saved(), result.code, result.detail);
  if (!result.saved()) {
    context.out << "refused 1: " << refusalText(result) << "\n";
    return 1;
  }
  if (!transaction.finish()) {
    context.out << "refused 1: " << transaction.report().endReason << "\n";
    return 1;
  }
  context.out << "updated 1\n";
  return 0;
}

const CliCommand command(
    "edit",
    "edit --database NAME --id SKLADBA_ID [--title T] [--artist A] [--album B] [--track N] "
    "[--seconds S]   save one song's data as \"Ulož\" in the edit window does; an empty "
    "title, artist or album is saved as \"?\", an empty track as 1",
    editSong);

}  // namespace
