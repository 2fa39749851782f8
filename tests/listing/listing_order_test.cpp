/*
 * Checks the rules that turn a choice of listing columns into a shape, and the storing of those
 * choices. A preset number goes through arrangementOrder to five boxes, and listingShape turns
 * these into a field list with two indexes that say where the first line and the second line end,
 * or refuses them. The settings test reads defaults from a missing file, then corrects, changes
 * and rereads stored values.
 */
#include "listing/listing_order.h"

#include <gtest/gtest.h>

#include "listing/list_settings.h"
#include "settings/settings.h"
#include "support/qstring_printer.h"
#include "support/temp_data_folder.h"

namespace {

using W = ListingWord;

TEST(ListingOrder, ArrangementsGiveTheirCaptionsAndShapes) {
  const QStringList words{QStringLiteral("Interpreti"), QStringLiteral("Albumy"), QStringLiteral("Skladby")};
  // sameLine is the index of the last field on the first line; lastField is that of the last field
  // on the line below, or 0 when there is none. "Interpreti - Albumy / Skladby" has fields 0 and 1
  // on the first line and field 2 below, hence 1 and 2.
  const struct {
    const char* caption;
    QStringList fields;
    int sameLine;
    int lastField;
  } cases[] = {
      {"Interpreti - Skladby - Albumy", {"Interpret", "Skladba", "Album"}, 2, 0},
      {"Interpreti - Skladby", {"Interpret", "Skladba"}, 1, 0},
      {"Interpreti / Skladby - Albumy", {"Interpret", "Skladba", "Album"}, 0, 2},
      {"Interpreti / Skladby", {"Interpret", "Skladba"}, 0, 1},
      {"Interpreti - Albumy / Skladby", {"Interpret", "Album", "Skladba"}, 1, 2},
      {"Albumy / Interpreti - Skladby", {"Album", "Interpret", "Skladba"}, 0, 2},
      {"Albumy / Skladby", {"Album", "Skladba"}, 0, 1},
  };
  // The table above needs one row for each arrangement, in the same order; with fewer rows the
  // index would run past its end.
  for (int choice = 0; choice < kArrangementCount; ++choice) {
    const auto& c = cases[choice];
    EXPECT_EQ(arrangementCaption(choice, words), QString::fromUtf8(c.caption));
    const std::optional<ListingShape> shape = listingShape(*arrangementOrder(choice));
    ASSERT_TRUE(shape) << choice;
    EXPECT_EQ(shape->fields, c.fields) << choice;
    EXPECT_EQ(shape->sameLine, c.sameLine) << choice;
    EXPECT_EQ(shape->lastField, c.lastField) << choice;
  }
  EXPECT_FALSE(arrangementOrder(7));
}

TEST(ListingOrder, OnlyTheWindowsCombinationsHaveAShape) {
  const struct {
    // Box 0 is the first field. Boxes 1 and 2 are the second and third on the same line, boxes 3
    // and 4 the second and third on the line below. So boxes 1 and 3 exclude each other, as do 2
    // and 4.
    std::array<W, 5> boxes;
    bool allowed;
  } cases[] = {
      {{W::Songs, W::None, W::None, W::None, W::None}, true},
      {{W::Albums, W::Artists, W::None, W::None, W::Songs}, true},
      {{W::None, W::Songs, W::None, W::None, W::None}, false},         // nothing first
      {{W::Artists, W::Songs, W::None, W::Songs, W::None}, false},     // position 2 twice
      {{W::Artists, W::Songs, W::Albums, W::None, W::Albums}, false},  // position 3 twice
      {{W::Artists, W::None, W::Albums, W::Songs, W::None}, false},  // third on the first row under a header
      {{W::Artists, W::None, W::None, W::None, W::Songs}, false},    // third without a second
      {{W::Artists, W::Artists, W::None, W::None, W::None}, false},  // a word twice
  };
  for (const auto& c : cases) {
    ListingOrder order;
    order.boxes = c.boxes;
    // The words are cast to int so that a failure message shows which combination went wrong.
    EXPECT_EQ(listingShape(order).has_value(), c.allowed)
        << int(c.boxes[0]) << int(c.boxes[1]) << int(c.boxes[2]) << int(c.boxes[3]) << int(c.boxes[4]);
  }
}

TEST(ListSettings, DefaultsAndStoredChoicesComeBackAsWritten) {
  TempDataFolder folder;
  Settings empty(folder.path(QStringLiteral("none.ini")));
  const ListSettings defaults = readListSettings(empty);
  EXPECT_TRUE(defaults.options.number && defaults.options.length && defaults.showList);
  EXPECT_FALSE(defaults.options.size || defaults.options.wrap || defaults.options.orderByTitle);
  EXPECT_EQ(defaults.selectedFormat, 0);
  EXPECT_EQ(defaults.combos, (std::array<int, 5>{3, 3, 3, 3, 3}));
  EXPECT_EQ(defaults.filterIndex, 1);
  EXPECT_EQ(defaults.fileName, QStringLiteral("SongList"));

  const QString path = folder.writeFile(
      QStringLiteral("sonarch.ini"), "[ListSettings]\nSelectedFormat=9\nCombo1=1\nCombo2d=2\nWordWrap=1\n");
  Settings settings(path);
  ListSettings stored = readListSettings(settings);
  // The stored 9 is above the highest choice and is brought down to 7.
  EXPECT_EQ(stored.selectedFormat, 7);
  // Combo1 is index 0 and Combo2d index 3, the second field on the line below; keys missing from
  // the file keep the default 3.
  EXPECT_EQ(stored.combos, (std::array<int, 5>{1, 3, 3, 2, 3}));
  EXPECT_TRUE(stored.options.wrap);

  // A name with an accent shows that the text survives the file's encoding.
  stored.fileName = QStringLiteral("Katalóg");
  stored.filterIndex = 2;
  stored.options.totalLength = true;
  ASSERT_TRUE(writeListSettings(settings, stored));
  // A new Settings object reads the file again, so the values must really have reached the disk.
  const ListSettings reread = readListSettings(Settings(path));
  EXPECT_EQ(reread.fileName, QStringLiteral("Katalóg"));
  EXPECT_EQ(reread.filterIndex, 2);
  EXPECT_TRUE(reread.options.totalLength);
  EXPECT_EQ(reread.combos, stored.combos);
}

}  // namespace
