#pragma once

#include <QWidget>

class Playlist;
class PlaylistDelegate;
class PlaylistListModel;
class QCheckBox;
class QFrame;
class QLabel;
class QListView;
class QToolButton;
class TTrackBarNew;

// The playlist window ("Prehrávač playlistu"): the playlist's lines in the list
// `lbPlaylist` (a view over PlaylistListModel, so that a delegate can draw them), the
// buttons of the lower panel and the total length. The list's marked lines are the
// playlist's marks, both ways. The upper panel `Panel2` holds the player's controls.
// A tool window over the main window (`parent`), created hidden at start-up; the main
// window owns it. PlaylistController carries out what its buttons ask.
class TPlaylistForm : public QWidget {
  Q_OBJECT

 public:
  TPlaylistForm(Playlist& playlist, QWidget* parent);

  PlaylistListModel& listModel() { return *m_model; }
  PlaylistDelegate& delegate() { return *m_delegate; }

  // Sizes taken at creation: the smallest width, the window's height with the list part
  // hidden, and the smallest height for the list part's state.
  int MinWidth() const { return m_minWidth; }
  int ControlHeight() const { return m_controlHeight; }
  int MinHeight() const { return m_minHeight; }
  // HideListBtn: shows the list part when hidden, hides it when shown, and fits the
  // window's height to it.
  void ToggleListPart();
  // Brings the current entry into view when it is outside the list's visible lines: the
  // list then shows it about halfway down (from the top near the start).
  void ScrollToCurrent();

  QWidget* Panel2 = nullptr;  // the upper panel: title, position, transport, volume
  QFrame* Panel4 = nullptr;
  QLabel* LabTitul = nullptr;
  QLabel* LabAktPoz = nullptr;
  QLabel* LabTotal = nullptr;
  TTrackBarNew* plSlideBar = nullptr;
  QToolButton* FirstBtn = nullptr;
  QToolButton* PrevBtn = nullptr;
  QToolButton* PlayBtn = nullptr;
  QToolButton* PauseBtn = nullptr;
  QToolButton* StopBtn = nullptr;
  QToolButton* NextBtn = nullptr;
  QToolButton* LastBtn = nullptr;
  QCheckBox* cbOpakovanie = nullptr;
  QToolButton* WaBtn = nullptr;
  QToolButton* HideMainBtn = nullptr;
  QToolButton* HideListBtn = nullptr;
  QToolButton* ZatvorBtn = nullptr;
  TTrackBarNew* VolumeBar = nullptr;
  QWidget* Panel1 = nullptr;  // the list part: the list and the lower panel
  QListView* lbPlaylist = nullptr;
  QWidget* Panel3 = nullptr;
  QToolButton* VymazOznBtn = nullptr;
  QToolButton* VymazAllBtn = nullptr;
  QToolButton* FileExistsBtn = nullptr;
  QToolButton* InvertBtn = nullptr;
  QToolButton* LoadBtn = nullptr;
  QToolButton* SaveBtn = nullptr;
  QLabel* LabCelkCas = nullptr;

 signals:
  // The Delete key was released in the list.
  void deleteReleased();
  // The window was closed (hidden).
  void closed();
  // The window was activated or deactivated.
  void activationChanged(bool active);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void buildUpperPanel();
  void layOutUpperPanel();
  void fitHeightLimits();
  void selectionToMarks();
  void marksToSelection();

  Playlist& m_playlist;
  PlaylistListModel* m_model = nullptr;
  PlaylistDelegate* m_delegate = nullptr;
  int m_minWidth = 0;
  int m_controlHeight = 0;
  int m_minHeight = 0;
  bool m_syncingMarks = false;
};
