/*
 * Answers questions about a node path without touching any widget: the file name and caption are
 * built from the nodes' texts, root first, while depth and membership look only at their kinds.
 */
#include "browse/node_path.h"

#include <algorithm>

NodeKind nodeKindFromChar(QChar c) {
  // The full 16-bit code is compared, so neither a lower-case "b" nor a character beyond Latin-1
  // can pass for a kind.
  switch (c.unicode()) {
    case 'B':
      return NodeKind::Database;
    case 'I':
      return NodeKind::Artist;
    case 'A':
      return NodeKind::Album;
    case 'L':
      return NodeKind::Disk;
    case 'D':
      return NodeKind::Folder;
    default:
      return NodeKind::None;
  }
}

QString tableFileOf(const NodePath& path) {
  return path.isEmpty() ? QString() : path.first().text + QStringLiteral(".db");
}

QString treeCaption(const NodePath& path) {
  QString caption = QStringLiteral("Sonarch");
  if (path.isEmpty()) return caption;
  caption += QStringLiteral(" -> ") + path.first().text;
  // Starts at 1 because the root already stands after the arrow.
  for (int i = 1; i < path.size(); ++i) caption += QStringLiteral(" / ") + path.at(i).text;
  return caption;
}

int folderDepth(const NodePath& path) {
  return int(std::count_if(path.cbegin(), path.cend(),
                           [](const TreeNodeRef& node) { return node.kind == NodeKind::Folder; }));
}

bool pathHolds(const NodePath& path, NodeKind kind) {
  return std::any_of(path.cbegin(), path.cend(),
                     [kind](const TreeNodeRef& node) { return node.kind == kind; });
}
