/*
 * Finds and checks the command that starts an outside music player which can be driven over MPRIS.
 * WinampPathFromRegistry first asks the desktop for its default audio/mpeg application and reads
 * that application's desktop entry, then falls back to searching the PATH. Candidates are held
 * against one table of known players, which also supplies the arguments added to a command. An
 * empty string means that no fitting player was found.
 */
#include "playback/outside_player.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>

#include "playback/playback_log.h"

namespace {

// The arguments are appended directly to the program's path, so a non-empty value must begin with
// a space. The order of the table below is also the order of preference in OutsidePlayerOnPath.
struct KnownPlayer {
  const char* program;
  // What the player needs to stay up between songs, and to come up without a window
  // over this program's (minimised where it allows that).
  const char* arguments;
};

// Players that register org.mpris.MediaPlayer2.<program name> of themselves. mpv does so
// through its mpris script (Debian's mpv-mpris).
constexpr KnownPlayer kKnownPlayers[] = {
    {"mpv", " --idle --force-window=no --audio-display=no"},
    {"audacious", ""},
    {"vlc", " --qt-start-minimized"},
    {"strawberry", ""},
    {"clementine", ""},
    {"rhythmbox", ""},
    {"elisa", ""},
    {"qmmp", ""},
};

// Limit for each wait, not for the whole query: after a timeout the killed process is waited for
// once more, so the caller can be held up for about six seconds.
constexpr int kMimeQueryMs = 3000;

// Reduces a path to the form used in the table: "/usr/bin/VLC" becomes "vlc" and "mpv.exe" becomes
// "mpv".
QString programName(const QString& program) {
  QString name = QFileInfo(program).fileName().toLower();
  if (name.endsWith(QLatin1String(".exe"))) name.chop(4);
  return name;
}

const KnownPlayer* knownPlayer(const QString& program) {
  const QString name = programName(program);
  for (const KnownPlayer& player : kKnownPlayers)
    if (name == QLatin1String(player.program)) return &player;
  return nullptr;
}

bool mpvScriptInstalled() {
  const QStringList places{QStringLiteral("/etc/mpv/scripts/mpris.so"),
                           QStringLiteral("/usr/lib/mpv-mpris/mpris.so"),
                           QDir::homePath() + QStringLiteral("/.config/mpv/scripts/mpris.so")};
  for (const QString& place : places)
    if (QFileInfo::exists(place)) return true;
  return false;
}

// mpv answers on the bus only with its mpris script: installed, or named on the command.
bool speaksMpris(const QString& program, const QStringList& arguments) {
  // Every name but mpv passes, known or not, so callers have to ask knownPlayer as well.
  if (programName(program) != QLatin1String("mpv")) return true;
  for (const QString& word : arguments)
    if (word.startsWith(QLatin1String("--script")) && word.contains(QLatin1String("mpris"))) return true;
  return mpvScriptInstalled();
}

// The Exec line of a desktop entry, without its field codes (%U, %f, …).
QStringList desktopEntryCommand(const QString& entryFile) {
  QFile file(entryFile);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QTextStream in(&file);
  bool inEntry = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      // Only the main group counts; Exec lines of other groups, such as desktop actions, are
      // passed over.
      inEntry = line == QLatin1String("[Desktop Entry]");
    } else if (inEntry && line.startsWith(QLatin1String("Exec="))) {
      // "Exec=vlc --started-from-file %U" gives "vlc" and "--started-from-file". A field code goes
      // only when it is a word of its own.
      QStringList words = QProcess::splitCommand(line.mid(5));
      words.erase(
          std::remove_if(words.begin(), words.end(),
                         [](const QString& w) { return w.size() == 2 && w.front() == QLatin1Char('%'); }),
          words.end());
      return words;
    }
  }
  return {};
}

QString desktopDefaultPlayer() {
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty()) return {};
  QProcess query;
  query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("audio/mpeg")});
  if (!query.waitForFinished(kMimeQueryMs) || query.exitCode() != 0) {
    qCInfo(lcPlayback) << "xdg-mime gives no default application for audio/mpeg";
    // A process that timed out is still running and is ended and waited for here, before `query`
    // is destroyed.
    if (query.state() != QProcess::NotRunning) query.kill();
    query.waitForFinished(kMimeQueryMs);
    return {};
  }
  const QString entry = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
  if (entry.isEmpty()) return {};
  const QString entryFile = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
  const QStringList words = desktopEntryCommand(entryFile);
  // Also the way out when the entry was not found, since its empty path cannot be opened.
  if (words.isEmpty()) return {};
  const KnownPlayer* player = knownPlayer(words.first());
  const QString program = OutsidePlayerProgram(words.first());
  if (!player || program.isEmpty() || !speaksMpris(program, words.mid(1))) {
    qCInfo(lcPlayback) << "the desktop's player for audio/mpeg" << entry
                       << "is no MPRIS player this program knows";
    return {};
  }
  return program + QString::fromLatin1(player->arguments);
}

}  // namespace

QString OutsidePlayerOnPath() {
  for (const KnownPlayer& player : kKnownPlayers) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(player.program));
    // An mpv without its script is skipped, so the search goes on to the next player: with vlc
    // installed too, the result is its path plus " --qt-start-minimized".
    if (!program.isEmpty() && speaksMpris(program, {}))
      return program + QString::fromLatin1(player.arguments);
  }
  return {};
}

// Reads no registry: the desktop's default player wins, and the PATH is searched only when that
// gives nothing usable.
QString WinampPathFromRegistry() {
  const QString desktopDefault = desktopDefaultPlayer();
  return desktopDefault.isEmpty() ? OutsidePlayerOnPath() : desktopDefault;
}

QString OutsidePlayerProgram(const QString& command) {
  const QStringList words = QProcess::splitCommand(command);
  if (words.isEmpty()) return {};
  const QString& program = words.first();
  // A bare name is looked up on the PATH. One with a slash is taken as a path and must be an
  // executable file, or the result is empty.
  if (!program.contains(QLatin1Char('/'))) return QStandardPaths::findExecutable(program);
  const QFileInfo file(program);
  return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

bool IsOutsidePlayerCommand(const QString& command) {
  const QString program = OutsidePlayerProgram(command);
  if (program.isEmpty() || !knownPlayer(program)) return false;
  // The words after the program are passed on, because for mpv a script named there is enough.
  return speaksMpris(program, QProcess::splitCommand(command).mid(1));
}

QString OutsidePlayerCommandFor(const QString& program) {
  if (program.isEmpty()) return {};
  // Without quotes, splitCommand would later break a path at its spaces. "/opt/my apps/vlc" is
  // quoted first, then gets its table arguments after the closing quote; an unknown program gets
  // none.
  QString command =
      program.contains(QLatin1Char(' ')) ? QLatin1Char('"') + program + QLatin1Char('"') : program;
  if (const KnownPlayer* player = knownPlayer(program)) command += QString::fromLatin1(player->arguments);
  return command;
}
