#pragma once

#include <QString>

#include "listing/listing_options.h"
#include "listing/listing_order.h"
#include "listing/listing_statements.h"
#include "settings/listing_texts.h"

class LongCommand;
class QIODevice;
class SongTable;

enum class ListingFormat { Text = 1, Html = 2 };

// Everything a listing is made of.
struct ListingRequest {
  ListingFormat format = ListingFormat::Text;
  ListingShape shape;
  ListingOptions options;
  ListingSource source;
  ListingTexts texts;
};

struct ListingResult {
  enum class Failure { None, Query, Write };
  Failure failure = Failure::None;
  // The database's or the file system's own words for a failure.
  QString reason;
  // Song lines written.
  int songs = 0;
  // Stopped by the abort flag; the totals were still written.
  bool stopped = false;
  bool ok() const { return failure == Failure::None; }
};

// Writes the listing of table's songs to device (open for writing), in UTF-8 with CR LF
// line ends. Checks the command's abort flag after each line of a flat listing and after
// each group; a stopped listing still ends with its totals.
ListingResult writeListing(SongTable& table, const ListingRequest& request, QIODevice& device,
                           LongCommand& command);

// writeListing into fileName through a temporary file that takes the name only when the
// listing is complete: a failed listing leaves whatever was there before untouched.
ListingResult WriteListingFile(SongTable& table, const ListingRequest& request, const QString& fileName,
                               LongCommand& command);
