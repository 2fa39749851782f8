#pragma once

#include <QWidget>

class Playlist;
class PlaylistListModel;
class QLabel;
class QListView;
class QToolButton;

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

  QWidget* Panel2 = nullptr;  // the upper panel: title, position, transport, volume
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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void selectionToMarks();
  void marksToSelection();

  Playlist& m_playlist;
  PlaylistListModel* m_model = nullptr;
  bool m_syncingMarks = false;
};
