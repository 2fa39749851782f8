#include "cli/cli_arguments.h"
#include "cli/cli_command.h"
#include "edit/path_template.h"
#include "import/volumes.h"

namespace {

// Previews what a path template takes out of catalogue paths: for each path one line
// "path<TAB>artist<TAB>title<TAB>album<TAB>track", starting from an empty song. A path
// is given in the catalogue's notation (E:\Rock\a.mp3, also E:/Rock/a.mp3) or as a
// path of this machine, which the drive table turns into that notation.
int fromName(CliContext& context, const QStringList& arguments) {
  const CliArguments parsed = parseArguments(context, arguments, {"--template"});
  if (parsed.status) return parsed.status;
  if (!parsed.has("--template")) return usageError(context, QStringLiteral("--template TEMPLATE is missing"));
  const QString pathTemplate = parsed.value("--template");
  const QStringList& paths = parsed.operands;
  if (paths.isEmpty()) return usageError(context, QStringLiteral("no path given"));

  const Volumes volumes = Volumes::load(context.settings);
  int status = 0;
  for (const QString& given : paths) {
    const QString path = cataloguePathArgument(given, volumes);
    if (path.isEmpty()) {
      context.err << "sonarch-cli fromname: " << given
                  << " lies on no drive or cannot be written as a catalogue path\n";
      status = 1;
      continue;
    }
    TemplateResult record;
    MatchPathTemplate(pathTemplate, path, record);
    context.out << escapeField(path) << '\t' << escapeField(record.artist) << '\t'
                << escapeField(record.title) << '\t' << escapeField(record.album) << '\t' << int(record.track)
                << '\n';
  }
  return status;
}

const CliCommand command("fromname",
                         "fromname --template TEMPLATE [--] PATH...   the song data that a path template "
                         "takes out of each path (E:\\Rock\\a.mp3, or a path on a drive of this machine)",
                         fromName);

}  // namespace
