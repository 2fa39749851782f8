/*
 * Maps database names to files in the data folder and creates, finds, renames and deletes them.
 * Nothing is cached: lookups list the folder afresh, and belongsTo() decides which entries form
 * one database. Files are claimed by exact case, while a name counts as taken in any case.
 * Renaming and deleting close the catalogue's table before they list the files, and point
 * CurrentTable elsewhere only once the files are dealt with.
 */
#include "core/database_set.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/catalogue.h"
#include "core/core_log.h"
#include "core/dialogs.h"
#include "core/song_table.h"

namespace {

const QString kTableExtension = QStringLiteral(".db");

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Every entry of the folder, hidden ones too, in listing order.
QStringList entries(const QString& dataFolder) {
  // QDir takes an empty path for the working directory, whose files must not pass for databases.
  if (dataFolder.isEmpty()) return {};
  return QDir(dataFolder)
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}

// The table file's name after the database name, and SQLite's companion files beside it.
const char* const kDatabaseFileEndings[] = {".db", ".db-wal", ".db-shm", ".db-journal"};

// fileName is `name` followed by the table file's ending or a companion's: a user's own
// "name.txt" or "name.bak" beside the database is not the database's.
bool belongsTo(const QString& fileName, const QString& name, Qt::CaseSensitivity cs) {
  if (!fileName.startsWith(name, cs)) return false;
  // For the name "rock", "rock.db-wal" leaves ".db-wal" and matches, while "rock2.db" leaves
  // "2.db" and does not.
  const QStringView ending = QStringView(fileName).mid(name.size());
  for (const char* databaseEnding : kDatabaseFileEndings) {
    if (ending.compare(QLatin1String(databaseEnding), cs) == 0) return true;
  }
  return false;
}

QString filePath(const QString& dataFolder, const QString& fileName) {
  return dataFolder + QLatin1Char('/') + fileName;
}

}  // namespace

QString DatabaseNameOf(const QString& fileName) {
  QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
  // Only the last dot counts: "a.b.db" gives "a.b", and ".db" gives an empty name, which
  // DatabaseNames() then drops as unsafe.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  return name;
}

bool IsSafeDatabaseName(const QString& name) {
  if (name.isEmpty() || name.size() > kMaxDatabaseNameLength) return false;
  if (name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || c == QChar(0x7F) || QStringLiteral("*/:?\\").contains(c)) return false;
  }
  return true;
}

QStringList DatabaseNames(const QString& dataFolder) {
  QStringList names;
  for (const QString& entry : entries(dataFolder)) {
    if (!entry.endsWith(kTableExtension)) continue;
    // A folder called "x.db" is not offered as a database, though DatabaseExists() still treats
    // its name as taken.
    if (!QFileInfo(filePath(dataFolder, entry)).isFile()) continue;
    const QString name = DatabaseNameOf(entry);
    if (IsSafeDatabaseName(name)) names << name;
  }
  return names;
}

QStringList DatabaseFiles(const QString& dataFolder, const QString& name) {
  QStringList files;
  // Without this an empty name would claim a file called just ".db", and deleting with no current
  // database would remove it.
  if (name.isEmpty()) return files;
  for (const QString& entry : entries(dataFolder)) {
    if (belongsTo(entry, name, Qt::CaseSensitive)) files << entry;
  }
  return files;
}

bool DatabaseExists(const QString& dataFolder, const QString& name) {
  const QStringList all = entries(dataFolder);
  return std::any_of(all.begin(), all.end(),
                     [&](const QString& entry) { return belongsTo(entry, name, Qt::CaseInsensitive); });
}

bool CreateDatabase(const QString& dataFolder, const QString& name, QString* error) {
  if (!IsSafeDatabaseName(name)) {
    if (error) *error = QStringLiteral("not a database name");
    return false;
  }
  // A leftover companion is enough to refuse the name: with "rock.db-wal" alone in the folder,
  // "Rock" cannot be created.
  if (DatabaseExists(dataFolder, name)) {
    if (error) *error = QStringLiteral("the name is taken");
    return false;
  }
  return SongTable::CreateSongTable(filePath(dataFolder, name + kTableExtension), error);
}

DatabaseMatch FindDatabase(const QString& dataFolder, const QString& name) {
  DatabaseMatch match;
  const QStringList names = DatabaseNames(dataFolder);
  // With "Rock" and "rock" both present, "rock" is found here, while "ROCK" collects two
  // candidates below and is ambiguous.
  if (names.contains(name)) {
    match.kind = DatabaseMatch::Kind::Found;
    match.name = name;
    return match;
  }
  for (const QString& existing : names) {
    if (sameName(existing, name)) match.candidates << existing;
  }
  if (match.candidates.size() == 1) {
    match.kind = DatabaseMatch::Kind::Found;
    match.name = match.candidates.takeFirst();
  } else if (match.candidates.size() > 1) {
    match.kind = DatabaseMatch::Kind::Ambiguous;
  }
  return match;
}

