/*
 * Turns a comma list of option names into ListingOptions, through a table that pairs each name
 * with its box.
 */
#include "listing/listing_options.h"

#include <QStringList>

namespace {

struct NamedBox {
  const char* name;
  bool ListingOptions::*box;
};

constexpr NamedBox kBoxes[] = {
    {"number", &ListingOptions::number},
    {"abc", &ListingOptions::orderByTitle},
    {"trk", &ListingOptions::orderByTrack},
    {"size", &ListingOptions::size},
    {"len", &ListingOptions::length},
    {"secsize", &ListingOptions::sectionSize},
    {"seclen", &ListingOptions::sectionLength},
    {"count", &ListingOptions::count},
    {"totsize", &ListingOptions::totalSize},
    {"totlen", &ListingOptions::totalLength},
    {"wrap", &ListingOptions::wrap},
};

}  // namespace

std::optional<ListingOptions> parseListingOptions(const QString& list, QString& problem) {
  ListingOptions options;
  // Number and length are ticked by default, so all boxes are cleared before the named ones are
  // set.
  for (const NamedBox& named : kBoxes) options.*named.box = false;
  for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    // Blanks around a name are ignored but case counts: " size" is known, "Size" is not.
    const QString name = part.trimmed();
    const auto found = std::find_if(std::begin(kBoxes), std::end(kBoxes), [&name](const NamedBox& named) {
      return name == QLatin1String(named.name);
    });
    if (found == std::end(kBoxes)) {
      problem = QStringLiteral("unknown option %1").arg(name);
      return std::nullopt;
    }
    options.*found->box = true;
  }
  // Tested after the loop, so the order of the two names does not matter. problem is written only
  // on failure.
  if (options.orderByTitle && options.orderByTrack) {
    problem = QStringLiteral("abc and trk cannot be given together");
    return std::nullopt;
  }
  return options;
}
