#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class Catalogue;

// The set of databases: database N is the table file "N.db" in the data folder with the
// companion files that SQLite keeps beside it ("N.db-wal", "N.db-shm", "N.db-journal"),
// and nothing else: "N.txt" or "N.bak" are a user's own files. Two databases never
// differ by letter case alone, although the file system here tells case apart.

constexpr int kMaxDatabaseNameLength = 200;

// The file name without its folder and without its last extension.
QString DatabaseNameOf(const QString& fileName);

// A name that can only ever make files directly in the data folder: 1 to 200
// characters, none of * / : ? \ nor a control character, and neither "." nor "..".
bool IsSafeDatabaseName(const QString& name);

// The names of the "*.db" files in the folder, in the order of the folder listing;
// nothing when the folder is missing.
QStringList DatabaseNames(const QString& dataFolder);

// The file names (without folder) of database `name`, in the order of the listing.
QStringList DatabaseFiles(const QString& dataFolder, const QString& name);

// Whether any entry of the folder belongs to a database of this name in any letter case.
bool DatabaseExists(const QString& dataFolder, const QString& name);

// Creates the empty database `name` (its table file). False for an unsafe name, a name
// that exists in any letter case, or a file the file system refuses; *error (when
// given) says why.
bool CreateDatabase(const QString& dataFolder, const QString& name, QString* error = nullptr);

// The database that a typed name means, by one rule for every command: the database of
// exactly that name; else the one database whose name differs in letter case alone;
// several of those (made outside the program) are ambiguous and none is chosen.
struct DatabaseMatch {
  enum class Kind { Found, Missing, Ambiguous };
  Kind kind = Kind::Missing;
  QString name;            // the name as its file spells it, when found
  QStringList candidates;  // the names that differ in letter case alone, when ambiguous
};
DatabaseMatch FindDatabase(const QString& dataFolder, const QString& name);

// Why a typed name did not become a database.
enum class DatabaseNameRefusal { NotAllowed, Taken, NotCreated };

// The name prompt until a database is created or the prompt is cancelled; `proposed`
// starts in the field and the typed text stays there between tries. Before the prompt
// comes back, `refused` (when given) hears why the name was refused. After a creation
// CurrentTable is the new table file; a cancel leaves it as it was.
bool NewDatabase(Catalogue& catalogue, const QString& caption, const QString& prompt,
                 const QString& proposed = {},
                 const std::function<void(DatabaseNameRefusal, const QString& name)>& refused = {});

// Gives every file of the current database the name `newName` with the file's own
// extension, and points CurrentTable at the new table file. False, with every file
// under its old name again, for an unsafe name, a name that another database has in
// any letter case, or a file the file system will not rename. A change of letter case
// alone is allowed.
bool SetDatabaseFileNames(Catalogue& catalogue, const QString& newName);

// Deletes every file of the current database (a file that cannot go is skipped) and
// empties CurrentTable.
void DeleteDatabaseFiles(Catalogue& catalogue);

// Deletes every song of the current database; its files stay.
bool EmptyCurrentDatabase(Catalogue& catalogue);

// What RefreshDatabaseList changes in the tree's top level, comparing without regard to
// case: the positions of nodes to remove (no name matches their text), nodes whose text
// differs from its file's name in letter case alone (they take the file's spelling, so
// that the node opens its file), and the names to add (no node bears them).
struct DatabaseListChanges {
  QList<int> removed;                    // ascending
  QList<QPair<int, QString>> respelled;  // position, the name as the file spells it
  QStringList added;                     // in the order of `names`
};
DatabaseListChanges ReconcileDatabaseList(const QStringList& nodeTexts, const QStringList& names);
