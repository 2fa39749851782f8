#pragma once

#include <QString>
#include <array>

#include "listing/listing_options.h"

class Settings;

// The listing's choices kept between runs (section [ListSettings]), with their defaults.
struct ListSettings {
  ListingOptions options;
  bool showList = true;  // cbPrezri: open the finished file
  // The chosen arrangement, 0..7 (7 the user's own); -1 when none is chosen.
  int selectedFormat = 0;
  // Word index (0..2, 3 for none) of combUsp1, combUsp2, combUsp3, combUsp2d, combUsp3d.
  std::array<int, 5> combos{3, 3, 3, 3, 3};
  int filterIndex = 1;  // 1 text, 2 HTML
  QString fileName = QStringLiteral("SongList");
};

// [ListSettings] as the settings file holds it; every missing key keeps its default. A
// SelectedFormat above 7 counts as 7 and one below -1 as -1.
ListSettings readListSettings(const Settings& settings);
// Writes the keys of [ListSettings]: every key, or with `read` (what the file held when
// it was read) only the keys whose value differs from it, so that a run that changed
// nothing leaves the section as it found it. False when the file could not be written.
bool writeListSettings(Settings& settings, const ListSettings& list, const ListSettings* read = nullptr);
