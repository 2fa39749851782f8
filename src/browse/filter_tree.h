#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "browse/node_filter.h"
#include "browse/node_path.h"

class SongTable;

// ---- Choosing the level to grow ------------------------------------------------------

// The automatic choice for the selected node: None when its first child is a folder
// node; otherwise the first of Disk, Artist, Album that the path does not hold yet;
// None when it holds all three. `selected` is the selected node's path, firstChildKind
// the kind of its first child (None when it has no children).
NodeKind NextLevelKind(const NodePath& selected, NodeKind firstChildKind);

// What ExpandNode(node, requested) fills below node: Folder (FillFolders), Artist,
// Album or Disk (FillLevel), or None (nothing changes). requested is None for the
// automatic choice, which looks at the selected node (see NextLevelKind).
NodeKind ExpandNodeKind(const NodePath& node, NodeKind requested, const NodePath& selected,
                        NodeKind selectedFirstChildKind);

// ---- Filling levels ------------------------------------------------------------------

// The distinct values of the level's column (interpret, album or disklab) among the
// node's songs, in ascending order; a NULL value gives an empty text. kind is Artist,
// Album or Disk. Runs on a work query of its own. False on a database failure, with
// the engine's text in *error; the caller leaves the node's children as they were.
bool FillLevel(SongTable& table, const NodePath& node, const FilterOptions& options, NodeKind kind,
               QStringList& values, QString* error = nullptr);

// A folder below a node, with its subfolders in the order first met.
struct FolderNode {
  QString text;
  std::vector<FolderNode> children;
};

// The folder tree of the given stored paths below a node that has `depth` folder nodes
// on its path. Each path loses its drive part and `depth` folders; a file lying directly
// in the node's folder adds nothing; a folder path already met (compared without regard
// to case) adds nothing; otherwise its parts are walked from the root, joining a child
// whose text is the same, case included, or adding one. The answer's text is empty; its
// children are the first level below the node.
FolderNode BuildFolderTree(const QStringList& paths, int depth);

// Reads the stored paths of the node's songs and builds their folder tree below node.
// False on a database failure, with the engine's text in *error.
bool FillFolders(SongTable& table, const NodePath& node, const FilterOptions& options, FolderNode& tree,
                 QString* error = nullptr);

// ---- Node totals ---------------------------------------------------------------------

// Status panels 3 and 4 for a node: total time SecondsToText(sum, true) ("01:02:05")
// and total size "%.2f MB" with the decimal separator of QLocale(). Both empty when the
// statement fails.
struct NodeTotals {
  QString time;
  QString size;
};

// pendingNodeName: the new text of the node at the end of path while a rename is under
// way (the tree still shows the old one); then only the artist, album and disk nodes of
// the path count, the end node with the new name, and neither folders nor the search
// nor the existing-disks option apply.
NodeTotals ShowNodeTotals(SongTable& table, const NodePath& node, const FilterOptions& options,
                          const QString& pendingNodeName = QString());

// "%.2f MB" of a kB total, with the decimal separator of QLocale().
QString megabytesText(qint64 kilobytes);
// The totals panels' texts of these sums.
NodeTotals nodeTotalsOf(qint64 seconds, qint64 kilobytes);

// ---- The tree's pop-up menu ----------------------------------------------------------

struct TreeMenuStates {
  bool artists = false;        // tmiInterpreti
  bool albums = false;         // tmiAlbumy
  bool disks = false;          // tmiMP3disky
  bool folders = false;        // tmiAdresare
  bool newArtist = false;      // tmiNovyInt
  bool newAlbum = false;       // tmiNovyAlb
  bool deleteMarked = false;   // tmiVymaz
  bool refreshBranch = false;  // tmiObnovVetvu
  bool playSongs = false;      // tmiHrajSkl
  bool addToPlaylist = false;  // tmiPridDoPl
  bool clearPlaylist = false;  // tmiVymazPl
};

// selected: the selected node's path (empty: none or the tree is empty); songCount: the
// songs in the song list; playlistEntries: entries of the playlist.
TreeMenuStates TreePMPopupStates(const NodePath& selected, int songCount, int playlistEntries);
