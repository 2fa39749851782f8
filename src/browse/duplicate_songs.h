#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "browse/node_filter.h"
#include "browse/node_path.h"

class SongTable;

// Songs kept more than once: the same song on several disks, or twice on one.
//
// Tags: artist and title equal at the weakest strength of comparison (letter case,
// accents and compatibility forms ignored: "Dáša" = "dasa", "ﬁ" = "fi") and lengths
// within 2 seconds of the group's shortest song, so that no two songs of a group are
// more than 2 seconds apart. Size: the same size in kB and the same length (the same
// file copied); songs of unknown size (0) are never grouped by it.
enum class DuplicateMode { Tags, Size };

struct DuplicateSong {
  int id = 0;
  qint32 serial = 0;
  QString disklab;
  QString interpret;
  QString skladba;
  qint32 sekundy = 0;
  qint32 velkost = 0;
  QString subor;
};
using DuplicateGroup = QList<DuplicateSong>;

struct DuplicateSearch {
  // Sorted by artist and title (the interface language's collation) of their first song;
  // the songs of a group by disk name and path.
  QList<DuplicateGroup> groups;
  QString error;  // SQLite's reason when the songs could not be read
  bool stopped = false;
  bool ok() const { return error.isEmpty() && !stopped; }
};

// The comparison key of the weakest strength: the text decomposed by compatibility,
// without its combining marks, case-folded. Equal keys are equal texts at that strength.
QString weakestStrengthKey(const QString& text);

// The groups among the songs of `path` with `options` (an empty path: every song).
// `aborted` is asked now and then; true stops the search.
DuplicateSearch FindDuplicateSongs(SongTable& table, const NodePath& path, const FilterOptions& options,
                                   DuplicateMode mode, const std::function<bool()>& aborted = {});

// The song list as a filter of the groups: the groups are kept in the table's scratch
// database (gone with DropDuplicateGroups or the table), which FilterOptions::onlyDuplicates
// then applies, on the table's connection or a side one. A group shows while at least two of its songs are
// still in the table. `tick` (when given) is called every few thousand songs.
bool StoreDuplicateGroups(SongTable& table, const QList<DuplicateGroup>& groups, QString* error = nullptr,
                          const std::function<void()>& tick = {});
void DropDuplicateGroups(SongTable& table);
// The condition AddNodeFilter adds for FilterOptions::onlyDuplicates.
QString duplicateGroupsCondition();
// The song list's ordering while the groups are shown: group by group in their order,
// within a group by `sortClause` (the grid's own ordering line, possibly empty), then as
// the group lists them.
QString duplicateGroupsOrder(const QString& sortClause);
