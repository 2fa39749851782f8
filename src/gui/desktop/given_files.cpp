/*
 * Sorts command-line file names into playlists, songs and the rest, then opens them through the
 * receiver. The start-up path only queues: a zero timer waits for the event loop, whenIdle waits
 * for running commands, and then OpenGivenFiles sorts and dispatches.
 */
#include "gui/desktop/given_files.h"

#include <QFileInfo>
#include <QTimer>

#include "core/catalogue.h"
#include "gui/core/command_boundary.h"
#include "gui/core/gui_log.h"
#include "gui/core/long_command_runner.h"
#include "settings/message_texts.h"

GivenFiles SortGivenFiles(const QStringList& arguments) {
  GivenFiles files;
  for (const QString& argument : arguments) {
    if (argument.isEmpty()) continue;
    // Only the name is looked at, so a missing file sorts like an existing one. suffix() is what
    // follows the last dot: "live.2.MP3" gives "mp3", while "song.mp3.bak" gives "bak" and lands
    // in others exactly as it was typed.
    const QFileInfo info(argument);
    const QString path = info.absoluteFilePath();
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("m3u") || suffix == QLatin1String("m3u8"))
      files.playlists << path;
    else if (suffix == QLatin1String("mp3"))
      files.songs << path;
    else
      files.others << argument;
  }
  return files;
}

void OpenGivenFiles(GivenFilesReceiver& form, const QStringList& arguments) {
  const GivenFiles files = SortGivenFiles(arguments);
  if (!files.others.isEmpty()) {
    qCWarning(lcGui) << "not opened, neither songs nor playlists:" << files.others;
    ShowError(form.catalogue(), form.catalogue().texts().OwnText("eNotOpened") + QLatin1Char('\n') +
                                    files.others.join(QLatin1Char('\n')));
  }
  if (!files.playlists.isEmpty()) {
    form.OpenPlaylistFiles(files.playlists);
  }
  if (!files.songs.isEmpty()) {
    form.ImportSongFiles(files.songs);
  }
}

void OpenGivenFilesAfterStart(GivenFilesReceiver& form, const QStringList& arguments) {
  if (arguments.isEmpty()) return;
  // The timer fires in the event loop, after the shown window has put its databases in
  // the tree; the runner owns the timer and the waiting task, so both go with the window.
  QTimer::singleShot(0, &form.runner(), [&form, arguments] {
    form.runner().whenIdle(QStringLiteral("OpenGivenFiles"),
                           [&form, arguments] { OpenGivenFiles(form, arguments); });
  });
}
