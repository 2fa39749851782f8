#pragma once

#include <QList>
#include <QString>

#include "browse/node_filter.h"
#include "browse/node_path.h"

class LongCommand;
class SongTable;

// Changes that the filter tree makes to the songs of a node: renaming its artist, album
// or disk, deleting its songs, giving songs another artist or album. Each finds its songs
// first and changes them in batches (browse/song_batches.h), each batch committed on its
// own, so that a change of many songs keeps the window alive and can be stopped: a stop
// or a failure keeps the batches committed before it.

// What one change did: the rows it changed, or why it failed (the engine's text).
struct TreeEditResult {
  bool ok = false;
  int changed = 0;
  QString error;
  // Stopped by the command: the songs changed so far stay changed.
  bool stopped = false;
  explicit operator bool() const { return ok; }
};

// The longest new text of a node of this kind: artist and album the table's text width
// (128, or 50 in the older form), disk 15, database 200; 0 for a folder.
int MaxNodeNameLength(NodeKind kind, int textWidth);

// Why a new text of a node cannot be taken before any statement runs.
enum class NodeNameCheck {
  Accepted,
  Unchanged,  // exactly the old text: nothing happens
  Folder,     // folder names are not edited
  Empty,
  TooLong,  // longer than MaxNodeNameLength
};
NodeNameCheck CheckNodeName(NodeKind kind, const QString& oldText, const QString& newText, int textWidth);

// Whether songs already bear the new name at the node's place: for a disk node, any
// other disk of the database with that name in any letter case; for an artist or album
// node, any song of the node's path (folders included, search and existing disks not)
// with the new name in place of the node's text. False with *error on a failure.
bool NodeHasSongs(SongTable& table, const NodePath& node, const QString& newName, QString* error = nullptr);

// Gives the songs of `node` the new name in the column of `kind` (artist, album or
// disk). A disk is renamed in the whole database (the old name is the node's text); an
// artist or album only for the songs that the node shows (its path and `options`).
TreeEditResult RenameNodeSongs(SongTable& table, const QString& newName, NodeKind kind, const NodePath& node,
                               const FilterOptions& options, LongCommand* command = nullptr);

// Deletes the songs that the node shows (its path and `options`). Not for database
// nodes: their files go through the database set.
TreeEditResult DeleteNodeSongs(SongTable& table, const NodePath& node, const FilterOptions& options,
                               LongCommand* command = nullptr);

// Gives the songs with these ids the new artist or album (kind).
TreeEditResult ReassignSongs(SongTable& table, const QString& newName, NodeKind kind, const QList<int>& ids,
                             LongCommand* command = nullptr);

// ---- Renaming a level node, as the tree and sonarch-cli do it -------------------------

struct NodeRenameOutcome {
  enum class Refusal { None, Unchanged, Folder, Empty, TooLong, DiskNameTaken, Failed };
  Refusal refusal = Refusal::None;
  int limit = 0;        // the longest text, for TooLong
  bool merged = false;  // songs of the node's place bore the new name already
  int renamed = 0;
  bool stopped = false;  // the songs renamed so far stay renamed
  QString error;         // the engine's text, for Failed
};

// Renames the artist, album or disk node at the end of `node` to `newText`: the checks
// of CheckNodeName, NodeHasSongs (a disk name that another disk bears is refused; an
// artist or album name that songs bear already merges), then RenameNodeSongs. Database
// nodes are renamed through the database set instead.
NodeRenameOutcome RenameLevelNode(SongTable& table, const NodePath& node, const QString& newText,
                                  const FilterOptions& options, LongCommand* command = nullptr);

// ---- Dragging onto the tree -----------------------------------------------------------

enum class DragSource { Other, Tree, Grid };

// S, the tree's selected node (the songs being dragged), and T, the node under the
// mouse, with how they stand to each other in the tree.
struct DropPlace {
  NodePath source;  // S
  NodePath target;  // T; empty when no node is under the mouse
  bool targetIsSource = false;
  bool sameParent = false;
  bool targetIsAncestor = false;
};

// The first rule that refuses the drop, 0 when it is accepted:
//  1 the drag comes neither from the tree nor from the grid;  2 no node under the mouse;
//  3 T is S;  4 S is a folder and T not a database;  5 S is a disk and T not a database
//  or T is the current database;  6 S is not a disk, T not a database, and T in another
//  database;  7 S is not a disk and T is the current database;  8 T is a disk;  9 from
//  the tree, T deeper than S;  10 T on S's level with another parent;  11 T an ancestor
//  of S;  12 T is a folder (a folder gives no artist or album to take).
int DropRefusal(DragSource from, const DropPlace& place);

// What an accepted drop does.
struct DropAction {
  enum class Kind { Nothing, CopyToDatabase, RenameNode, ReassignSongs };
  Kind kind = Kind::Nothing;
  // For RenameNode (S's songs) and ReassignSongs (the dragged rows): the new name and
  // its column.
  QString newName;
  NodeKind column = NodeKind::None;
};
DropAction TreeDropAction(DragSource from, const DropPlace& place);
