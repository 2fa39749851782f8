#pragma once

class QTableView;
struct GridDesignColumn;

// The width of a grid column that shows `column`'s field, given in pixels of the design
// font (`designWidth`), in the grid's running font: scaled as gridColumnWidth says, with
// room for its title (and the sort marker) and for the widest value it shows, in bold
// for a marked row.
int ScaledColumnWidth(const QTableView& grid, const GridDesignColumn& column, int designWidth);
