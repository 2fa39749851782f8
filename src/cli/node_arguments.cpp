/*
 * Sorts the arguments of a command into a NodeArguments. parseCommandArguments does the work in
 * one pass and stops at the first problem, leaving its exit status in the result, so callers must
 * look at status before anything else. parseNodeArguments runs it and adds the stricter rules of
 * commands that take a database and no files.
 */
#include "cli/node_arguments.h"

#include "cli/cli_command.h"

namespace {

bool isOneOf(const QString& option, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (option == QLatin1String(name)) return true;
  return false;
}

}  // namespace

NodeArguments parseCommandArguments(CliContext& context, const QStringList& arguments,
                                    std::initializer_list<const char*> ownOptions,
                                    std::initializer_list<const char*> ownFlags) {
  NodeArguments parsed;
  // Reports the problem and returns a copy of what was parsed so far, with the status set.
  auto refuse = [&](const QString& problem) {
    parsed.status = usageError(context, problem);
    return parsed;
  };
  for (qsizetype at = 0; at < arguments.size(); ++at) {
    const QString& option = arguments.at(at);
    // Anything without two leading dashes counts as a file, "-x" included.
    if (!option.startsWith(QLatin1String("--"))) {
      parsed.files << option;
      continue;
    }
    // Flags are tested before a value is demanded, so a flag may stand last.
    if (isOneOf(option, ownFlags)) {
      parsed.flags.insert(option);
      continue;
    }
    if (at + 1 >= arguments.size()) return refuse(QStringLiteral("%1 needs a value").arg(option));
    const QString value = arguments.at(++at);
    QString problem;
    if (option == QLatin1String("--database")) {
      parsed.database = value;
    } else if (isOneOf(option, ownOptions)) {
      parsed.values.insert(option, value);
    } else if (parsed.selection.take(option, value, &problem)) {
      if (!problem.isEmpty()) return refuse(problem);
    } else {
      return refuse(QStringLiteral("unknown option %1").arg(option));
    }
  }
  return parsed;
}

NodeArguments parseNodeArguments(CliContext& context, const QStringList& arguments,
                                 std::initializer_list<const char*> ownOptions) {
  NodeArguments parsed = parseCommandArguments(context, arguments, ownOptions);
  // Leaves early so that one wrong call is not reported twice.
  if (parsed.status) return parsed;
  if (!parsed.files.isEmpty())
    parsed.status = usageError(context, QStringLiteral("unexpected argument %1").arg(parsed.files.first()));
  else if (parsed.database.isEmpty())
    parsed.status = usageError(context, QStringLiteral("--database NAME is missing"));
  return parsed;
}
