#pragma once

#include <QString>

#include "browse/node_filter.h"
#include "browse/node_path.h"

// The songs a command works on, chosen as in the tree and the search window:
// --node KIND=TEXT (I artist, A album, L disk, D folder; repeated for a deeper node) and
// the search patterns --artist, --title, --album.
struct SongSelection {
  NodePath below;  // the nodes below the database node
  FilterOptions options;

  // Takes `option` with its `value` when it is one of the selection's options. Answers
  // false for another option; *problem is set when the value is wrong.
  bool take(const QString& option, const QString& value, QString* problem);
  // The database node named `database` followed by the nodes below it.
  NodePath path(const QString& database) const;
};
