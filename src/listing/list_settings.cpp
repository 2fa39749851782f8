/*
 * Moves the listing's choices between ListSettings and the settings file. One table ties each
 * yes/no key to its option, and reader and writer both walk it, so a new option needs one new row
 * to be both read and written. The remaining keys are spelled out in each function and must be
 * kept alike by hand.
 */
#include "listing/list_settings.h"

#include "settings/settings.h"

namespace {

const QString kSection = QStringLiteral("ListSettings");

struct BoolKey {
  const char* key;
  bool ListingOptions::*box;
};

// These names are the keys in the file, SongLenght included; a changed spelling would lose the
// value stored under the old one.
constexpr BoolKey kOptionKeys[] = {
    {"SongNumber", &ListingOptions::number},
    {"FileSize", &ListingOptions::size},
    {"SongLenght", &ListingOptions::length},
    {"OrderSongs", &ListingOptions::orderByTitle},
    {"OrderSongsTrk", &ListingOptions::orderByTrack},
    {"SectionSize", &ListingOptions::sectionSize},
    {"SectionLenght", &ListingOptions::sectionLength},
    {"SongCount", &ListingOptions::count},
    {"TotalSize", &ListingOptions::totalSize},
    {"TotalLenght", &ListingOptions::totalLength},
    {"WordWrap", &ListingOptions::wrap},
};

// In the order of ListSettings::combos, which supplies the index; both need the same length.
constexpr const char* kComboKeys[] = {"Combo1", "Combo2", "Combo3", "Combo2d", "Combo3d"};

}  // namespace

ListSettings readListSettings(const Settings& settings) {
  ListSettings list;
  // The value already in the struct is passed as the default, so a missing key leaves it as it
  // was.
  for (const BoolKey& key : kOptionKeys)
    list.options.*key.box = settings.readBool(kSection, QLatin1String(key.key), list.options.*key.box);
  list.showList = settings.readBool(kSection, QStringLiteral("ShowGenList"), list.showList);
  // Only this number is bounded; the combos and the filter index come through as stored.
  list.selectedFormat =
      qBound(-1, settings.readInteger(kSection, QStringLiteral("SelectedFormat"), list.selectedFormat), 7);
  for (size_t i = 0; i < list.combos.size(); ++i)
    list.combos[i] = settings.readInteger(kSection, QLatin1String(kComboKeys[i]), list.combos[i]);
  list.filterIndex = settings.readInteger(kSection, QStringLiteral("FilterIndex"), list.filterIndex);
  list.fileName = settings.readString(kSection, QStringLiteral("FileName"), list.fileName);
  return list;
}

bool writeListSettings(Settings& settings, const ListSettings& list, const ListSettings* read) {
  Settings::Batch batch(settings);
  // Without an earlier state everything counts as changed.
  const auto changed = [read](const auto& value, const auto& before) { return !read || value != before; };
  // The reference must name some object even when read is null; list serves, as changed() then
  // ignores it.
  const ListSettings& was = read ? *read : list;
  for (const BoolKey& key : kOptionKeys)
    if (changed(list.options.*key.box, was.options.*key.box))
      settings.writeBool(kSection, QLatin1String(key.key), list.options.*key.box);
  if (changed(list.showList, was.showList))
    settings.writeBool(kSection, QStringLiteral("ShowGenList"), list.showList);
  if (changed(list.selectedFormat, was.selectedFormat))
    settings.writeInteger(kSection, QStringLiteral("SelectedFormat"), list.selectedFormat);
  for (size_t i = 0; i < list.combos.size(); ++i)
    if (changed(list.combos[i], was.combos[i]))
      settings.writeInteger(kSection, QLatin1String(kComboKeys[i]), list.combos[i]);
  if (changed(list.filterIndex, was.filterIndex))
    settings.writeInteger(kSection, QStringLiteral("FilterIndex"), list.filterIndex);
  if (changed(list.fileName, was.fileName))
    settings.writeString(kSection, QStringLiteral("FileName"), list.fileName);
  // Reached even when no key differed, so the result always comes from commit().
  return batch.commit();
}
