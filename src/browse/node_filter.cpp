#include "browse/node_filter.h"

#include "browse/duplicate_songs.h"
#include "browse/statement.h"

QString folderPrefix(const NodePath& path) {
  QString prefix;
  for (const TreeNodeRef& node : path) {
    if (node.kind == NodeKind::Folder) prefix += node.text + QLatin1Char('\\');
  }
  return prefix.isEmpty() ? prefix : QStringLiteral(":\\") + prefix;
}

QString levelCondition(const TreeNodeRef& node, Statement& statement) {
  QString column;
  QString name;
  switch (node.kind) {
    case NodeKind::Album:
      column = QStringLiteral("album"), name = QStringLiteral("alb");
      break;
    case NodeKind::Artist:
      column = QStringLiteral("interpret"), name = QStringLiteral("int");
      break;
    case NodeKind::Disk:
      column = QStringLiteral("disklab"), name = QStringLiteral("lab");
      break;
    default:
      return {};
  }
  const QString placeholder =
      statement.bind(name, node.text.isNull() ? QString(QLatin1String("")) : node.text);
  // The level shows a song without a value as a node with an empty text; that node
  // stands for those songs, whether the table holds NULL or an empty text.
  if (node.text.isEmpty()) return QStringLiteral(" coalesce(%1, '') = %2").arg(column, placeholder);
  return QStringLiteral(" %1 = %2").arg(column, placeholder);
}

QList<qint32> driveListSerials(const QStringList& driveList) {
  QList<qint32> serials;
  for (const QString& line : driveList) {
    bool ok = false;
    const qint32 serial = line.section(QLatin1Char('='), 0, 0).trimmed().toInt(&ok);
    if (ok) serials << serial;
  }
  return serials;
}

void AddNodeFilter(const NodePath& path, const FilterOptions& options, Statement& statement) {
  if (path.isEmpty()) return;

  if (path.size() > 1) {
    statement.addLine(QStringLiteral(" where "));
    const QString prefix = folderPrefix(path);
    for (int i = int(path.size()) - 1; i >= 1; --i) {
      const TreeNodeRef& node = path.at(i);
      if (i < path.size() - 1) statement.addLine(QStringLiteral(" and "));
      switch (node.kind) {
        case NodeKind::Album:
        case NodeKind::Artist:
        case NodeKind::Disk:
          statement.addLine(levelCondition(node, statement));
          break;
        case NodeKind::Folder: {
          // Compared as plain text from the second character on: the drive letter is a
          // placeholder, letter case counts and no character of a folder name is a
          // wildcard.
          const QString placeholder = statement.bind(QStringLiteral("subor"), prefix);
          statement.addLine(QStringLiteral(" substr(subor, 2, length(%1)) = %1").arg(placeholder));
          break;
        }
        default:
          // A node of no known kind below the database selects nothing rather than
          // everything.
          statement.addLine(QStringLiteral(" 0 "));
          break;
      }
    }
  }

  if (options.searchActive) AddSearchConditions(options.search, statement);

  if (options.onlyExistingDisks) {
    const QList<qint32> serials = driveListSerials(options.driveList);
    if (!serials.isEmpty()) {
      statement.addWhereOrAnd();
      statement.addLine(QStringLiteral(" serial in ("));
      for (int i = 0; i < serials.size(); ++i) {
        if (i > 0) statement.addLine(QStringLiteral(", "));
        statement.addLine(QString::number(serials.at(i)));
      }
      statement.addLine(QStringLiteral(")"));
    }
  }

  if (options.onlyDuplicates) {
    statement.addWhereOrAnd();
    statement.addLine(duplicateGroupsCondition());
  }
}
