/*
 * Turns the refusal of a save into a phrase that a command can put after a song id or a count.
 */
#include "cli/save_refusal.h"

QString refusalText(const SaveResult& result) {
  switch (result.refusal) {
    case SaveRefusal::None:
      return QStringLiteral("saved");
    case SaveRefusal::EmptyLength:
      return QStringLiteral("the length is empty");
    case SaveRefusal::BadLength:
      return QStringLiteral("the length %1 is not a whole number in range").arg(result.detail);
    case SaveRefusal::BadTrack:
      return QStringLiteral("the track %1 is not a whole number in range").arg(result.detail);
    case SaveRefusal::NoSuchSong:
      return QStringLiteral("no song has the id %1").arg(result.detail);
    case SaveRefusal::DatabaseError:
      return QStringLiteral("the database refused: %1").arg(result.detail);
  }
  // Reached only by a value outside the listed cases; with no default label, compilers can warn
  // when a new refusal is not handled.
  return {};
}
