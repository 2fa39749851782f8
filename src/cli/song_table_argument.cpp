#include <QDir>
#include <QFileInfo>

#include "cli/cli_command.h"
#include "core/song_table.h"

QString findDatabase(const QString& dataFolder, const QString& name) {
  const QFileInfoList files =
      QDir(dataFolder).entryInfoList({QStringLiteral("*.db")}, QDir::Files | QDir::Readable, QDir::Name);
  for (const QFileInfo& file : files) {
    if (file.completeBaseName().compare(name, Qt::CaseInsensitive) == 0) return file.absoluteFilePath();
  }
  return {};
}

std::unique_ptr<SongTable> openSongTable(CliContext& context, const QString& database, QString* file) {
  const QString found = findDatabase(context.dataFolder, database);
  if (found.isEmpty()) {
    context.err << "sonarch-cli " << context.command << ": no database named " << database << " in "
                << context.dataFolder << "\n";
    return nullptr;
  }
  auto table = std::make_unique<SongTable>(found);
  if (!table->open()) {
    context.err << "sonarch-cli " << context.command << ": " << found << " holds no song table\n";
    return nullptr;
  }
  if (file) *file = found;
  return table;
}
