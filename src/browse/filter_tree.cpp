/*
 * Decides which kind of node grows below a tree node, reads that level from the songs table and
 * works out the node's totals and menu states. ExpandNodeKind picks the kind, which says whether
 * FillLevel or FillFolders applies. Both narrow their query with AddNodeFilter and hand over a
 * result only after the rows have ended without an error. The folders come from the song paths
 * alone, which FolderTreeBuilder turns into a tree.
 */
#include "browse/filter_tree.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <limits>

#include "browse/sqlite_rows.h"
#include "browse/statement.h"
#include "core/seconds_to_text.h"
#include "core/song_table.h"

NodeKind NextLevelKind(const NodePath& selected, NodeKind firstChildKind) {
  if (firstChildKind == NodeKind::Folder) return NodeKind::None;
  // The order of this list is the priority: a path holding only an artist gets Disk next, one
  // holding disk and artist gets Album.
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
    // A path of two nodes ending in a disk is a disk directly below the root, which opens into its
    // folders. Elsewhere the choice follows the selected node, which need not be `node`.
    kind = node.size() == 2 && node.last().kind == NodeKind::Disk
               ? NodeKind::Folder
               : NextLevelKind(selected, selectedFirstChildKind);
  }
  // NextLevelKind answers None once the selected node's first child is a folder, so without this
  // fallback a folder node could not be filled again automatically.
  if (kind == NodeKind::None && node.last().kind == NodeKind::Folder) kind = NodeKind::Folder;
  switch (kind) {
    case NodeKind::Folder:
    case NodeKind::Artist:
    case NodeKind::Album:
    case NodeKind::Disk:
      return kind;
    default:
      return NodeKind::None;
  }
}

namespace {

QString levelColumn(NodeKind kind) {
  switch (kind) {
    case NodeKind::Artist:
      return QStringLiteral(" interpret ");
    case NodeKind::Album:
      return QStringLiteral(" album ");
    case NodeKind::Disk:
      return QStringLiteral(" disklab ");
    default:
      return {};
  }
}

}  // namespace

bool FillLevel(SongTable& table, const NodePath& node, const FilterOptions& options, NodeKind kind,
               QStringList& values, QString* error) {
  const QString column = levelColumn(kind);
  // An empty column marks a kind that is no level, rejected before any SQL is put together.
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

  SqliteRows rows(table.database(), statement);
  QStringList read;
  while (rows.next()) read << rows.text(0);
  if (!rows.ok()) {
    if (error) *error = rows.error();
    return false;
  }
  values = read;
  return true;
}

namespace {

// Builds a folder tree one stored path after another.
class FolderTreeBuilder {
 public:
  explicit FolderTreeBuilder(int depth) : m_depth(depth), m_nodes(1) {}

  // A stored path as UTF-8. The backslash is one byte that never occurs inside another
  // character, so the parts are cut in bytes and only a new folder becomes a QString.
  void add(QByteArrayView stored) {
    // UTF-8 never takes fewer bytes than UTF-16 takes units, so only paths above 255 bytes need
    // decoding. The limit itself counts units: 300 ASCII letters are cut to 255, while 200
    // two-byte letters (400 bytes) stay whole. A second call finds nothing more to cut, which ends
    // the recursion.
    if (stored.size() > 255) {
      const QByteArray cut = QString::fromUtf8(stored).left(255).toUtf8();
      if (cut.size() < stored.size()) return add(QByteArrayView(cut));
    }
    QByteArrayView p = stored;
    dropFirstPart(p);
    for (int i = 0; i < m_depth; ++i) dropFirstPart(p);
    // The search starts one byte before the end, so a closing backslash does not count as the
    // separator. With depth 0, "C:\Rock\Abba\01.mp3" has become "Rock\Abba\01.mp3" here and leaves
    // "Rock\Abba".
    const qsizetype last = p.size() >= 2 ? p.lastIndexOf('\\', p.size() - 2) : -1;
    if (last < 0) return;
    p = p.first(last);
    // Songs of one folder mostly follow one another: the same folder again is seen.
    if (m_hasPrevious && p == QByteArrayView(m_previousUtf8)) return;
    // A copy, because the view belongs to the caller and may not outlive this call.
    m_previousUtf8 = p.toByteArray();
    m_hasPrevious = true;
    m_previous = QString::fromUtf8(p);
    const QString folded = m_previous.toCaseFolded();
    // Whole paths are compared folded but single parts exactly: after "Rock\Abba", "rock\abba"
    // adds nothing, while "rock\Queen" adds a second top folder "rock".
    if (m_seen.contains(folded)) return;
    m_seen.insert(folded);

    int current = 0;
    for (const QStringView part : QStringView(m_previous).split(QLatin1Char('\\'))) {
      const QString text = part.toString();
      const auto found = m_nodes[current].byText.constFind(text);
      if (found != m_nodes[current].byText.cend()) {
        current = found.value();
        continue;
      }
      const int child = int(m_nodes.size());
      // push_back may move the whole vector, so nodes are addressed by index and looked up again
      // afterwards; a reference held across this line would dangle.
      m_nodes.push_back({text, {}, {}});
      m_nodes[current].children.push_back(child);
      m_nodes[current].byText.insert(text, child);
      current = child;
    }
  }

