#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// What every sonarch-cli command receives: the folders chosen by the global options
// and the two output streams.
struct CliContext {
  QString dataFolder;
  QString settingsFile;
  QTextStream& out;
  QTextStream& err;
};

// A command gets its own arguments (after the command name) and answers the exit
// status: 0 done, 1 failed, 2 wrong use.
using CliHandler = int (*)(CliContext& context, const QStringList& arguments);

// A static object of this type in a command's file registers the command.
struct CliCommand {
  CliCommand(const char* name, const char* usage, CliHandler handler);
};

// Tabs, carriage returns, line feeds and backslashes written as \t, \r, \n, \\.
QString escapeField(const QString& field);
