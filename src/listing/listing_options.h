#pragma once

#include <QString>
#include <optional>

// The option boxes of the listing window that shape the file (cbPrezri, which opens the
// finished file, is the window's own).
struct ListingOptions {
  bool number = true;          // cbCisloSkl: number the song lines
  bool orderByTitle = false;   // cbSklPodlaAbc: songs by title first
  bool orderByTrack = false;   // cbSklPodlaTrk: songs by track first (never with orderByTitle)
  bool size = false;           // cbVelkSub: each song's size
  bool length = true;          // cbDlzkaSkl: each song's length
  bool sectionSize = false;    // cbKapSekc: each group's total size
  bool sectionLength = false;  // cbCasSekc: each group's total length
  bool count = false;          // cbPocSkl: number of songs at the end
  bool totalSize = false;      // cbCelkKap: total size at the end
  bool totalLength = false;    // cbCelkCas: total length at the end
  bool wrap = false;           // cbWrap: HTML cells may wrap long texts

  bool anyTotal() const { return count || totalSize || totalLength; }
};

// The options of a comma list of the names number, abc, trk, size, len, secsize,
// seclen, count, totsize, totlen, wrap (every box not named is unticked; an empty list
// unticks all). Nullopt, with the reason in problem, for an unknown name or for abc
// together with trk.
std::optional<ListingOptions> parseListingOptions(const QString& list, QString& problem);
