/*
 * Gives tree nodes their kind, picture and sort order, and reads a node's place in the tree as a
 * path. Items and plain string lists are ordered by the same rule, keyedLess over sort keys, so
 * both come out in the same sequence.
 */
#include "gui/browse/tree_node_item.h"

#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/sort_keys.h"
#include "gui/core/tree_images.h"

namespace {

// Texts with equal keys are told apart by the texts themselves, which keeps the order definite.
bool keyedLess(const QByteArray& keyA, const QString& a, const QByteArray& keyB, const QString& b) {
  return keyA != keyB ? keyA < keyB : a < b;
}

}  // namespace

TreeNodeItem::TreeNodeItem(const QString& text, NodeKind kind) : QTreeWidgetItem(Type), m_kind(kind) {
  setText(0, text);
}

QVariant TreeNodeItem::data(int column, int role) const {
  if (column == 0 && role == Qt::ToolTipRole) return text(0);
  if (column == 0 && role == Qt::DecorationRole) {
    // Loaded once, when a picture is first asked for.
    static const QList<QIcon> pictures = LoadTreeImages();
    const int image = TreeImageIndex(m_kind, isExpanded() && childCount() > 0);
    return image >= 0 && image < pictures.size() ? QVariant(pictures.at(image)) : QVariant();
  }
  return QTreeWidgetItem::data(column, role);
}

// The key is kept with the text it was made from and rebuilt when they differ, so a changed label
// needs no separate reset.
const QByteArray& TreeNodeItem::sortKeyOfText() const {
  const QString current = text(0);
  if (m_key.isNull() || current != m_keyText) {
    m_keyText = current;
    m_key = sortKey(current);
  }
  return m_key;
}

bool TreeNodeItem::operator<(const QTreeWidgetItem& other) const {
  const QString otherText = other.text(0);
  const QByteArray otherKey =
      other.type() == Type ? static_cast<const TreeNodeItem&>(other).sortKeyOfText() : sortKey(otherText);
  return keyedLess(sortKeyOfText(), text(0), otherKey, otherText);
}

NodeKind NodeKindOf(const QTreeWidgetItem* item) {
  if (!item) return NodeKind::None;
  if (item->type() == TreeNodeItem::Type) return static_cast<const TreeNodeItem*>(item)->kind();
  // A plain item counts as a database at the top level and as no kind below it.
  return item->parent() ? NodeKind::None : NodeKind::Database;
}

NodePath NodePathOf(const QTreeWidgetItem* item) {
  NodePath path;
  // Walks upwards and prepends, so the path begins with the database; null gives an empty path.
  for (; item; item = item->parent()) path.prepend({NodeKindOf(item), item->text(0)});
  return path;
}

int TreeImageIndex(NodeKind kind, bool expanded) {
  int index = -1;
  switch (kind) {
    case NodeKind::Database:
      index = 0;
      break;
    case NodeKind::Album:
      index = 1;
      break;
    case NodeKind::Artist:
      index = 3;
      break;
    case NodeKind::Folder:
      index = 4;
      break;
    case NodeKind::Disk:
      index = 5;
      break;
    default:
      return -1;
  }
  // An artist has picture 3 closed and 9 open.
  return expanded ? index + 6 : index;
}

bool TreeTextLess(const QString& a, const QString& b) { return keyedLess(sortKey(a), a, sortKey(b), b); }

void SortByCollation(QStringList& texts) {
  // Each key is made once, not in every comparison.
  std::vector<std::pair<QByteArray, QString>> keyed;
  keyed.reserve(size_t(texts.size()));
  for (const QString& text : std::as_const(texts)) keyed.emplace_back(sortKey(text), text);
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return keyedLess(a.first, a.second, b.first, b.second); });
  for (size_t i = 0; i < keyed.size(); ++i) texts[qsizetype(i)] = keyed[i].second;
}
