#pragma once

#include <QTreeWidgetItem>

#include "browse/node_path.h"

class QTreeWidget;

// A node of the filter tree: its text and its kind, which it keeps for its whole life.
// Nodes sort in the catalogue's collation of their texts (the grid's, the interface
// language's). Its picture follows its state
// (expanded with nodes below it, or not), and its tooltip is its whole text, for names
// wider than the tree.
class TreeNodeItem : public QTreeWidgetItem {
 public:
  static constexpr int Type = QTreeWidgetItem::UserType + 1;

  TreeNodeItem(const QString& text, NodeKind kind);

  NodeKind kind() const { return m_kind; }
  QVariant data(int column, int role) const override;
  bool operator<(const QTreeWidgetItem& other) const override;

 private:
  // The sort key of the text, made again only when the text changed: the tree compares
  // nodes on every insertion.
  const QByteArray& sortKeyOfText() const;

  NodeKind m_kind;
  mutable QString m_keyText;
  mutable QByteArray m_key;
};

// The kind of a tree node; a top-level item of another type counts as a database.
NodeKind NodeKindOf(const QTreeWidgetItem* item);
// The nodes from the database down to item; empty for no item.
NodePath NodePathOf(const QTreeWidgetItem* item);
// Index in the strip "STROM" of a node of this kind, plus 6 while it is expanded; -1 for
// a kind without a picture.
int TreeImageIndex(NodeKind kind, bool expanded);
// The tree's order of two texts: the catalogue's collation, then the code points.
bool TreeTextLess(const QString& a, const QString& b);
// Sorts texts in place as the tree orders its nodes.
void SortByCollation(QStringList& texts);
