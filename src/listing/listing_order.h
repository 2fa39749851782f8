#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// A word of the listing's order boxes, by its index: the words are "Interpreti",
// "Albumy" and "Skladby" (the language may rename them; the index stays).
enum class ListingWord : int { Artists = 0, Albums = 1, Songs = 2, None = 3 };

// The word of an index 0..3; anything else is None.
ListingWord listingWordOf(int index);

// The five order boxes, in the order combUsp1, combUsp2, combUsp3, combUsp2d, combUsp3d:
// the first row holds the fields of a flat line or a group header, the second row
// (under combUsp2 and combUsp3) the fields that start the song lines below a header.
struct ListingOrder {
  std::array<ListingWord, 5> boxes{ListingWord::None, ListingWord::None, ListingWord::None, ListingWord::None,
                                   ListingWord::None};
  ListingWord first() const { return boxes[0]; }
  ListingWord second() const { return boxes[1]; }
  ListingWord third() const { return boxes[2]; }
  ListingWord secondBelow() const { return boxes[3]; }
  ListingWord thirdBelow() const { return boxes[4]; }
  bool operator==(const ListingOrder& other) const { return boxes == other.boxes; }
};

// The ready-made arrangements 0..6 of the options window; 7 is the user's own.
constexpr int kArrangementCount = 7;
constexpr int kCustomArrangement = 7;
// The boxes of a ready-made arrangement; nullopt outside 0..6.
std::optional<ListingOrder> arrangementOrder(int choice);
// The caption of a ready-made arrangement built from the three words (artists, albums,
// songs): " - " joins words of one line, " / " separates a header from the song lines.
QString arrangementCaption(int choice, const QStringList& words);

// What the writer derives from the boxes: the fields F0..FL as column names
// ("Interpret", "Album", "Skladba"), G (the fields after F0 on F0's line) and L (the
// index of the last field of a group's songs; 0 for a flat listing).
struct ListingShape {
  QStringList fields;
  int sameLine = 0;   // G
  int lastField = 0;  // L
  bool grouped() const { return lastField > 0; }
};

// The shape of the boxes, or nullopt when the options window could not have set them:
// a flat listing of one, two or three fields; a one-field header over one or two song
// fields; a two-field header over one song field; never a word twice.
std::optional<ListingShape> listingShape(const ListingOrder& order);
