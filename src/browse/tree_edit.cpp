/*
 * Turns edits on the filter tree into changes of the songs, and decides what a drop onto the tree
 * may do. Renaming and deleting first gather the song ids of a node with a select, then hand them
 * with an update or delete to ChangeSongsInBatches; ReassignSongs starts from ids it is given.
 * RenameLevelNode puts the name checks and the search for songs with the new name in front of that
 * path. The drop functions run no statement: TreeDropAction only describes the change, after
 * DropRefusal has accepted it.
 */
#include "browse/tree_edit.h"

#include <QSqlError>
#include <QSqlQuery>

#include "browse/browse_log.h"
#include "browse/song_batches.h"
#include "browse/statement.h"
#include "core/database_set.h"
#include "core/song_table.h"
#include "core/sort_keys.h"

namespace {

// An empty answer marks a kind without a column to rename; callers test for it before they build
// an update.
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

// The set line of an update that gives `kind`'s column the new name, with its sort key:
// the change makes the key, not a fill afterwards.
QString setLine(NodeKind kind, const QString& newName, Statement& statement, const SongTable& table) {
  const QString column = columnOf(kind);
  // Gives the placeholders their endings: interpret makes :u_int for the name and :k_int for its
  // key, album :u_alb and :k_alb, a disk :u_lab.
  const QString width = kind == NodeKind::Disk ? QStringLiteral("lab") : column.left(3);
  QString line =
      QStringLiteral(" %1 = %2").arg(column, statement.bind(QStringLiteral("u_") + width, newName));
  const QString key = sortKeyColumn(column);
  // Name and key change in the same update, so a stop between batches cannot leave a new name
  // beside an old key. The key is left out when the column is its own key or the table has none.
  if (key != column && table.hasSortKeys())
    line +=
        QStringLiteral(", %1 = %2").arg(key, statement.bind(QStringLiteral("k_") + width, sortKey(newName)));
  return line;
}

// Changes the songs of `ids` in batches; the result of the whole.
TreeEditResult changeInBatches(SongTable& table, const QList<int>& ids, const Statement& change,
                               LongCommand* command) {
  const BatchedChange batches = ChangeSongsInBatches(table, ids, change, command, false);
  TreeEditResult result;
  result.changed = batches.changed;
  result.stopped = batches.stopped;
  result.error = batches.error;
  // ok rests on the error alone, so a caller must look at stopped as well before taking the change
  // as complete.
  result.ok = batches.error.isEmpty();
  if (!result.ok) qCWarning(lcBrowse) << "tree edit failed:" << table.filePath() << result.error;
  return result;
}

// The songs that `select` gives, then the change on them.
TreeEditResult changeSelected(SongTable& table, const Statement& select, const Statement& change,
                              LongCommand* command) {
  // All ids are gathered before the first change; an update of the very column that the select
  // filters on cannot alter which songs are found.
  QList<int> ids;
  QString error;
  if (!SelectSongIds(table, select, ids, &error, command)) {
    qCWarning(lcBrowse) << "tree edit failed:" << table.filePath() << error;
    return {false, 0, error};
  }
  return changeInBatches(table, ids, change, command);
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
  // Asked first, so that a folder or an empty text left as it was counts as unchanged and not as a
  // refusal.
  if (newText == oldText) return NodeNameCheck::Unchanged;
  if (kind == NodeKind::Folder) return NodeNameCheck::Folder;
  if (newText.isEmpty()) return NodeNameCheck::Empty;
  // Kinds without a limit of their own get 0 from MaxNodeNameLength, so any text that comes this
  // far is too long for them.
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
    // Looks for the path as it would read after the rename: only the last text is swapped, on a
    // copy, and the levels above still narrow the search.
    NodePath renamed = node;
    renamed.last().text = newName;
    AddNodeFilter(renamed, FilterOptions(), statement);
  }
  statement.addLine(QStringLiteral(" limit 1"));
  QSqlQuery query(table.database());
  if (!statement.exec(query)) {
    // The false below also means "no such songs", so a caller that must know the difference has to
    // pass error and test it.
    if (error) *error = query.lastError().text();
    qCWarning(lcBrowse) << "NodeHasSongs failed:" << table.filePath() << query.lastError().text();
    return false;
  }
  return query.next();
}

