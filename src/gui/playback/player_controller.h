#pragma once

#include <memory>

#include "gui/core/job_controller.h"
#include "playback/playback_controller.h"
#include "settings/program_settings.h"

class PlaylistController;
class PlaylistPlayback;
class QAction;
class QFrame;
class QLabel;
class QSlider;
class QTableView;
class QToolButton;
class TStatusBar;
class TTrackBarNew;

// The main window's controls that the player works on: the playback menu and its
// options, the transport buttons, the volume panel, the position strip and the grid.
struct PlayerControls {
  QAction* miPrva = nullptr;
  QAction* miPredch = nullptr;
  QAction* miHraj = nullptr;
  QAction* miPauza = nullptr;
  QAction* miZastav = nullptr;
  QAction* miNasl = nullptr;
  QAction* miPosl = nullptr;
  QAction* miCasUbehnuty = nullptr;
  QAction* miCasZostvajuci = nullptr;
  QAction* miNeopPlist = nullptr;
  QAction* miOpakSkl = nullptr;
  QAction* miOpakPlist = nullptr;
  QAction* miHrajWamp = nullptr;
  QToolButton* bbVolumeBtn = nullptr;
  QToolButton* bbPrevBtn = nullptr;
  QToolButton* bbPlayBtn = nullptr;
  QToolButton* bbPauseBtn = nullptr;
  QToolButton* bbStopBtn = nullptr;
  QToolButton* bbNextBtn = nullptr;
  QFrame* VolPanel = nullptr;
  QSlider* VolumeBar = nullptr;
  TTrackBarNew* SlideBar = nullptr;
  QLabel* LabAktPoz = nullptr;
  QLabel* LabTotal = nullptr;
  QLabel* LabTitul = nullptr;
  QTableView* DBGridEh = nullptr;
  TStatusBar* SBar = nullptr;
  QAction* tmiHrajSkl = nullptr;
  QAction* gmiHrajSkl = nullptr;
};

// The main window's side of playing: the transport buttons and menu items, the grid's
// double click and "Hraj skladbu", the position strip (seeking, the time display), the
// volume panel, the engine toggle (F10) and the repeat items. Every command goes to the
// one PlaybackController, which this controller owns; the windows only show its state.
class PlayerController : public JobController {
  Q_OBJECT

 public:
  PlayerController(const JobContext& context, const PlayerControls& controls, QObject* parent = nullptr);
  ~PlayerController() override;

  PlaybackController& player() { return *m_player; }

  // Wires the commands; the player plays the playlist of `playlists`, which outlives
  // this controller.
  void setup(PlaylistController& playlists);
  // The kept choices of the player (UseWinamp, WinampPath, TimeElapsed, Repeat), from
  // the settings' one reading; a running outside player chooses itself.
  void applySettings(const ProgramSettings::Options& options);
  // What the player keeps of its own for the settings' one writing: the outside
  // player's path (the check marks are the main window's).
  void collectSettings(ProgramSettings::Options& options) const;

  // Enables the main window's player controls by what plays and the grid's row.
  void UpdatePlayerButtons();

  // The engine the user chose (F10, the preferences): the outside player only when its
  // program is running or exists and is an MPRIS player, else the message
  // WinampMissingText and the built-in player. A change readies the new engine. Answers
  // the engine in use.
  bool ChooseEngine(bool useWinamp);
  // The outside player of WinAmpPath is running, or its program exists and is an MPRIS
  // player.
  bool OutsidePlayerFound();
  // Shown when the outside player cannot be used ([SettingsWindow] s22).
  void setWinampMissingText(const QString& text) { WinampMissingText = text; }
  const QString& winampMissingText() const { return WinampMissingText; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // This job's part of the main window's frame.
  const PlayerControls m_frame;

  class GridRows;

  void connectCommand(QAction* action, void (PlayerController::*handler)());
  void miHrajClick();
  void DBGridEhDblClick();
  void gmiHrajSklClick();
  void tmiHrajSklClick();
  void bbPrevBtnClick();
  void bbNextBtnClick();
  void bbVolumeBtnClick();
  void showSongStarted(PlayOrigin origin);
  void showPosition(PlayOrigin origin);
  // The check marks of the engine, the time display and the repeat mode.
  void showChoices();
  void showRepeat(RepeatMode mode);
  void showFailure(const QString& message);
  void showWinampMissing();

  std::unique_ptr<PlaybackController> m_player;
  std::unique_ptr<GridRows> m_grid;
  PlaylistController* m_playlists = nullptr;
  // Declared after m_player: it goes first.
  std::unique_ptr<PlaylistPlayback> m_playlistPlayback;
  QString WinampMissingText;
};
