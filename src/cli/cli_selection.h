#pragma once

#include <QString>

#include "browse/node_filter.h"

// The songs a command works on, as the tree and the search window would select them:
// --database NAME, --node KIND=TEXT (below the database, in order), --artist, --title
// and --album patterns.
struct CliSelection {
  QString database;
  NodePath below;
  FilterOptions filter;

  enum class Use { Taken, NotMine, Wrong };
  // Takes option with its value when it is one of the selection's; Wrong, with the
  // reason in problem, for a value it cannot take.
  Use take(const QString& option, const QString& value, QString& problem);
  // The node path from the database node (text: the database's own name) down.
  NodePath path(const QString& databaseName) const;
};

// The table file of the database whose name equals name without regard to case; empty
// when there is none.
QString findDatabase(const QString& dataFolder, const QString& name);
