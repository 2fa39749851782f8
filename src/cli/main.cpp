#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <map>

#include "cli/cli_command.h"
#include "core/program_paths.h"

namespace {

struct Registered {
  const char* usage;
  CliHandler handler;
};

std::map<QString, Registered>& commands() {
  static std::map<QString, Registered> all;
  return all;
}

}  // namespace

CliCommand::CliCommand(const char* name, const char* usage, CliHandler handler) {
  commands()[QString::fromLatin1(name)] = {usage, handler};
}

QString escapeField(const QString& field) {
  QString escaped;
  escaped.reserve(field.size());
  for (const QChar c : field) {
    switch (c.unicode()) {
      case '\t': escaped += QLatin1String("\\t"); break;
      case '\r': escaped += QLatin1String("\\r"); break;
      case '\n': escaped += QLatin1String("\\n"); break;
      case '\\': escaped += QLatin1String("\\\\"); break;
      default: escaped += c;
    }
  }
  return escaped;
}

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("sonarch-cli"));
  QTextStream out(stdout);
  QTextStream err(stderr);

  // Global options stand before the command; everything after the command is its own.
  QStringList arguments = app.arguments();
  arguments.removeFirst();
  const ProgramPaths paths = ProgramPaths::forProgramFolder(QCoreApplication::applicationDirPath());
  CliContext context{paths.dataFolder, paths.settingsFile, out, err};
  while (!arguments.isEmpty() && arguments.first().startsWith(QLatin1String("--"))) {
    const QString option = arguments.takeFirst();
    if ((option == QLatin1String("--data") || option == QLatin1String("--settings")) &&
        !arguments.isEmpty()) {
      const QString value = QDir::cleanPath(QDir::current().absoluteFilePath(arguments.takeFirst()));
      (option == QLatin1String("--data") ? context.dataFolder : context.settingsFile) = value;
    } else if (option == QLatin1String("--help")) {
      arguments.clear();
      break;
    } else {
      err << "sonarch-cli: unknown option " << option << "\n";
      return 2;
    }
  }
  if (arguments.isEmpty() || commands().count(arguments.first()) == 0) {
    if (!arguments.isEmpty()) err << "sonarch-cli: unknown command " << arguments.first() << "\n";
    err << "usage: sonarch-cli [--data DIR] [--settings FILE] COMMAND ...\ncommands:\n";
    for (const auto& [name, command] : commands()) err << "  " << command.usage << "\n";
    return 2;
  }
  const Registered command = commands().at(arguments.takeFirst());
  const int status = command.handler(context, arguments);
  out.flush();
  err.flush();
  return status;
}
