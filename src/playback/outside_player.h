#pragma once

#include <QString>

// Finding the outside player: a program that answers on the session bus as an MPRIS2
// player under its own program name (the only ones TMP3Player can drive), started by a
// command (program and arguments).

// The command of the desktop's default application for MP3 files ("xdg-mime query
// default audio/mpeg", then its desktop entry's Exec line) when that is a known MPRIS
// player, else the first known MPRIS player on PATH (mpv with its mpris script,
// audacious, vlc, …) with the arguments it needs; empty when there is none.
QString WinampPathFromRegistry();
// The first known MPRIS player on PATH, as a command; empty when none is installed.
QString OutsidePlayerOnPath();

// The program file that `command` runs: its first word, looked up on PATH when it names
// no folder; empty when that is no executable file.
QString OutsidePlayerProgram(const QString& command);
// `command` runs a program that exists and is a known MPRIS player (mpv only together
// with its mpris script).
bool IsOutsidePlayerCommand(const QString& command);

// The command that starts the program file `program` as an outside player: the path,
// quoted when it holds a blank, with the arguments a known player needs.
QString OutsidePlayerCommandFor(const QString& program);
