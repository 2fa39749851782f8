#pragma once

#include <QObject>

#include "playback/playback_controller.h"

class Playlist;

// The playlist model as the player control plays it. When the playlist is about to be
// emptied, what plays from it stops (the playlist window's Stop); when the entry that
// plays is removed, the entry that took its place plays while the player is active.
// Keeps references to both, which outlive it.
class PlaylistPlayback : public QObject, public PlaylistSequence {
  Q_OBJECT

 public:
  PlaylistPlayback(Playlist& playlist, PlaybackController& player, QObject* parent = nullptr);
  ~PlaylistPlayback() override;

  int count() const override;
  int CurrentIndex() const override;
  void setCurrentIndex(int index) override;
  SongChoice entry(int index) const override;

 private:
  Playlist& m_playlist;
  PlaybackController& m_player;
};