  FolderNode tree() const { return convert(0); }

 private:
  // Everything up to and including the first backslash goes; a text without one stays.
  static void dropFirstPart(QByteArrayView& path) {
    const qsizetype slash = path.indexOf('\\');
    if (slash >= 0) path = path.sliced(slash + 1);
  }

  FolderNode convert(int index) const {
    FolderNode node;
    node.text = m_nodes[index].text;
    node.children.reserve(m_nodes[index].children.size());
    for (const int child : m_nodes[index].children) node.children.push_back(convert(child));
    return node;
  }

  // Children are found by their exact text through one index per folder node.
  struct Building {
    QString text;
    // Keeps the order in which folders were first met, which the hash beside it does not.
    std::vector<int> children;
    QHash<QString, int> byText;
  };
  int m_depth;
  // Node 0 is the root with an empty text; children are indexes into this vector.
  std::vector<Building> m_nodes;
  QSet<QString> m_seen;
  QString m_previous;
  QByteArray m_previousUtf8;
  // Tells "no path yet" from an empty previous path, which would otherwise compare equal.
  bool m_hasPrevious = false;
};

}  // namespace

FolderNode BuildFolderTree(const QStringList& paths, int depth) {
  FolderTreeBuilder builder(depth);
  for (const QString& path : paths) builder.add(QByteArrayView(path.toUtf8()));
  return builder.tree();
}

bool FillFolders(SongTable& table, const NodePath& node, const FilterOptions& options, FolderNode& tree,
                 QString* error) {
  Statement statement(QStringLiteral("select subor from songs"));
  AddNodeFilter(node, options, statement);
  SqliteRows rows(table.database(), statement);
  // The filter lets through only files below the node's own folders, so the builder can drop that
  // many leading parts without checking their names.
  FolderTreeBuilder builder(folderDepth(node));
  while (rows.next()) builder.add(rows.utf8(0));
  if (!rows.ok()) {
    if (error) *error = rows.error();
    return false;
  }
  tree = builder.tree();
  return true;
}

QString megabytesText(qint64 kilobytes) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  // The factor is 1/1024, so 1536 kB gives 1.50; group separators are off, so 2048000 kB gives
  // 2000.00 without a thousands mark.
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
      // For a disk "A" with an artist "Old" being renamed to "New", the conditions are interpret =
      // "New" and disklab = "A". If the end node is a folder, the next line skips it and the
      // pending name has no effect.
      const QString value = i == node.size() - 1 ? pendingNodeName : n.text;
      if (n.kind != NodeKind::Album && n.kind != NodeKind::Artist && n.kind != NodeKind::Disk) continue;
      statement.addWhereOrAnd();
      statement.addLine(levelCondition({n.kind, value}, statement));
    }
  }

  SqliteRows rows(table.database(), statement);
  // Sums without grouping give one row even when no song matches, so a missing row means the
  // statement failed.
  if (!rows.next()) return {};
  return nodeTotalsOf(rows.integer(1), rows.integer(2));
}

NodeTotals nodeTotalsOf(qint64 seconds, qint64 kilobytes) {
  // A sum above 2147483647 seconds stops at that value instead of wrapping when narrowed; the size
  // stays in 64 bits.
  const qint32 clamped = qint32(std::min<qint64>(seconds, std::numeric_limits<qint32>::max()));
  return {SecondsToText(clamped, true), megabytesText(kilobytes)};
}

TreeMenuStates TreePMPopupStates(const NodePath& selected, int songCount, int playlistEntries) {
  TreeMenuStates states;
  // Set before the early return because it depends on the playlist alone, even with no node
  // selected.
  states.clearPlaylist = playlistEntries > 0;
  if (selected.isEmpty()) return states;
  const NodeKind kind = selected.last().kind;
  // A level already on the path is not offered again, since its value is fixed there.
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
