#pragma once

#include <QString>

// Where a running program keeps its files: beside the program file, or in the user's
// XDG folders when the program folder cannot be written (a system-wide install).
struct ProgramPaths {
  QString programFolder;  // the folder of the program file
  QString dataFolder;     // the databases, no trailing separator
  QString settingsFile;   // sonarch.ini
  QString langFolder;     // language and help files
  // The drives are read from the file system below this folder (its mount table, its
  // /dev/disk); empty: this machine's own. Tests give a folder of their own.
  QString machineRoot;

  // `programFolder` is the folder of the running program file.
  static ProgramPaths forProgramFolder(const QString& programFolder);
};
