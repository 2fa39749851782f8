#include <QFileInfo>

#include "cli/cli_arguments.h"
#include "cli/cli_command.h"
#include "settings/language_check.h"
#include "settings/language_file.h"

namespace {

void writeList(QTextStream& out, const char* heading, const QStringList& keys) {
  if (keys.isEmpty()) return;
  out << heading << " (" << keys.size() << "):\n";
  for (const QString& key : keys) out << "  " << key << "\n";
}

// Compares a language file with the keys the program reads. Exit status 1 when the file
// cannot be read or some text's placeholders differ from the Slovak text; missing and
// unknown keys are reported but pass (a missing text keeps its earlier value).
int checkLanguage(CliContext& context, const QStringList& arguments) {
  const CliArguments parsed = parseArguments(context, arguments, {});
  if (parsed.status) return parsed.status;
  if (parsed.operands.size() != 1) return usageError(context, QStringLiteral("give one language file"));
  const QString path = parsed.operands.first();
  if (!QFileInfo(path).isFile()) {
    context.err << "sonarch-cli language-check: cannot read " << path << "\n";
    return 1;
  }
  const LanguageFile file(path);
  const LanguageCheck check = CheckLanguageFile(file);
  writeList(context.out, "missing keys", check.missing);
  writeList(context.out, "unknown keys", check.unknown);
  writeList(context.out, "placeholders differ from the Slovak text", check.placeholders);
  if (check.missing.isEmpty() && check.unknown.isEmpty() && check.placeholders.isEmpty())
    context.out << path << ": every key present, placeholders match\n";
  return check.placeholders.isEmpty() ? 0 : 1;
}

const CliCommand command("language-check",
                         "language-check FILE.lng   the keys the program reads that the file lacks, the keys "
                         "it does not know, and texts whose %d/%s differ from the Slovak text (exit 1)",
                         checkLanguage);

}  // namespace
