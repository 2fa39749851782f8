#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>

class Settings;
class SongTable;

// What every sonarch-cli command receives: the folders chosen by the global options,
// the settings file read once, the two output streams, and its own name and usage for
// its messages.
struct CliContext {
  QString dataFolder;
  QString settingsFile;
  QTextStream& out;
  QTextStream& err;
  const Settings& settings;
  QString command;  // "tags"
  QString usage;    // "tags [--codepage NAME] FILE..."
};

// A command gets its own arguments (after the command name) and answers the exit
// status: 0 done, 1 failed, 2 wrong use. `sonarch-cli COMMAND --help` never reaches it.
using CliHandler = int (*)(CliContext& context, const QStringList& arguments);

// A static object of this type in a command's file registers the command. `usage` is
// the synopsis, optionally followed by three blanks and what the command does.
struct CliCommand {
  CliCommand(const char* name, const char* usage, CliHandler handler);
};

// Writes "sonarch-cli COMMAND: problem" and the command's usage to err; answers 2.
int usageError(CliContext& context, const QString& problem);

// Tabs, carriage returns, line feeds and backslashes written as \t, \r, \n, \\.
QString escapeField(const QString& field);

// The song table of the database named `database` (its exact spelling, else the only
// one that differs in letter case alone), open; null when there is no such database,
// the name is ambiguous or the file holds no song table (said on err). *file gets the table's path.
std::unique_ptr<SongTable> openSongTable(CliContext& context, const QString& database,
                                         QString* file = nullptr);
