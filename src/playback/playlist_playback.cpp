/*
 * Lets the player control step through the playlist and turns two playlist signals into player
 * commands. Count, index and entries are fetched from the playlist on each call, so no second copy
 * has to be kept in step.
 */
#include "playback/playlist_playback.h"

#include "playback/playlist.h"

PlaylistPlayback::PlaylistPlayback(Playlist& playlist, PlaybackController& player, QObject* parent)
    : QObject(parent), m_playlist(playlist), m_player(player) {
  m_player.setPlaylist(this);
  connect(&m_playlist, &Playlist::clearing, this, [this] { m_player.StopPlaylist(); });
  connect(&m_playlist, &Playlist::currentEntryRemoved, this, [this] {
    if (m_player.PreparePlayer()) m_player.PlayPlaylist();
  });
}

PlaylistPlayback::~PlaylistPlayback() {
  // Another sequence may have been set since; only this object's own registration is taken back.
  if (m_player.playlist() == this) m_player.setPlaylist(nullptr);
}

int PlaylistPlayback::count() const { return m_playlist.count(); }

int PlaylistPlayback::CurrentIndex() const { return m_playlist.CurrentIndex(); }

void PlaylistPlayback::setCurrentIndex(int index) { m_playlist.setCurrentIndex(index); }

SongChoice PlaylistPlayback::entry(int index) const {
  const TPlaylistEntry& song = m_playlist.entry(index);
  return SongChoice{song.Path, song.Title, int(entrySeconds(song))};
}
