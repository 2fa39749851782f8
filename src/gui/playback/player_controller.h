#pragma once

#include <memory>

#include "gui/core/job_controller.h"
#include "playback/playback_controller.h"

class QAction;

// The main window's side of playing: the transport buttons and menu items, the grid's
// double click and "Hraj skladbu", the position strip (seeking, the time display), the
// volume panel, the engine toggle (F10) and the repeat items. Every command goes to the
// one PlaybackController, which this controller owns; the windows only show its state.
class PlayerController : public JobController {
  Q_OBJECT

 public:
  PlayerController(const JobContext& context, QObject* parent = nullptr);
  ~PlayerController() override;

  PlaybackController& player() { return *m_player; }

  // Wires the commands and reads the player settings ([Settings] UseWinamp, WinampPath,
  // TimeElapsed, Repeat); a running outside player chooses itself.
  void setup();
  // Writes the player settings back.
  void SaveSettings();

  // Enables the main window's player controls by what plays and the grid's row.
  void UpdatePlayerButtons();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class GridRows;

  void connectCommand(QAction* action, void (PlayerController::*handler)());
  void miHrajClick();
  void DBGridEhDblClick();
  void gmiHrajSklClick();
  void bbPrevBtnClick();
  void bbNextBtnClick();
  void bbVolumeBtnClick();
  void showSongStarted(PlayOrigin origin);
  void showPosition(PlayOrigin origin);
  void showRepeat(RepeatMode mode);
  void showFailure(const QString& message);

  std::unique_ptr<PlaybackController> m_player;
  std::unique_ptr<GridRows> m_grid;
};
