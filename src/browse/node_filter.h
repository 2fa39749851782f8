#pragma once

#include <QStringList>

#include "browse/node_path.h"
#include "browse/search_conditions.h"

class Statement;

// Everything besides the node path that decides which songs a node stands for.
struct FilterOptions {
  // The search window is visible and its box "Aktívne" is checked.
  bool searchActive = false;
  SearchPatterns search;
  // "Iba existujúce disky" is checked.
  bool onlyExistingDisks = false;
  // Catalogue::DriveList: lines serial "=" letter.
  QStringList driveList;
  // Only the songs of the groups that StoreDuplicateGroups kept (songs kept more than
  // once), on the connection that holds them.
  bool onlyDuplicates = false;
};

// Appends the filter of the node at the end of path to statement (whose head, a select,
// update or delete on songs, is already in it), in this order: the conditions of the
// node path, the search conditions when the search is active, and the existing-disks
// condition (" serial in (...)") when that option is on and the drive list is not
// empty, and the kept duplicate groups when onlyDuplicates is set. An empty path adds nothing at all.
//
// Conditions per node: artist " interpret = :int", album " album = :alb", disk
// " disklab = :lab", folder " substr(subor, 2, length(:subor)) = :subor" where :subor is
// ":\F1\...\Fn\" for the folder nodes F1..Fn on the path: the stored path, after its
// drive letter, starts with exactly that text (letter case counts, "%" and "_" are
// plain characters). Serial numbers go into the text only as parsed integers.
void AddNodeFilter(const NodePath& path, const FilterOptions& options, Statement& statement);

// The condition line of an artist, album or disk node, binding its text: " interpret =
// :int"; a node with an empty text matches the songs without a value (NULL or empty).
QString levelCondition(const TreeNodeRef& node, Statement& statement);

// The value of :subor for the folder nodes on path (":\Rock\Old\"); empty when the path
// holds no folder node.
QString folderPrefix(const NodePath& path);

// The serial numbers of a drive list's lines (the part before "="); lines that are not a
// 32-bit integer are left out.
QList<qint32> driveListSerials(const QStringList& driveList);
