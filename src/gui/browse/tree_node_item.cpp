#include "gui/browse/tree_node_item.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>
#include <algorithm>

#include "gui/core/tree_images.h"

namespace {

// The collation of the default locale, made again only when that locale changes: the
// tree compares texts on every insertion.
const QCollator& treeCollator() {
  static QCollator collator;
  if (collator.locale() != QLocale()) collator = QCollator();
  return collator;
}

}  // namespace

TreeNodeItem::TreeNodeItem(const QString& text, NodeKind kind) : QTreeWidgetItem(Type), m_kind(kind) {
  setText(0, text);
}

QVariant TreeNodeItem::data(int column, int role) const {
  if (column == 0 && role == Qt::ToolTipRole) return text(0);
  if (column == 0 && role == Qt::DecorationRole) {
    static const QList<QIcon> pictures = LoadTreeImages();
    const int image = TreeImageIndex(m_kind, isExpanded() && childCount() > 0);
    return image >= 0 && image < pictures.size() ? QVariant(pictures.at(image)) : QVariant();
  }
  return QTreeWidgetItem::data(column, role);
}

bool TreeNodeItem::operator<(const QTreeWidgetItem& other) const {
  return TreeTextLess(text(0), other.text(0));
}

NodeKind NodeKindOf(const QTreeWidgetItem* item) {
  if (!item) return NodeKind::None;
  if (item->type() == TreeNodeItem::Type) return static_cast<const TreeNodeItem*>(item)->kind();
  return item->parent() ? NodeKind::None : NodeKind::Database;
}

NodePath NodePathOf(const QTreeWidgetItem* item) {
  NodePath path;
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
  return expanded ? index + 6 : index;
}

bool TreeTextLess(const QString& a, const QString& b) {
  const int order = treeCollator().compare(a, b);
  return order != 0 ? order < 0 : a < b;
}

void SortByCollation(QStringList& texts) { std::sort(texts.begin(), texts.end(), TreeTextLess); }
