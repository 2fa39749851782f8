#pragma once

#include <QList>
#include <QString>

// The grid's column widths. The design gives them (GridDesignColumns) in pixels of its 8-point font, whose
// letters (a-z, A-Z) average kDesignLetterWidth pixels; the running font's letters are
// usually wider, so the widths grow by the ratio of the two averages.
inline constexpr double kDesignLetterWidth = 6.0;

// The width for a column in a font whose letters average letterWidth pixels: the design
// width scaled, and never less than contentWidth, the room for what the column must
// show whole (its title, "00:00:00" in bold for a marked row).
int gridColumnWidth(int designWidth, double letterWidth, int contentWidth);

// Automatic fitting: the widths scaled in proportion so that together they fill `total`
// pixels, none below `minimum` (the sum is then larger than `total`); the rounding
// remainder goes to the last column. Unchanged when there is nothing to scale.
QList<int> FittedColumnWidths(const QList<int>& widths, int total, int minimum);
