/*
 * Shows how the tags of the given files are read, without opening a database. The code page is
 * settled and the volumes are loaded once; then each file goes from native path to catalogue path
 * to song record, printed as one tab-separated row. A file that fails sets the exit status to 1
 * and the loop goes on, so one bad file does not hide the rest.
 */
#include <QFileInfo>

#include "cli/cli_arguments.h"
#include "cli/cli_command.h"
#include "import/song_reader.h"
#include "import/tag_code_page.h"
#include "import/volumes.h"
#include "settings/settings.h"

namespace {

// Prints, for each file in the order given, the song record that an import would store:
// path, title, artist, album, track, seconds, size in kB; or the path and "not an MP3
// file". Exit status 1 when some file was not an MP3 file.
int printTags(CliContext& context, const QStringList& arguments) {
  const CliArguments parsed = parseArguments(context, arguments, {"--codepage"});
  if (parsed.status) return parsed.status;
  const QString codePage =
      parsed.has("--codepage") ? parsed.value("--codepage") : tagCodePageSetting(context.settings);
  const QStringList& files = parsed.operands;
  if (files.isEmpty()) return usageError(context, QStringLiteral("no file given"));
  // A name that came from the settings is checked as well, so a bad one there ends the command
  // even when --codepage was not given.
  if (!IsTagCodePage(codePage))
    return usageError(context, QStringLiteral("unknown code page %1").arg(codePage));

  const Volumes volumes = Volumes::load(context.settings);
  int status = 0;
  for (const QString& file : files) {
    const QString nativePath = QFileInfo(file).absoluteFilePath();
    const QString cataloguePath = volumes.toCataloguePath(nativePath);
    // Without a catalogue path there is nothing to put in a row, so this case is reported on err
    // only.
    if (cataloguePath.isEmpty()) {
      context.err << "sonarch-cli tags: " << file << " cannot be written as a catalogue path\n";
      status = 1;
      continue;
    }
    const std::optional<TSongInfo> song =
        ReadSongInfo(SongSource{nativePath, cataloguePath, 0, QString(), codePage});
    if (!song) {
      // This row has two fields where a song has seven, so a script can tell them apart by
      // counting.
      context.out << escapeField(cataloguePath) << "\tnot an MP3 file\n";
      status = 1;
      continue;
    }
    const QStringList fields = {song->subor,
                                song->skladba,
                                song->interpret,
                                song->album,
                                QString::number(song->track),
                                QString::number(song->sekundy),
                                QString::number(song->velkost)};
    // A tab goes before each field but the first, and escaping keeps a tab or line break inside a
    // tag from splitting the row.
    for (qsizetype i = 0; i < fields.size(); ++i) context.out << (i ? "\t" : "") << escapeField(fields.at(i));
    context.out << "\n";
  }
  return status;
}

const CliCommand command("tags",
                         "tags [--codepage NAME] [--] FILE...   the song record that an import would store "
                         "for each file: path, title, artist, album, track, seconds, size in kB",
                         printTags);

}  // namespace
