#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "browse/filter_tree.h"
#include "browse/node_path.h"

class CurrentDrives;
class QTreeWidgetItem;
class SongListModel;
class Statement;
struct FilterOptions;
struct ListState;

// What the browsing (the filter tree and the song grid of the main window) offers the
// other jobs' controllers: the song list and its current song, the selected node and its
// filter, and re-opening the list. The browse controller implements it; the others see
// the browsing only through it.
class SongBrowser : public QObject {
  Q_OBJECT

 public:
  explicit SongBrowser(QObject* parent = nullptr) : QObject(parent) {}

  // The song list; null until the browsing is set up.
  virtual SongListModel* songList() const = 0;
  // The grid's current song; 0 and empty texts while the list has no row.
  virtual int currentSongId() const = 0;
  virtual QString currentSongTitle() const = 0;
  virtual QString currentSongPath() const = 0;
  // The number of playlist entries, for the commands that empty or hand over the
  // playlist; none (null) while no playlist is connected.
  virtual void setPlaylistEntries(std::function<int()> entries) = 0;

  // A new node of the filter tree below parent (a database node when parent is null).
  virtual QTreeWidgetItem* AddTreeNode(QTreeWidgetItem* parent, const QString& text, NodeKind kind) = 0;
  // The node the user selected; null when none is.
  virtual QTreeWidgetItem* SelectedNode() const = 0;
  // The selected node's path; empty when none is selected.
  virtual NodePath SelectedNodePath() const = 0;
  // What besides the node path narrows the songs: the active search and the option
  // "Iba existujúce disky".
  virtual FilterOptions CurrentFilterOptions() const = 0;
  // Appends the filter of node with the current options; nothing for no node.
  virtual void AddNodeFilter(const QTreeWidgetItem* node, Statement& statement) const = 0;
  // The node's database becomes the current table, the window's caption follows the node
  // and the node's songs fill the list.
  virtual void TreeChange(QTreeWidgetItem* node) = 0;

  virtual void OpenSongList() = 0;
  virtual QString SortClause() const = 0;
  virtual void ShowCurrentSong() = 0;
  virtual QString ResolveDrive(const QString& path, const QString& serial) = 0;
  // The drives as the program last read them.
  virtual CurrentDrives& drives() = 0;
  // Shows or hides the grid's indicator column.
  virtual void SetGridIndicator(bool show) = 0;
  // The song list's state as the commands that follow it see it: open, its songs and
  // marks, the selected node, the playlist's entries, the tree.
  virtual ListState listState() const = 0;
  // Announces the list's state anew (listStateChanged); the browsing's own commands
  // follow it first.
  virtual void UpdateCommands() = 0;
 signals:
  // The song list was opened or closed, rows were marked, the current song or the tree
  // changed: each controller enables its own commands by listState().
  void listStateChanged();
  // The tree's pop-up menu is about to show with these states of its items; each
  // controller enables its own items.
  void treeMenuShowing(const TreeMenuStates& states);
  // The grid's pop-up menu is about to show; each controller enables its own items by
  // listState().
  void gridMenuShowing();
  // "Obnov vetvu stromu" on a database node: the database list is to be read again.
  void databaseListRefreshRequested();
  // ShowCurrentSong has taken the grid's current row (the edit window follows it).
  void currentSongShown();
};
