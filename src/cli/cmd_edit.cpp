#include "cli/cli_command.h"
#include "cli/save_refusal.h"
#include "core/song_table.h"
#include "edit/song_saver.h"

namespace {

// Saves one song as "Ulož" in the edit window does: the fields given replace the song's
// own, an empty title, artist or album becomes "?" and an empty track 1.
int editSong(CliContext& context, const QStringList& arguments) {
  QString database;
  QString idText;
  EditFields given;
  bool changes[5] = {};
  for (qsizetype at = 0; at < arguments.size(); ++at) {
    const QString& option = arguments.at(at);
    if (at + 1 >= arguments.size()) {
      return usageError(context, option.startsWith(QLatin1String("--"))
                                     ? QStringLiteral("%1 needs a value").arg(option)
                                     : QStringLiteral("unexpected argument %1").arg(option));
    }
    const QString value = arguments.at(++at);
    const std::pair<const char*, QString*> fields[] = {{"--title", &given.title},
                                                       {"--artist", &given.artist},
                                                       {"--album", &given.album},
                                                       {"--track", &given.track},
                                                       {"--seconds", &given.length}};
    bool known = false;
    for (size_t f = 0; f < std::size(fields); ++f) {
      if (option == QLatin1String(fields[f].first)) {
        *fields[f].second = value;
        changes[f] = known = true;
      }
    }
    if (known) continue;
    if (option == QLatin1String("--database"))
      database = value;
    else if (option == QLatin1String("--id"))
      idText = value;
    else
      return usageError(context, QStringLiteral("unknown option %1").arg(option));
  }
  if (database.isEmpty()) return usageError(context, QStringLiteral("--database NAME is missing"));
  bool number = false;
  const int id = idText.toInt(&number);
  if (!number) return usageError(context, QStringLiteral("--id takes a song's skladba_id"));

  const QString file = findDatabase(context.dataFolder, database);
  if (file.isEmpty()) {
    context.err << "sonarch-cli edit: no database named " << database << " in " << context.dataFolder << "\n";
    return 1;
  }
  SongTable table(file);
  if (!table.open()) {
    context.err << "sonarch-cli edit: " << file << " holds no song table\n";
    return 1;
  }
  EditFields fields;
  if (!ReadEditFields(table, id, fields)) {
    context.out << "refused 1: " << refusalText({SaveRefusal::NoSuchSong, idText}) << "\n";
    return 1;
  }
  QString* const own[] = {&fields.title, &fields.artist, &fields.album, &fields.track, &fields.length};
  const QString* const typed[] = {&given.title, &given.artist, &given.album, &given.track, &given.length};
  for (int f = 0; f < 5; ++f)
    if (changes[f]) *own[f] = *typed[f];
  const SaveResult result = SaveSong(table, id, fields);
  if (!result.saved()) {
    context.out << "refused 1: " << refusalText(result) << "\n";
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
