/*
 * Opens the song table of a database given by name. The name is looked up in the data folder and
 * the file found is opened; each failure is printed to the context's error stream and answered
 * with null.
 */
#include "cli/cli_command.h"
#include "core/database_set.h"
#include "core/song_table.h"

std::unique_ptr<SongTable> openSongTable(CliContext& context, const QString& database, QString* file) {
  const DatabaseMatch match = FindDatabase(context.dataFolder, database);
  if (match.kind == DatabaseMatch::Kind::Ambiguous) {
    context.err << "sonarch-cli " << context.command << ": the name " << database
                << " is ambiguous, databases " << match.candidates.join(QStringLiteral(", "))
                << " differ in letter case alone\n";
    return nullptr;
  }
  if (match.kind == DatabaseMatch::Kind::Missing) {
    context.err << "sonarch-cli " << context.command << ": no database named " << database << " in "
                << context.dataFolder << "\n";
    return nullptr;
  }
  // The path uses the name that the lookup gave back, not the text from the command line.
  const QString found = context.dataFolder + QLatin1Char('/') + match.name + QStringLiteral(".db");
  auto table = std::make_unique<SongTable>(found);
  if (!table->open()) {
    // open() can fail without an error text; that case is reported as a file that holds no song
    // table.
    context.err << "sonarch-cli " << context.command << ": " << found
                << (table->openError().isEmpty() ? QStringLiteral(" holds no song table")
                                                 : QStringLiteral(": ") + table->openError())
                << "\n";
    return nullptr;
  }
  // Written on success only; the caller may pass null.
  if (file) *file = found;
  return table;
}
