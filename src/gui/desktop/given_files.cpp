#include "gui/desktop/given_files.h"

#include <QFileInfo>
#include <QTimer>

#include "gui/core/command_boundary.h"
#include "gui/core/database_controller.h"
#include "gui/core/gui_log.h"
#include "gui/core/long_command_runner.h"
#include "gui/core/main_form.h"
#include "gui/import/import_controller.h"
#include "gui/playback/playlist_controller.h"

namespace {

const QString kNotOpened =
    QStringLiteral("Sonarch otvára iba skladby MP3 a playlisty M3U. Tieto súbory nechal tak:\n%1");

}  // namespace

GivenFiles SortGivenFiles(const QStringList& arguments) {
  GivenFiles files;
  for (const QString& argument : arguments) {
    if (argument.isEmpty()) continue;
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

void OpenGivenFiles(TMainForm& form, const QStringList& arguments) {
  const GivenFiles files = SortGivenFiles(arguments);
  if (!files.others.isEmpty()) {
    qCWarning(lcGui) << "not opened, neither songs nor playlists:" << files.others;
    ShowError(form.catalogue(), kNotOpened.arg(files.others.join(QLatin1Char('\n'))));
  }
  if (!files.playlists.isEmpty()) {
    form.playlists().LoadPlaylistFiles(files.playlists);
    form.playlists().ShowPlaylistWindow();
  }
  if (!files.songs.isEmpty()) {
    form.databases().SelectOnlyDatabase();
    form.imports().ImportMarkedFiles(files.songs);
  }
}

void OpenGivenFilesAfterStart(TMainForm& form, const QStringList& arguments) {
  if (arguments.isEmpty()) return;
  // The timer fires in the event loop, after the shown window has put its databases in
  // the tree; the runner owns the waiting task, so both go with the window.
  QTimer::singleShot(0, &form, [&form, arguments] {
    form.runner().whenIdle(QStringLiteral("OpenGivenFiles"),
                           [&form, arguments] { OpenGivenFiles(form, arguments); });
  });
}
