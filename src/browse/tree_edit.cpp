#include "browse/tree_edit.h"

#include <QSqlError>
#include <QSqlQuery>

#include "browse/browse_log.h"
#include "browse/statement.h"
#include "core/database_set.h"
#include "core/song_table.h"

namespace {

QString columnOf(NodeKind kind) {
  switch (kind) {
    case NodeKind::Artist:
      return QStringLiteral("interpret");
    case NodeKind::Album:
      return QStringLiteral("album");
    case NodeKind::Disk:
      return QStringLiteral("disklab");
    default:
      return {};
  }
}

// The set line of an update that gives `kind`'s column the new name.
QString setLine(NodeKind kind, const QString& newName, Statement& statement) {
  const QString width = kind == NodeKind::Disk ? QStringLiteral("lab") : columnOf(kind).left(3);
  return QStringLiteral(" %1 = %2")
      .arg(columnOf(kind), statement.bind(QStringLiteral("u_") + width, newName));
}

// Runs the statement in a transaction of its own; the changed rows or the failure.
TreeEditResult execute(SongTable& table, const Statement& statement) {
  TreeEditResult result;
  ScopedTransaction transaction(table);
  QSqlQuery query(table.database());
  if (!statement.exec(query)) {
    result.error = query.lastError().text();
    qCWarning(lcBrowse) << "tree edit failed:" << table.filePath() << result.error;
    return result;
  }
  result.changed = query.numRowsAffected();
  query.finish();
  if (!transaction.commit()) {
    result.error = table.lastError();
    qCWarning(lcBrowse) << "tree edit not committed:" << table.filePath() << result.error;
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace

int MaxNodeNameLength(NodeKind kind, int textWidth) {
  switch (kind) {
    case NodeKind::Artist:
    case NodeKind::Album:
      return textWidth;
    case NodeKind::Disk:
      return SongTable::kDiskLabelWidth;
    case NodeKind::Database:
      return kMaxDatabaseNameLength;
    default:
      return 0;
  }
}

NodeNameCheck CheckNodeName(NodeKind kind, const QString& oldText, const QString& newText, int textWidth) {
  if (newText == oldText) return NodeNameCheck::Unchanged;
  if (kind == NodeKind::Folder) return NodeNameCheck::Folder;
  if (newText.isEmpty()) return NodeNameCheck::Empty;
  if (newText.size() > MaxNodeNameLength(kind, textWidth)) return NodeNameCheck::TooLong;
  return NodeNameCheck::Accepted;
}

bool NodeHasSongs(SongTable& table, const NodePath& node, const QString& newName, QString* error) {
  if (node.size() < 2) return false;
  Statement statement(QStringLiteral("select skladba_id from songs d"));
  const TreeNodeRef& own = node.last();
  if (own.kind == NodeKind::Disk) {
    // A disk name is one disk's in the whole database, in any letter case; the disk
    // itself may change the case of its name.
    statement.addLine(QStringLiteral(" where upper(disklab) = upper(%1) and disklab <> %2")
                          .arg(statement.bind(QStringLiteral("lab"), newName),
                               statement.bind(QStringLiteral("old"), own.text)));
  } else {
    NodePath renamed = node;
    renamed.last().text = newName;
    AddNodeFilter(renamed, FilterOptions(), statement);
  }
  statement.addLine(QStringLiteral(" limit 1"));
  QSqlQuery query(table.database());
  if (!statement.exec(query)) {
    if (error) *error = query.lastError().text();
    qCWarning(lcBrowse) << "NodeHasSongs failed:" << table.filePath() << query.lastError().text();
    return false;
  }
  return query.next();
}

TreeEditResult RenameNodeSongs(SongTable& table, const QString& newName, NodeKind kind, const NodePath& node,
                               const FilterOptions& options) {
  if (columnOf(kind).isEmpty() || node.isEmpty()) return {false, 0, QStringLiteral("no column to rename")};
  Statement statement(QStringLiteral("update songs set "));
  statement.addLine(setLine(kind, newName, statement));
  if (kind == NodeKind::Disk) {
    statement.addLine(QStringLiteral(" where "));
    statement.addLine(levelCondition(node.last(), statement));
  } else {
    AddNodeFilter(node, options, statement);
  }
  return execute(table, statement);
}

TreeEditResult DeleteNodeSongs(SongTable& table, const NodePath& node, const FilterOptions& options) {
  if (node.isEmpty()) return {false, 0, QStringLiteral("no node")};
  Statement statement(QStringLiteral("delete from songs"));
  AddNodeFilter(node, options, statement);
  return execute(table, statement);
}

TreeEditResult ReassignSongs(SongTable& table, const QString& newName, NodeKind kind, const QList<int>& ids) {
  if (kind != NodeKind::Artist && kind != NodeKind::Album)
    return {false, 0, QStringLiteral("no column to set")};
  if (ids.isEmpty()) return {true, 0, {}};
  Statement statement(QStringLiteral("update songs set "));
  statement.addLine(setLine(kind, newName, statement));
  // Ids are integers from the grid: they go into the text as numbers, in one statement.
  QStringList numbers;
  numbers.reserve(ids.size());
  for (const int id : ids) numbers << QString::number(id);
  statement.addLine(QStringLiteral(" where skladba_id in (%1)").arg(numbers.join(QLatin1Char(','))));
  return execute(table, statement);
}

NodeRenameOutcome RenameLevelNode(SongTable& table, const NodePath& node, const QString& newText,
                                  const FilterOptions& options) {
  using Refusal = NodeRenameOutcome::Refusal;
  NodeRenameOutcome outcome;
  if (node.size() < 2) {
    outcome.refusal = Refusal::Failed;
    outcome.error = QStringLiteral("not an artist, album or disk node");
    return outcome;
  }
  const TreeNodeRef& own = node.last();
  switch (CheckNodeName(own.kind, own.text, newText, table.textWidth())) {
    case NodeNameCheck::Accepted:
      break;
    case NodeNameCheck::Unchanged:
      outcome.refusal = Refusal::Unchanged;
      return outcome;
    case NodeNameCheck::Folder:
      outcome.refusal = Refusal::Folder;
      return outcome;
    case NodeNameCheck::Empty:
      outcome.refusal = Refusal::Empty;
      return outcome;
    case NodeNameCheck::TooLong:
      outcome.refusal = Refusal::TooLong;
      outcome.limit = MaxNodeNameLength(own.kind, table.textWidth());
      return outcome;
  }
  if (columnOf(own.kind).isEmpty()) {
    outcome.refusal = Refusal::Failed;
    outcome.error = QStringLiteral("not an artist, album or disk node");
    return outcome;
  }
  QString error;
  const bool taken = NodeHasSongs(table, node, newText, &error);
  if (!error.isEmpty()) {
    outcome.refusal = Refusal::Failed;
    outcome.error = error;
    return outcome;
  }
  if (taken && own.kind == NodeKind::Disk) {
    outcome.refusal = Refusal::DiskNameTaken;
    return outcome;
  }
  outcome.merged = taken;
  const TreeEditResult renamed = RenameNodeSongs(table, newText, own.kind, node, options);
  if (!renamed) {
    outcome.refusal = Refusal::Failed;
    outcome.error = renamed.error;
    return outcome;
  }
  outcome.renamed = renamed.changed;
  return outcome;
}

int DropRefusal(DragSource from, const DropPlace& place) {
  if (from == DragSource::Other) return 1;
  if (place.target.isEmpty() || place.source.isEmpty()) return 2;
  if (place.targetIsSource) return 3;
  const NodeKind s = place.source.last().kind;
  const NodeKind t = place.target.last().kind;
  const bool targetIsDatabase = t == NodeKind::Database;
  const bool sameDatabase = place.target.first().text == place.source.first().text;
  const bool targetIsCurrent = targetIsDatabase && sameDatabase;
  if (s == NodeKind::Folder && !targetIsDatabase) return 4;
  if (s == NodeKind::Disk && (!targetIsDatabase || targetIsCurrent)) return 5;
  if (s != NodeKind::Disk && !targetIsDatabase && !sameDatabase) return 6;
  if (s != NodeKind::Disk && targetIsCurrent) return 7;
  if (t == NodeKind::Disk) return 8;
  if (from == DragSource::Tree && place.target.size() > place.source.size()) return 9;
  if (place.target.size() == place.source.size() && !place.sameParent) return 10;
  if (place.targetIsAncestor) return 11;
  if (t == NodeKind::Folder) return 12;
  return 0;
}

DropAction TreeDropAction(DragSource from, const DropPlace& place) {
  DropAction action;
  if (DropRefusal(from, place) != 0) return action;
  const TreeNodeRef& target = place.target.last();
  if (target.kind == NodeKind::Database) {
    action.kind = DropAction::Kind::CopyToDatabase;
    return action;
  }
  // Onto a node above, the songs take that node's artist or album; onto a sibling, the
  // dragged node's own column takes the sibling's text.
  const bool sibling = place.target.size() == place.source.size();
  action.kind = from == DragSource::Tree ? DropAction::Kind::RenameNode : DropAction::Kind::ReassignSongs;
  action.newName = target.text;
  action.column = sibling ? place.source.last().kind : target.kind;
  if (action.column != NodeKind::Artist && action.column != NodeKind::Album) action = DropAction();
  return action;
}
