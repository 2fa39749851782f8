#include <QDir>

#include "cli/cli_command.h"
#include "edit/path_template.h"
#include "import/volumes.h"

namespace {

bool isCataloguePath(const QString& path) {
  return path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter() &&
         path.at(0).unicode() < 128;
}

// Previews what a path template takes out of catalogue paths: for each path one line
// "path<TAB>artist<TAB>title<TAB>album<TAB>track", starting from an empty song. A path
// is given in the catalogue's notation (E:\Rock\a.mp3, also E:/Rock/a.mp3) or as a
// path of this machine, which the drive table turns into that notation.
int fromName(CliContext& context, const QStringList& arguments) {
  QString pathTemplate;
  bool haveTemplate = false;
  QStringList paths;
  bool optionsEnded = false;
  for (qsizetype at = 0; at < arguments.size(); ++at) {
    const QString& argument = arguments.at(at);
    if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
      paths << argument;
    } else if (argument == QLatin1String("--")) {
      optionsEnded = true;
    } else if (argument == QLatin1String("--template") && at + 1 < arguments.size()) {
      pathTemplate = arguments.at(++at);
      haveTemplate = true;
    } else {
      return usageError(context, QStringLiteral("unknown option %1").arg(argument));
    }
  }
  if (!haveTemplate) return usageError(context, QStringLiteral("--template TEMPLATE is missing"));
  if (paths.isEmpty()) return usageError(context, QStringLiteral("no path given"));

  std::optional<Volumes> volumes;
  int status = 0;
  for (const QString& given : paths) {
    QString path = given;
    if (isCataloguePath(given)) {
      path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    } else {
      if (!volumes) volumes = Volumes::load(context.settings);
      path = volumes->toCataloguePath(QDir::cleanPath(QDir::current().absoluteFilePath(given)));
      if (path.isEmpty()) {
        context.err << "sonarch-cli fromname: " << given
                    << " lies on no drive or cannot be written as a catalogue path\n";
        status = 1;
        continue;
      }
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
