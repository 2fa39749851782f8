#include "cli/node_arguments.h"

#include "cli/cli_command.h"

NodeArguments parseNodeArguments(CliContext& context, const QStringList& arguments,
                                 std::initializer_list<const char*> ownOptions) {
  NodeArguments parsed;
  auto refuse = [&](const QString& problem) {
    parsed.status = usageError(context, problem);
    return parsed;
  };
  for (qsizetype at = 0; at < arguments.size(); ++at) {
    const QString& option = arguments.at(at);
    if (!option.startsWith(QLatin1String("--")))
      return refuse(QStringLiteral("unexpected argument %1").arg(option));
    if (at + 1 >= arguments.size()) return refuse(QStringLiteral("%1 needs a value").arg(option));
    const QString value = arguments.at(++at);
    bool own = false;
    for (const char* name : ownOptions) own = own || option == QLatin1String(name);
    QString problem;
    if (option == QLatin1String("--database")) {
      parsed.database = value;
    } else if (own) {
      parsed.values.insert(option, value);
    } else if (parsed.selection.take(option, value, &problem)) {
      if (!problem.isEmpty()) return refuse(problem);
    } else {
      return refuse(QStringLiteral("unknown option %1").arg(option));
    }
  }
  if (parsed.database.isEmpty()) return refuse(QStringLiteral("--database NAME is missing"));
  return parsed;
}
