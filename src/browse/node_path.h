#pragma once

#include <QChar>
#include <QList>
#include <QString>

// The kind of a tree node, for its whole life.
enum class NodeKind : char {
  None = 0,
  Database = 'B',
  Artist = 'I',
  Album = 'A',
  Disk = 'L',
  Folder = 'D',
};

// 'B', 'I', 'A', 'L' or 'D' to a kind; anything else gives NodeKind::None.
NodeKind nodeKindFromChar(QChar c);
inline QChar nodeKindChar(NodeKind kind) { return QChar(static_cast<char>(kind)); }

// What the logic needs of one tree node: its kind and its text. The windows build these
// from their tree items; the logic never sees a widget.
struct TreeNodeRef {
  NodeKind kind = NodeKind::None;
  QString text;
  bool operator==(const TreeNodeRef& other) const { return kind == other.kind && text == other.text; }
};

// The nodes from the database node (index 0, kind Database, text = database name) down
// to the node in question (the last one). Empty: no node selected. A node's level is its
// index.
using NodePath = QList<TreeNodeRef>;

// The table file of the path's database: the root's text followed by ".db"; empty for an
// empty path.
QString tableFileOf(const NodePath& path);

// The main window's caption for a selected node: "Sonarch -> rock / Queen / Best";
// "Sonarch" for an empty path.
QString treeCaption(const NodePath& path);

// Number of folder nodes on the path.
int folderDepth(const NodePath& path);
// True when a node of this kind is on the path (the node itself or an ancestor).
bool pathHolds(const NodePath& path, NodeKind kind);
