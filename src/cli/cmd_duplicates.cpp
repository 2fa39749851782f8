#include <QFileInfo>

#include "browse/duplicate_songs.h"
#include "cli/cli_command.h"
#include "cli/node_arguments.h"
#include "core/seconds_to_text.h"
#include "core/song_table.h"

namespace {

// Prints the songs kept more than once among the songs of a node: one block per group,
// a line per song (disk name, path, length, size in kB, tab-separated), a blank line
// between groups. Finding no group is no failure.
int findDuplicates(CliContext& context, const QStringList& arguments) {
  const NodeArguments parsed = parseNodeArguments(context, arguments, {"--by"});
  if (parsed.status) return parsed.status;
  DuplicateMode mode = DuplicateMode::Tags;
  if (parsed.has("--by")) {
    const QString by = parsed.value("--by");
    if (by == QLatin1String("size"))
      mode = DuplicateMode::Size;
    else if (by != QLatin1String("tags"))
      return usageError(context, QStringLiteral("--by takes tags or size, not %1").arg(by));
  }

  QString file;
  const std::unique_ptr<SongTable> table = openSongTable(context, parsed.database, &file);
  if (!table) return 1;
  const DuplicateSearch search = FindDuplicateSongs(
      *table, parsed.selection.path(QFileInfo(file).completeBaseName()), parsed.selection.options, mode);
  if (!search.error.isEmpty()) {
    context.err << "sonarch-cli duplicates: " << file << ": " << search.error << "\n";
    return 1;
  }
  bool first = true;
  for (const DuplicateGroup& group : search.groups) {
    if (!first) context.out << "\n";
    first = false;
    for (const DuplicateSong& song : group) {
      context.out << escapeField(song.disklab) << '\t' << escapeField(song.subor) << '\t'
                  << SecondsToText(song.sekundy, false) << '\t' << song.velkost << " kB\n";
    }
  }
  return 0;
}

const CliCommand command("duplicates",
                         "duplicates --database NAME [--by tags|size] [--node KIND=TEXT]...   songs kept "
                         "more than once: the same artist and title (letter case and accents ignored) with "
                         "lengths within 2 s, or --by size the same size and length; one block per group",
                         findDuplicates);

}  // namespace
