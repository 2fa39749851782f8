#pragma once

#include <QString>
#include <QStringList>

#include "gui/core/job_controller.h"
#include "gui/playback/playlist_drop.h"
#include "settings/program_settings.h"

class CurrentDrives;
class PlaybackController;
class Playlist;
class PlaylistHandOver;
struct PlaylistSongRules;
struct PlaylistSongs;
class QAction;
class QTableView;
class QToolButton;
class QTreeWidget;
class TPlaylistForm;
class TStatusBar;

// The main window's controls that the playlist works on: its commands in the menu and
// the pop-up menus, bbPlaylistBtn, the tree and the grid songs are dragged from.
struct PlaylistControls {
  QAction* miPlaylist = nullptr;
  QAction* miOdoPlDoWamp = nullptr;
  QAction* miVymazPl = nullptr;
  QToolButton* bbPlaylistBtn = nullptr;
  QToolButton* bbPlayBtn = nullptr;  // read only: the grid's songs are added as they play
  QTreeWidget* Tree = nullptr;
  QTableView* DBGridEh = nullptr;
  TStatusBar* SBar = nullptr;
  QAction* tmiPridDoPl = nullptr;
  QAction* tmiVymazPl = nullptr;
  QAction* gmiPridDoPl = nullptr;
  QAction* gmiVymazPl = nullptr;
};

// The playlist's commands: "Pridaj do playlistu" (F7) in the grid's and the tree's menus,
// "Vymaž playlist" (F8), "Zobraz prehrávač playlistu" (F11) and the buttons of the
// playlist window's lower panel. Owns the program's one Playlist for the whole run;
// the playback control and the window keep references to it (playlist()).
class PlaylistController : public JobController {
  Q_OBJECT

 public:
  PlaylistController(const JobContext& context, const PlaylistControls& controls, CurrentDrives& drives,
                     QObject* parent = nullptr);
  ~PlaylistController() override;

  Playlist& playlist() { return *m_playlist; }

  // `form` is the playlist window, made over playlist(); `options` the kept choices
  // (OnlyExistFiles, AutoOpenPlaylist), read as they are whenever songs are added.
  void setup(TPlaylistForm* form, const ProgramSettings::Options& options);

  // The hand-over (WaBtn, "Odovzdaj playlist do Winamp-u" F12) gives the playlist to
  // `player`'s outside player, which outlives this controller.
  void setupHandOver(PlaybackController& player);
  // Hands the whole playlist over to the outside player; the file that carries it lies
  // in the program's cache folder.
  void HandOverPlaylist();

  // Appends the grid's marked songs.
  void AddGridSelectionToPlaylist();
  // Appends the songs of the tree's selected node, as a long command.
  void AddTreeNodeToPlaylist();
  void ClearPlaylist();
  // Songs dragged onto the playlist: the grid's marked songs or the tree's node.
  void DropSongs(SongDragOrigin from);
  // A drop on bbPlaylistBtn or on the playlist window: with Ctrl held at the drop the
  // playlist is emptied first.
  void PlaylistButtonDrop(SongDragOrigin from, Qt::KeyboardModifiers modifiers);
  void DeleteMarked();
  void RemoveMissing();
  void InvertMarks();
  // Asks for a file and writes the playlist there.
  void SaveBtnClick();
  // Asks for files and appends the entries of each, in the order chosen.
  void LoadBtnClick();
  // Appends the entries of each playlist file, in this order; tells what it could not read.
  void LoadPlaylistFiles(const QStringList& files);
  // Shows the playlist window (F11, and after songs were added while it was hidden when
  // AutoOpenPlaylist is on).
  void ShowPlaylistWindow();
  // Brings CurrentIndex into range and enables the buttons and commands that need
  // entries or marks; emits playlistButtonsUpdated for the player's own buttons.
  void UpdatePlaylistButtons();
  // LabCelkCas shows the playlist's total length.
  void ShowTotal();

  // The word of the playlist dialogs' filters (d5 of a language file).
  void setPlaylistsWord(const QString& word) { PlaylistsWord = word; }
  const QString& playlistsWord() const { return PlaylistsWord; }

 signals:
  void playlistButtonsUpdated();

 private:
  // This job's part of the main window's frame.
  const PlaylistControls m_frame;

  // "Vymaž playlist" and "Odovzdaj playlist" follow the playlist's entries.
  void updateCommands();
  PlaylistSongRules songRules();
  // The closing steps after adding songs: the current entry, the buttons, the window.
  void finishAdding(const PlaylistSongs& songs);

  CurrentDrives& m_drives;
  Playlist* m_playlist = nullptr;
  TPlaylistForm* m_form = nullptr;
  const ProgramSettings::Options* m_options = nullptr;
  QString m_folder;  // where the last playlist was saved or loaded
  PlaylistHandOver* m_handOver = nullptr;
  QString PlaylistsWord = QStringLiteral("playlist");
};
