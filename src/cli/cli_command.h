#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

class Settings;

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

// The table file of the database in dataFolder whose name equals `name` without regard
// to case; empty when there is none.
QString findDatabase(const QString& dataFolder, const QString& name);
