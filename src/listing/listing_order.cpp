/*
 * Describes how a listing is arranged, from the five order boxes to the fields that the writer
 * uses. A ready-made choice becomes a ListingOrder through a table, and arrangementCaption()
 * builds its text from the same row. listingShape() takes any order, ready-made or not, refuses
 * combinations that make no sense and reduces the rest to field names and two indexes.
 */
#include "listing/listing_order.h"

namespace {

using W = ListingWord;

// The row number is the choice; the columns are first, second, third, secondBelow and thirdBelow.
constexpr std::array<std::array<W, 5>, kArrangementCount> kArrangements{{
    {W::Artists, W::Songs, W::Albums, W::None, W::None},
    {W::Artists, W::Songs, W::None, W::None, W::None},
    {W::Artists, W::None, W::None, W::Songs, W::Albums},
    {W::Artists, W::None, W::None, W::Songs, W::None},
    {W::Artists, W::Albums, W::None, W::None, W::Songs},
    {W::Albums, W::None, W::None, W::Artists, W::Songs},
    {W::Albums, W::None, W::None, W::Songs, W::None},
}};

QString columnOf(W word) {
  switch (word) {
    case W::Artists:
      return QStringLiteral("Interpret");
    case W::Albums:
      return QStringLiteral("Album");
    case W::Songs:
      return QStringLiteral("Skladba");
    case W::None:
      break;
  }
  return {};
}

}  // namespace

// The cast relies on the enum values 0 to 2; 3 becomes None like any other number.
ListingWord listingWordOf(int index) { return index >= 0 && index <= 2 ? W(index) : W::None; }

std::optional<ListingOrder> arrangementOrder(int choice) {
  // The user's own arrangement, 7, is refused as well, since it has no row.
  if (choice < 0 || choice >= kArrangementCount) return std::nullopt;
  ListingOrder order;
  order.boxes = kArrangements[size_t(choice)];
  return order;
}

QString arrangementCaption(int choice, const QStringList& words) {
  const std::optional<ListingOrder> order = arrangementOrder(choice);
  // The words are looked up by enum value, so all three must be there; None must never reach
  // word().
  if (!order || words.size() < 3) return {};
  auto word = [&words](W w) { return words.at(int(w)); };
  QString caption = word(order->first());
  if (order->second() != W::None) caption += QStringLiteral(" - ") + word(order->second());
  if (order->third() != W::None) caption += QStringLiteral(" - ") + word(order->third());
  // The first word below the header brings the slash. Choice 2 gives "Interpreti / Skladby -
  // Albumy", choice 4 "Interpreti - Albumy / Skladby".
  if (order->secondBelow() != W::None) caption += QStringLiteral(" / ") + word(order->secondBelow());
  if (order->thirdBelow() != W::None)
    caption += (order->secondBelow() != W::None ? QStringLiteral(" - ") : QStringLiteral(" / ")) +
               word(order->thirdBelow());
  return caption;
}

std::optional<ListingShape> listingShape(const ListingOrder& order) {
  const auto set = [](W w) { return w != W::None; };
  if (!set(order.first())) return std::nullopt;
  // Position 2 and position 3 each take one box of the two rows, never both.
  if (set(order.second()) && set(order.secondBelow())) return std::nullopt;
  if (set(order.third()) && set(order.thirdBelow())) return std::nullopt;
  const bool secondTaken = set(order.second()) || set(order.secondBelow());
  const bool thirdTaken = set(order.third()) || set(order.thirdBelow());
  // No gap is allowed: a third field needs a second one in either row.
  if (thirdTaken && !secondTaken) return std::nullopt;
  // A third field on the first row needs the second there too.
  if (set(order.third()) && !set(order.second())) return std::nullopt;
  // Empty boxes may repeat, words may not.
  QList<W> used;
  for (W w : order.boxes) {
    if (!set(w)) continue;
    if (used.contains(w)) return std::nullopt;
    used << w;
  }

  ListingShape shape;
  shape.fields << columnOf(order.first());
  if (secondTaken) shape.fields << columnOf(set(order.second()) ? order.second() : order.secondBelow());
  if (thirdTaken) shape.fields << columnOf(set(order.third()) ? order.third() : order.thirdBelow());
  // Three fields on one line give 2 here and leave lastField at 0, a flat listing.
  shape.sameLine = set(order.third()) ? 2 : set(order.second()) ? 1 : 0;
  // The next line may raise this to 2, so their order matters. Artists over Songs and Albums gives
  // the fields Interpret, Skladba, Album with sameLine 0 and lastField 2.
  if (!set(order.second()) && set(order.secondBelow())) shape.lastField = 1;
  if (!set(order.third()) && set(order.thirdBelow())) shape.lastField = 2;
  return shape;
}
