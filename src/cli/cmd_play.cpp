/*
 * Plays files and M3U playlists from the command line and stays in an event loop until they end.
 * The operands first become one Playlist; a PlaybackController then plays it with the internal or
 * the outside player, and its signals print the progress and end the loop. A timer looks for stop
 * signals and for an outside player that has gone. Whatever ends playback passes through one
 * function that keeps the first status, and songs not played turn a success into 1.
 */
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include "cli/cli_arguments.h"
#include "cli/cli_command.h"
#include "cli/stop_signals.h"
#include "import/playlist_entry.h"
#include "import/volumes.h"
#include "playback/m3u_file.h"
#include "playback/playback_controller.h"
#include "playback/playlist.h"
#include "playback/playlist_playback.h"
#include "settings/settings.h"

namespace {

// A path or line as it can be shown on one line of stderr.
QString shown(const QString& text) {
  // The NUL replacement comes after escapeField, so the backslash it adds does not pass through
  // that function.
  QString line = escapeField(text);
  line.replace(QChar(0), QLatin1String("\\0"));
  return line;
}

// The songs of the files and playlists given, in order. What cannot be taken (a playlist
// that cannot be read, a line that names no file, a file that is not there) is said on
// err and counted in *notTaken.
void collectSongs(CliContext& context, const QStringList& operands, const Volumes& volumes,
                  Playlist& playlist, int* notTaken) {
  for (const QString& given : operands) {
    // Makes a relative operand absolute against the current folder, for the playlist loading and
    // the file check below.
    const QString native = QDir::current().absoluteFilePath(given);
    if (IsPlaylistFileName(native)) {
      const PlaylistFileRead read = LoadPlaylist(native, volumes);
      if (read.outcome == PlaylistFileRead::Outcome::Unreadable) {
        context.err << "sonarch-cli play: " << given << ": " << read.error << "\n";
        ++*notTaken;
        continue;
      }
      // Lines without a drive are counted one by one, and the entries that were resolved are still
      // appended.
      for (const QString& line : read.unresolved) {
        context.err << "sonarch-cli play: " << given << ": not played, no drive holds " << shown(line)
                    << "\n";
        ++*notTaken;
      }
      playlist.append(read.entries);
      continue;
    }
    const QFileInfo file(native);
    if (!file.isFile()) {
      context.err << "sonarch-cli play: " << given
                  << (file.exists() ? ": not a regular file\n" : ": no such file\n");
      ++*notTaken;
      continue;
    }
    // Playlist entries carry catalogue paths, not native ones; the player gets the native path
    // back through the function set by setNativePath.
    const QString path = cataloguePathArgument(given, volumes);
    if (path.isEmpty()) {
      context.err << "sonarch-cli play: " << given << ": no drive holds this file\n";
      ++*notTaken;
      continue;
    }
    // The title is the file name without its last suffix: "a.b.mp3" shows as "a.b". The length is
    // entered as "0".
    playlist.append({TPlaylistEntry{QFileInfo(native).completeBaseName(), path, QStringLiteral("0")}});
  }
}

int play(CliContext& context, const QStringList& arguments) {
  const CliArguments args = parseArguments(context, arguments, {"--engine", "--output", "--repeat"});
  if (args.status) return args.status;
  if (args.operands.isEmpty()) return usageError(context, QStringLiteral("no file or playlist given"));
  const QString engine = args.has("--engine") ? args.value("--engine") : QStringLiteral("internal");
  if (engine != QLatin1String("internal") && engine != QLatin1String("remote"))
    return usageError(context, QStringLiteral("--engine takes internal or remote"));
  const QString repeat = args.has("--repeat") ? args.value("--repeat") : QStringLiteral("none");
  // Stays None when the word is none, which is also the default; the last branch refuses anything
  // else.
  RepeatMode mode = RepeatMode::None;
  if (repeat == QLatin1String("one"))
    mode = RepeatMode::One;
  else if (repeat == QLatin1String("all"))
    mode = RepeatMode::Playlist;
  else if (repeat != QLatin1String("none"))
    return usageError(context, QStringLiteral("--repeat takes none, one or all"));
  // Tested with has(), so --output is refused with the remote engine whatever its value.
  if (args.has("--output") && engine == QLatin1String("remote"))
    return usageError(context, QStringLiteral("--output is for the internal engine"));

  const Volumes volumes = Volumes::load(context.settings);
  Playlist playlist;
  int notPlayed = 0;
  collectSongs(context, args.operands, volumes, playlist, &notPlayed);
  // Reached when no operand gave an entry; the reasons are already on the error stream.
  if (playlist.isEmpty()) {
    context.err << "sonarch-cli play: nothing to play\n";
    return 1;
  }

  PlaybackController player;
  PlaylistPlayback songs(playlist, player);
  // The function holds volumes by reference; volumes is declared before player and so outlives it.
  player.setNativePath([&volumes](const QString& path) { return volumes.toNativePath(path); });
  player.setRepeat(mode);
  if (engine == QLatin1String("remote")) {
    const QString command = context.settings.readString(
        QStringLiteral("Settings"), QStringLiteral("WinampPath"), TMP3Player::DefaultWinAmpPath());
    if (command.isEmpty()) {
      context.err << "sonarch-cli play: no outside player is configured or installed (mpv, audacious, vlc)\n";
      return 1;
    }
    player.MP3Player1().setWinAmpPath(command);
    player.setUseWinamp(true);
  } else {
    // Split at the first colon only, so the device may hold more of them: "wav:a:b" gives module
    // "wav" and device "a:b", and "test" gives module "test" with an empty device.
    const QString output = args.value("--output");
    const qsizetype colon = output.indexOf(QLatin1Char(':'));
    player.MpegPlay().setOutputModule(colon < 0 ? output : output.left(colon));
    player.MpegPlay().setOutputDevice(colon < 0 ? QString() : output.mid(colon + 1));
  }

  int status = 0;
  bool done = false;
  // The receiver of the connections below. Declared after player, it is destroyed first, which
  // cuts the connections before the locals they use go away.
  QEventLoop loop;
  // The first call decides the status and later ones do nothing, so an error is not overwritten by
  // the finish(0) that a following playlistChanged may bring.
  const auto finish = [&](int result) {
    if (done) return;
    done = true;
    status = result;
    loop.exit();
  };
  // Printed once the engine plays the song: an outside player only when it shows it.
  QObject::connect(&player, &PlaybackController::songPlaying, &loop, [&](PlayOrigin origin) {
    context.out << "started\t" << escapeField(player.bar(origin).title) << "\n";
    context.out.flush();
  });
  QObject::connect(&player, &PlaybackController::entryNotPlayed, &loop,
                   [&](int, const QString& path, const QString& reason) {
                     // Falls back to the catalogue path when no native path can be formed, so that
                     // the message still names the song.
                     const QString file = volumes.toNativePath(path);
                     context.err << "sonarch-cli play: not played, " << reason << ": "
                                 << shown(file.isEmpty() ? path : file) << "\n";
                     context.err.flush();
                     // Does not end the loop; the count only affects the exit status at the end.
                     ++notPlayed;
                   });
  QObject::connect(&player, &PlaybackController::outsideSongNotStarted, &loop, [&](const QString& file) {
    context.err << "sonarch-cli play: the outside player (" << player.MP3Player1().WinAmpPath()
                << ") did not start playing " << shown(file) << " within " << TMP3Player::kPlayWaitMs / 1000
                << " s\n";
    finish(1);
  });
  QObject::connect(&player, &PlaybackController::songFinished, &loop, [&](PlayOrigin, const QString& title) {
    context.out << "ended\t" << escapeField(title) << "\n";
    context.out.flush();
  });
  QObject::connect(&player, &PlaybackController::failed, &loop, [&](const QString& message) {
    context.err << "sonarch-cli play: " << message << "\n";
    finish(1);
  });
  // The signal also comes while the playlist still plays, so only the state afterwards tells
  // whether it is over.
  QObject::connect(&player, &PlaybackController::playlistChanged, &loop, [&] {
    if (!player.PlaylistPlaying()) finish(0);
  });

  StopSignals stop;
  QTimer watch;
  // Stop signals are noticed by polling, so a reaction may take about 200 ms.
  watch.setInterval(200);
  QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
    if (stop.raised()) {
      // Finishing comes before stopping: a playlistChanged raised by StopPlaylist would otherwise
      // record status 0 in place of the signal's.
      finish(stop.exitStatus());
      player.StopPlaylist();
    } else if (player.UseWinamp() && !player.MP3Player1().StartPending() &&
               !player.MP3Player1().WinampRunning()) {
      context.err << "sonarch-cli play: the outside player is not running ("
                  << player.MP3Player1().WinAmpPath() << ")\n";
      finish(1);
    }
  });

  // Connections are in place before this start, so that signals sent during PlayPlaylist are not
  // lost.
  playlist.setCurrentIndex(0);
  player.PlayPlaylist();
  if (!player.PlaylistPlaying()) {
    context.err << "sonarch-cli play: none of the songs could be played\n";
    return 1;
  }
  watch.start();
  // finish may have run during PlayPlaylist, and an exit asked for before exec has no effect;
  // without the test the loop would start and wait with nothing left to end it.
  if (!done) loop.exec();
  if (player.UseWinamp()) player.MP3Player1().CloseWinamp();  // quits only a player started here
  // An earlier error or signal status is kept. With three files given and one missing, the other
  // two play and the status is 1.
  if (status == 0 && notPlayed > 0) {
    context.err << "sonarch-cli play: " << notPlayed << " not played\n";
    return 1;
  }
  return status;
}

const CliCommand command(
    "play",
    "play [--engine internal|remote] [--output MODULE[:DEVICE]] [--repeat none|one|all] "
    "PATH|PLAYLIST...   Plays the files and M3U playlists given, in order, with the built-in "
    "player (through out123; --output test or wav:FILE need no sound card) or the outside "
    "player of the settings; prints a line when each song starts and ends.",
    play);

}  // namespace
