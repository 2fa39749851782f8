#include "cli/cli_command.h"
#include "edit/path_template.h"

namespace {

// Previews what a path template takes out of catalogue paths: for each path one line
// "path<TAB>artist<TAB>title<TAB>album<TAB>track", starting from an empty song.
int fromName(CliContext& context, const QStringList& arguments) {
  QString pathTemplate;
  bool haveTemplate = false;
  QStringList paths;
  for (qsizetype at = 0; at < arguments.size(); ++at) {
    if (arguments[at] == QLatin1String("--template") && at + 1 < arguments.size()) {
      pathTemplate = arguments[++at];
      haveTemplate = true;
    } else {
      paths << arguments[at];
    }
  }
  if (!haveTemplate || paths.isEmpty()) {
    context.err << "usage: sonarch-cli fromname --template TEMPLATE PATH...\n";
    return 2;
  }
  for (const QString& path : paths) {
    TemplateResult record;
    MatchPathTemplate(pathTemplate, path, record);
    context.out << escapeField(path) << '\t' << escapeField(record.artist) << '\t'
                << escapeField(record.title) << '\t' << escapeField(record.album) << '\t' << int(record.track)
                << '\n';
  }
  return 0;
}

const CliCommand command("fromname", "fromname --template TEMPLATE PATH...   song data a path template reads",
                         fromName);

}  // namespace
