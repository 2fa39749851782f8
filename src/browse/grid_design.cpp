/*
 * Builds the column list once, on the first call, and returns a reference to that same list from
 * then on, valid until the program ends.
 */
#include "browse/grid_design.h"

#include "core/sort_keys.h"

const QList<GridDesignColumn>& GridDesignColumns() {
  static const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
  // Text columns sort by what sortKeyColumn returns; the time column shows one field but sorts by
  // another, sekundy.
  static const QList<GridDesignColumn> columns = {
      {QStringLiteral("track"), QStringLiteral("stopa"), 32, left, QStringLiteral("track"), "miTriedSto"},
      {QStringLiteral("skladba"), QStringLiteral("Skladba"), 100, left,
       sortKeyColumn(QStringLiteral("skladba")), "miTriedSkl"},
      {QStringLiteral("interpret"), QStringLiteral("Interpret"), 116, left,
       sortKeyColumn(QStringLiteral("interpret")), "miTriedInt"},
      {QStringLiteral("album"), QStringLiteral("Album"), 89, left, sortKeyColumn(QStringLiteral("album")),
       "miTriedAlb"},
      {QStringLiteral("time"), QStringLiteral("čas"), 35, Qt::AlignRight | Qt::AlignVCenter,
       QStringLiteral("sekundy"), "miTriedCas"},
  };
  return columns;
}