bool NewDatabase(Catalogue& catalogue, const QString& caption, const QString& prompt, const QString& proposed,
                 const std::function<void(DatabaseNameRefusal, const QString& name)>& refused) {
  QString name = proposed;
  for (;;) {
    if (!catalogue.dialogs().promptName(caption, prompt, kMaxDatabaseNameLength, name)) return false;
    QString error;
    if (CreateDatabase(catalogue.DataFolder, name, &error)) break;
    qCWarning(lcCore) << "no database" << name << ":" << error;
    if (!refused) continue;
    // CreateDatabase() gives only a text, so the kind of refusal is worked out again by the same
    // two checks in the same order.
    if (!IsSafeDatabaseName(name))
      refused(DatabaseNameRefusal::NotAllowed, name);
    else if (DatabaseExists(catalogue.DataFolder, name))
      refused(DatabaseNameRefusal::Taken, name);
    else
      refused(DatabaseNameRefusal::NotCreated, name);
  }
  catalogue.setCurrentTable(name + kTableExtension);
  return true;
}

bool SetDatabaseFileNames(Catalogue& catalogue, const QString& newName) {
  const QString folder = catalogue.DataFolder;
  // closeTable() keeps CurrentTable, so after a refusal the next table() call reopens under the
  // old name.
  const QString oldName = DatabaseNameOf(catalogue.CurrentTable());
  if (!IsSafeDatabaseName(newName)) return false;
  if (newName == oldName) return true;
  // Closing first: the engine removes some of its companion files as it lets go.
  catalogue.closeTable();
  const QStringList files = DatabaseFiles(folder, oldName);
  // Nothing may be renamed when the name is taken: a companion file moved into another
  // database's name would be read as part of that database.
  for (const QString& entry : entries(folder)) {
    // The database's own files are exempt, or changing "rock" to "Rock" would be refused because
    // of "rock.db" itself.
    if (belongsTo(entry, newName, Qt::CaseInsensitive) && !files.contains(entry)) return false;
  }
  QStringList renamed;
  for (const QString& file : files) {
    // The ending is kept: renaming "rock" to "jazz" cuts four characters off "rock.db-wal" and
    // gives "jazz.db-wal".
    const QString target = newName + file.mid(oldName.size());
    if (!QFile::rename(filePath(folder, file), filePath(folder, target))) {
      // `renamed` holds old names, from which the new ones are rebuilt to move the files back,
      // last one first.
      for (auto it = renamed.crbegin(); it != renamed.crend(); ++it) {
        QFile::rename(filePath(folder, newName + it->mid(oldName.size())), filePath(folder, *it));
      }
      return false;
    }
    renamed << file;
  }
  // With no current database the list of files was empty, and CurrentTable stays empty.
  if (!oldName.isEmpty()) catalogue.setCurrentTable(newName + kTableExtension);
  return true;
}

void DeleteDatabaseFiles(Catalogue& catalogue) {
  const QString name = DatabaseNameOf(catalogue.CurrentTable());
  catalogue.closeTable();  // before listing: the engine removes some files as it closes
  for (const QString& file : DatabaseFiles(catalogue.DataFolder, name)) {
    QFile::remove(filePath(catalogue.DataFolder, file));
  }
  catalogue.setCurrentTable(QString());
}

bool EmptyCurrentDatabase(Catalogue& catalogue) {
  SongTable* table = catalogue.table();
  return table && table->DeleteSongs(-1);
}

DatabaseListChanges ReconcileDatabaseList(const QStringList& nodeTexts, const QStringList& names) {
  DatabaseListChanges changes;
  auto find = [](const QStringList& list, const QString& text) {
    // An exact match wins over one in another letter case.
    const qsizetype exact = list.indexOf(text);
    if (exact >= 0) return exact;
    for (qsizetype i = 0; i < list.size(); ++i) {
      if (sameName(list.at(i), text)) return i;
    }
    return qsizetype(-1);
  };
  // Nodes "rock" and "Jazz" against names "Rock" and "Blues" give position 0 respelled "Rock",
  // position 1 removed and "Blues" added.
  for (int i = 0; i < nodeTexts.size(); ++i) {
    const qsizetype match = find(names, nodeTexts.at(i));
    if (match < 0) {
      changes.removed << i;
    } else if (names.at(match) != nodeTexts.at(i)) {
      changes.respelled << qMakePair(i, names.at(match));
    }
  }
  for (const QString& name : names) {
    // Checking `added` too keeps names that differ in case alone from being added twice: of new
    // "Rock" and "rock" the first goes in.
    if (find(nodeTexts, name) < 0 && find(changes.added, name) < 0) changes.added << name;
  }
  return changes;
}
