#include "cli/cli_command.h"
#include "edit/format_text.h"

namespace {

// Re-cases each text in one of the four modes (1 "Formát textu", 2 "Formát Textu",
// 3 "formát textu", 4 "FORMÁT TEXTU"; any other number leaves it as it is), one per line.
int recase(CliContext& context, const QStringList& arguments) {
  bool haveMode = false;
  qlonglong mode = 0;
  QStringList texts;
  bool optionsEnded = false;
  for (qsizetype at = 0; at < arguments.size(); ++at) {
    const QString& argument = arguments.at(at);
    if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
      texts << argument;
    } else if (argument == QLatin1String("--")) {
      optionsEnded = true;
    } else if (argument == QLatin1String("--mode") && at + 1 < arguments.size()) {
      mode = arguments.at(++at).toLongLong(&haveMode);
      if (!haveMode) return usageError(context, QStringLiteral("--mode takes a number"));
    } else {
      return usageError(context, QStringLiteral("unknown option %1").arg(argument));
    }
  }
  if (!haveMode) return usageError(context, QStringLiteral("--mode N is missing"));
  if (texts.isEmpty()) return usageError(context, QStringLiteral("no text given"));
  const int formatMode = mode >= 1 && mode <= 4 ? int(mode) : 0;
  for (const QString& text : texts) context.out << escapeField(FormatText(formatMode, text)) << '\n';
  return 0;
}

const CliCommand command("case",
                         "case --mode N [--] TEXT...   each text re-cased, one per line: 1 first letter "
                         "capital, 2 every word capitalised, 3 all small, 4 all capitals",
                         recase);

}  // namespace
