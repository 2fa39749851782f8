/*
 * Copies the text of the playlist form's title label into the form's caption bar, once at the call
 * and again on each of five player and playlist signals.
 */
#include "gui/playback/playlist_caption.h"

#include <QLabel>
#include <QPointer>

#include "gui/core/caption_bar.h"
#include "gui/playback/playlist_form.h"
#include "playback/playback_controller.h"
#include "playback/playlist.h"

void FollowPlayingTitle(TPlaylistForm& form, PlaybackController& player, Playlist& playlist) {
  CaptionBar* bar = CaptionBar::of(&form);
  if (!bar) return;
  // The connections last until the bar or the sender goes, so the label is guarded in case it is
  // destroyed first.
  const QPointer<QLabel> title = form.LabTitul;
  const auto follow = [bar, title] {
    if (title) bar->setRolledTitle(title->text());
  };
  QObject::connect(&player, &PlaybackController::songStarted, bar, follow);
  QObject::connect(&player, &PlaybackController::playerStateChanged, bar, follow);
  QObject::connect(&player, &PlaybackController::playlistChanged, bar, follow);
  QObject::connect(&playlist, &Playlist::entriesChanged, bar, follow);
  QObject::connect(&playlist, &Playlist::currentIndexChanged, bar, follow);
  follow();
}