TreeEditResult RenameNodeSongs(SongTable& table, const QString& newName, NodeKind kind, const NodePath& node,
                               const FilterOptions& options, LongCommand* command) {
  if (columnOf(kind).isEmpty() || node.isEmpty()) return {false, 0, QStringLiteral("no column to rename")};
  Statement select(QStringLiteral("select skladba_id from songs d"));
  if (kind == NodeKind::Disk) {
    select.addLine(QStringLiteral(" where "));
    select.addLine(levelCondition(node.last(), select));
  } else {
    AddNodeFilter(node, options, select);
  }
  Statement change(QStringLiteral("update songs set "));
  change.addLine(setLine(kind, newName, change, table));
  return changeSelected(table, select, change, command);
}

TreeEditResult DeleteNodeSongs(SongTable& table, const NodePath& node, const FilterOptions& options,
                               LongCommand* command) {
  if (node.isEmpty()) return {false, 0, QStringLiteral("no node")};
  Statement select(QStringLiteral("select skladba_id from songs d"));
  AddNodeFilter(node, options, select);
  // The delete carries no condition of its own and must go out only together with the ids; run by
  // itself it would empty the table.
  return changeSelected(table, select, Statement(QStringLiteral("delete from songs")), command);
}

TreeEditResult ReassignSongs(SongTable& table, const QString& newName, NodeKind kind, const QList<int>& ids,
                             LongCommand* command) {
  if (kind != NodeKind::Artist && kind != NodeKind::Album)
    return {false, 0, QStringLiteral("no column to set")};
  // An empty list is a success with nothing changed, not an error.
  if (ids.isEmpty()) return {true, 0, {}};
  Statement change(QStringLiteral("update songs set "));
  change.addLine(setLine(kind, newName, change, table));
  return changeInBatches(table, ids, change, command);
}

NodeRenameOutcome RenameLevelNode(SongTable& table, const NodePath& node, const QString& newText,
                                  const FilterOptions& options, LongCommand* command) {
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
      // The same call as in CheckNodeName, so the limit reported is the one that the text was
      // measured against.
      outcome.limit = MaxNodeNameLength(own.kind, table.textWidth());
      return outcome;
  }
  // CheckNodeName can accept a Database kind, which has a length limit but no column in songs; it
  // is turned away here.
  if (columnOf(own.kind).isEmpty()) {
    outcome.refusal = Refusal::Failed;
    outcome.error = QStringLiteral("not an artist, album or disk node");
    return outcome;
  }
  QString error;
  // Has to run before the rename, after which the renamed songs would bear the new name themselves
  // and be taken for others.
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
  const TreeEditResult renamed = RenameNodeSongs(table, newText, own.kind, node, options, command);
  // Copied before the test for failure, so that a rename that breaks off still reports the rows it
  // had changed.
  outcome.renamed = renamed.changed;
  outcome.stopped = renamed.stopped;
  if (!renamed) {
    outcome.refusal = Refusal::Failed;
    outcome.error = renamed.error;
    return outcome;
  }
  return outcome;
}

// The order of the tests matters, as the first match gives the number and later tests build on
// earlier ones. Rule 2 makes the calls of first() and last() possible, and after rules 4 and 5 a
// folder or disk as source can only have a database as target. For example, an album at
// db/artist/album dropped on another artist of the same database passes them all: the target is
// shallower (2 against 3), no ancestor and no folder, so the answer is 0.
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
  // Holds for tree drags only. Rows from the grid may go to a deeper node, and TreeDropAction then
  // takes that node's own kind as the column.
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
  // Resets the whole action, so that no name or column is left beside Kind::Nothing.
  if (action.column != NodeKind::Artist && action.column != NodeKind::Album) action = DropAction();
  return action;
}
