#pragma once

#include <QString>

// Where a running program keeps its files. A program with its files beside it (dist/, the
// build tree) keeps everything there, or its data and settings in the user's XDG folders
// when its folder cannot be written. A system-wide install (the program in <prefix>/bin, its
// language files in <prefix>/share/sonarch/lang) always keeps data and settings in the XDG
// folders, so that even root never writes below the prefix.
struct ProgramPaths {
  QString programFolder;  // the folder of the program file
  QString dataFolder;     // the databases, no trailing separator
  QString settingsFile;   // sonarch.ini
  QString shareFolder;    // the folder that holds lang/; "lang\x.lng" settings are relative to it
  QString langFolder;     // language and help files
  // The drives are read from the file system below this folder (its mount table, its
  // /dev/disk); empty: this machine's own. Tests give a folder of their own.
  QString machineRoot;

  // `programFolder` is the folder of the running program file.
  static ProgramPaths forProgramFolder(const QString& programFolder);
};
