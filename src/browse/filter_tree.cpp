#include "browse/filter_tree.h"

#include <QHash>
#include <QSet>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <limits>

#include "browse/statement.h"
#include "core/seconds_to_text.h"
#include "core/song_table.h"

NodeKind NextLevelKind(const NodePath& selected, NodeKind firstChildKind) {
  if (firstChildKind == NodeKind::Folder) return NodeKind::None;
  for (const NodeKind kind : {NodeKind::Disk, NodeKind::Artist, NodeKind::Album}) {
    if (!pathHolds(selected, kind)) return kind;
  }
  return NodeKind::None;
}

NodeKind ExpandNodeKind(const NodePath& node, NodeKind requested, const NodePath& selected,
                        NodeKind selectedFirstChildKind) {
  if (node.isEmpty()) return NodeKind::None;
  NodeKind kind = requested;
  if (kind == NodeKind::None) {
    kind = node.size() == 2 && node.last().kind == NodeKind::Disk
               ? NodeKind::Folder
               : NextLevelKind(selected, selectedFirstChildKind);
  }
  if (kind == NodeKind::None && node.last().kind == NodeKind::Folder) kind = NodeKind::Folder;
  switch (kind) {
    case NodeKind::Folder:
    case NodeKind::Artist:
    case NodeKind::Album:
    case NodeKind::Disk: return kind;
    default: return NodeKind::None;
  }
}

namespace {

QString levelColumn(NodeKind kind) {
  switch (kind) {
    case NodeKind::Artist: return QStringLiteral(" interpret ");
    case NodeKind::Album: return QStringLiteral(" album ");
    case NodeKind::Disk: return QStringLiteral(" disklab ");
    default: return {};
  }
}

bool run(const Statement& statement, QSqlQuery& query, QString* error) {
  query.setForwardOnly(true);
  if (statement.exec(query)) return true;
  if (error) *error = query.lastError().text();
  return false;
}

// Everything up to and including the first backslash goes; a text without one stays.
void dropFirstPart(QString& path) {
  const int slash = int(path.indexOf(QLatin1Char('\\')));
  if (slash >= 0) path.remove(0, slash + 1);
}

}  // namespace

bool FillLevel(SongTable& table, const NodePath& node, const FilterOptions& options, NodeKind kind,
               QStringList& values, QString* error) {
  const QString column = levelColumn(kind);
  if (column.isEmpty()) {
    if (error) *error = QStringLiteral("not a level kind");
    return false;
  }
  Statement statement(QStringLiteral("select distinct "));
  statement.addLine(column);
  statement.addLine(QStringLiteral(" from songs"));
  AddNodeFilter(node, options, statement);
  statement.addLine(QStringLiteral(" order by "));
  statement.addLine(column);
  statement.addLine(QStringLiteral(" asc "));

  QSqlQuery query(table.database());
  if (!run(statement, query, error)) return false;
  values.clear();
  while (query.next()) values << query.value(0).toString();
  return true;
}

FolderNode BuildFolderTree(const QStringList& paths, int depth) {
  // Children are found by their exact text through one index per folder node.
  struct Building {
    QString text;
    std::vector<int> children;
    QHash<QString, int> byText;
  };
  std::vector<Building> nodes(1);
  QSet<QString> seen;

  for (const QString& stored : paths) {
    QString p = stored.left(255);
    dropFirstPart(p);
    for (int i = 0; i < depth; ++i) dropFirstPart(p);
    const int last = p.size() >= 2 ? int(p.lastIndexOf(QLatin1Char('\\'), p.size() - 2)) : -1;
    if (last < 0) continue;
    p.truncate(last);
    const QString folded = p.toCaseFolded();
    if (seen.contains(folded)) continue;
    seen.insert(folded);

    int current = 0;
    for (const QString& part : p.split(QLatin1Char('\\'))) {
      const auto found = nodes[current].byText.constFind(part);
      if (found != nodes[current].byText.cend()) {
        current = found.value();
        continue;
      }
      const int child = int(nodes.size());
      nodes.push_back({part, {}, {}});
      nodes[current].children.push_back(child);
      nodes[current].byText.insert(part, child);
      current = child;
    }
  }

  std::function<FolderNode(int)> convert = [&](int index) {
    FolderNode node;
    node.text = nodes[index].text;
    node.children.reserve(nodes[index].children.size());
    for (const int child : nodes[index].children) node.children.push_back(convert(child));
    return node;
  };
  return convert(0);
}

bool FillFolders(SongTable& table, const NodePath& node, const FilterOptions& options, FolderNode& tree,
                 QString* error) {
  Statement statement(QStringLiteral("select subor from songs"));
  AddNodeFilter(node, options, statement);
  QSqlQuery query(table.database());
  if (!run(statement, query, error)) return false;
  QStringList paths;
  while (query.next()) paths << query.value(0).toString();
  tree = BuildFolderTree(paths, folderDepth(node));
  return true;
}

QString megabytesText(qint64 kilobytes) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(double(kilobytes) * 0.0009765625, 'f', 2) + QStringLiteral(" MB");
}

NodeTotals ShowNodeTotals(SongTable& table, const NodePath& node, const FilterOptions& options,
                          const QString& pendingNodeName) {
  Statement statement(
      QStringLiteral("select count(*) as pocet, sum(sekundy) as sek, sum(velkost) as kap  from songs"));
  if (pendingNodeName.isEmpty()) {
    AddNodeFilter(node, options, statement);
  } else {
    // Only the level nodes count while a rename is under way; " and " stands only
    // between conditions that are there.
    for (int i = int(node.size()) - 1; i >= 1; --i) {
      const TreeNodeRef& n = node.at(i);
      const QString value = i == node.size() - 1 ? pendingNodeName : n.text;
      QString line;
      switch (n.kind) {
        case NodeKind::Album: line = QStringLiteral(" album = ") + statement.bind(QStringLiteral("alb"), value); break;
        case NodeKind::Artist:
          line = QStringLiteral(" interpret = ") + statement.bind(QStringLiteral("int"), value);
          break;
        case NodeKind::Disk: line = QStringLiteral(" disklab = ") + statement.bind(QStringLiteral("lab"), value); break;
        default: continue;
      }
      statement.addWhereOrAnd();
      statement.addLine(line);
    }
  }

  QSqlQuery query(table.database());
  query.setForwardOnly(true);
  if (!statement.exec(query) || !query.next()) return {};
  const qint64 seconds = query.value(1).toLongLong();
  const qint64 kilobytes = query.value(2).toLongLong();
  const qint32 clamped = qint32(std::min<qint64>(seconds, std::numeric_limits<qint32>::max()));
  return {SecondsToText(clamped, true), megabytesText(kilobytes)};
}

TreeMenuStates TreePMPopupStates(const NodePath& selected, int songCount, int playlistEntries) {
  TreeMenuStates states;
  states.clearPlaylist = playlistEntries > 0;
  if (selected.isEmpty()) return states;
  const NodeKind kind = selected.last().kind;
  states.disks = !pathHolds(selected, NodeKind::Disk);
  states.artists = !pathHolds(selected, NodeKind::Artist);
  states.albums = !pathHolds(selected, NodeKind::Album);
  states.folders = kind == NodeKind::Folder || kind == NodeKind::Disk;
  states.newAlbum = kind == NodeKind::Album;
  states.newArtist = kind == NodeKind::Artist;
  states.deleteMarked = true;
  states.refreshBranch = true;
  states.playSongs = songCount > 0;
  states.addToPlaylist = songCount > 0;
  return states;
}
