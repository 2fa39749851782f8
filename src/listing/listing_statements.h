#pragma once

#include <QString>
#include <QStringList>

#include "browse/node_filter.h"
#include "browse/statement.h"
#include "core/sort_keys.h"
#include "listing/listing_options.h"
#include "listing/listing_order.h"

// Where the listing's songs come from: the selected node with the filter options of the
// moment (search window, "Iba existujúce disky"), so a listing holds exactly the songs
// that the node shows.
struct ListingSource {
  NodePath path;
  FilterOptions filter;
  // The table has the track column (an older table does not: its tracks read as NULL).
  bool hasTrack = true;
  // The state of the table's alphabetical sort keys (sortKeyState): the texts are
  // ordered alphabetically in every state, by stored keys or by keys made on the fly.
  SortKeyState sortKeys = SortKeyState::Absent;
};

// The column that a field of a listing names.
inline const QString kTitleField = QStringLiteral("Skladba");

// Result columns of one field: the title field "Skladba" brings track, skladba, velkost
// and sekundy; any other field its own column.
inline int fieldColumnCount(const QString& field) { return field == kTitleField ? 4 : 1; }

// The outer statement: the fields F0..FG of the shape under the source's filter, every
// field ordered ascending (the title or track first when that box is ticked and the
// list holds the title).
Statement outerListingStatement(const ListingShape& shape, const ListingOptions& options,
                                const ListingSource& source);

// The inner statement of a grouped listing (L > G): the fields F(G+1)..FL of the songs
// of one group. The group's header values bind to placeholders named like their columns
// (":Interpret", ":Album"); they are compared with "is", so a header without a value
// (NULL) still finds its songs.
Statement innerListingStatement(const ListingShape& shape, const ListingOptions& options,
                                const ListingSource& source);
