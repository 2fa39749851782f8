#pragma once

#include <QObject>
#include <memory>

#include "playback/playback_controller.h"
#include "playback/playlist_reorder.h"

class Playlist;
class QMainWindow;
class QWidget;
class TPlaylistForm;
class QAction;
class QFrame;
class QSlider;

// The main window's controls that the playlist window follows: its volume panel and
// the option that numbers the playlist's lines.
struct PlaylistWindowControls {
  QAction* miCislaPlist = nullptr;
  QFrame* VolPanel = nullptr;
  QSlider* VolumeBar = nullptr;
};

// The playlist window's player: its transport buttons, position bar, repeat box and
// volume bar drive the one PlaybackController; its list plays an entry on a double click
// and moves the marked lines by a right-button drag; its buttons show and hide the main
// window and the list part. Keeps references to everything it is given, which outlive it.
class PlaylistWindowPlayer : public QObject {
  Q_OBJECT

 public:
  PlaylistWindowPlayer(TPlaylistForm& form, Playlist& playlist, PlaybackController& player, QMainWindow& main,
                       const PlaylistWindowControls& controls, QObject* parent = nullptr);
  ~PlaylistWindowPlayer() override;

  const PlaylistReorder& reorder() const { return m_reorder; }

  // The transport's part of the window's buttons: what can be paused, stopped, sought and
  // navigated; clears the song's display when the playlist does not play.
  void UpdatePlaylistButtons();
  // Plays the entry of `row` when its file exists.
  void PlayRow(int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showSongStarted(PlayOrigin origin);
  void showPosition(PlayOrigin origin);
  void showRepeat(RepeatMode mode);
  void volumeMoved(int position);
  void toggleMainWindow();
  void windowActivated(bool active);

  TPlaylistForm& m_form;
  Playlist& m_playlist;
  PlaybackController& m_player;
  QMainWindow& m_main;
  const PlaylistWindowControls m_frame;
  PlaylistReorder m_reorder;
  QWidget* m_viewport = nullptr;
  QWidget* m_timeLabel = nullptr;
};
