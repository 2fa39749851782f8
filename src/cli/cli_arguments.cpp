/*
 * Splits a command's arguments into options and operands, and brings a path into the catalogue's
 * notation. parseArguments stops at the first bad option, so callers must test status before they
 * use values or operands, which may be half filled by then.
 */
#include "cli/cli_arguments.h"

#include <QDir>

#include "cli/cli_command.h"
#include "import/volumes.h"

CliArguments parseArguments(CliContext& context, const QStringList& arguments,
                            std::initializer_list<const char*> valueOptions) {
  CliArguments parsed;
  bool optionsEnded = false;
  for (qsizetype at = 0; at < arguments.size(); ++at) {
    const QString& argument = arguments.at(at);
    if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
      parsed.operands << argument;
      continue;
    }
    if (argument == QLatin1String("--")) {
      optionsEnded = true;
      continue;
    }
    bool known = false;
    for (const char* option : valueOptions) known = known || argument == QLatin1String(option);
    if (!known) {
      parsed.status = usageError(context, QStringLiteral("unknown option %1").arg(argument));
      return parsed;
    }
    if (at + 1 >= arguments.size()) {
      parsed.status = usageError(context, QStringLiteral("%1 needs a value").arg(argument));
      return parsed;
    }
    // Takes the next argument whatever it looks like: after "--mode", even "--" becomes the value
    // and does not end the options.
    parsed.values.insert(argument, arguments.at(++at));
  }
  return parsed;
}

QString cataloguePathArgument(const QString& given, const Volumes& volumes) {
  // One ASCII letter and a colon are enough, and such a path never reaches the drive table; "1:/a"
  // counts as a path of this machine.
  const bool catalogueNotation = given.size() >= 2 && given.at(1) == QLatin1Char(':') &&
                                 given.at(0).unicode() < 128 && given.at(0).isLetter();
  if (!catalogueNotation)
    return volumes.toCataloguePath(QDir::cleanPath(QDir::current().absoluteFilePath(given)));
  QString path = given;
  return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}
