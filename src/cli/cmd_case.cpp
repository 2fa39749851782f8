#include "cli/cli_command.h"
#include "edit/format_text.h"

namespace {

// Re-cases each text in one of the four modes (1 "Formát textu", 2 "Formát Textu",
// 3 "formát textu", 4 "FORMÁT TEXTU"; any other number leaves it as it is), one per line.
int recase(CliContext& context, const QStringList& arguments) {
  bool haveMode = false;
  qlonglong mode = 0;
  QStringList texts;
  for (qsizetype at = 0; at < arguments.size(); ++at) {
    if (arguments[at] == QLatin1String("--mode") && at + 1 < arguments.size()) {
      mode = arguments[++at].toLongLong(&haveMode);
      if (!haveMode) break;
    } else {
      texts << arguments[at];
    }
  }
  if (!haveMode || texts.isEmpty()) {
    context.err << "usage: sonarch-cli case --mode N TEXT...\n";
    return 2;
  }
  const int formatMode = mode >= 1 && mode <= 4 ? int(mode) : 0;
  for (const QString& text : texts) context.out << escapeField(FormatText(formatMode, text)) << '\n';
  return 0;
}

const CliCommand command("case", "case --mode N TEXT...   each text re-cased (1 to 4), one per line", recase);

}  // namespace
