#include "cli/cli_arguments.h"
#include "cli/cli_command.h"
#include "edit/format_text.h"

namespace {

// Re-cases each text in one of the four modes (1 "Formát textu", 2 "Formát Textu",
// 3 "formát textu", 4 "FORMÁT TEXTU"; any other number leaves it as it is), one per line.
int recase(CliContext& context, const QStringList& arguments) {
  const CliArguments parsed = parseArguments(context, arguments, {"--mode"});
  if (parsed.status) return parsed.status;
  if (!parsed.has("--mode")) return usageError(context, QStringLiteral("--mode N is missing"));
  bool isNumber = false;
  const qlonglong mode = parsed.value("--mode").toLongLong(&isNumber);
  if (!isNumber) return usageError(context, QStringLiteral("--mode takes a number"));
  const QStringList& texts = parsed.operands;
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
