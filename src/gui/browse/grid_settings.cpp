/*
 * Converts between the grid's live columns and the list kept in the settings. Applying works by
 * logical column number and saving by visible position, so a title the user has dragged elsewhere
 * returns as a changed field order with the header itself unmoved. For example, fields A, B, C
 * shown as C, A, B are saved as C, A, B, and the next apply gives C to column 0.
 */
#include "gui/browse/grid_settings.h"

#include <QHeaderView>
#include <QTableView>

#include "browse/grid_design.h"
#include "gui/browse/browse_window_texts.h"
#include "gui/browse/grid_columns.h"
#include "gui/core/grid_column_width.h"

namespace {

// The design width of a column in the settings' sense: the time column 45, any other 120.
constexpr int kTimeColumnWidth = 45;
constexpr int kColumnWidth = 120;

// A field with no design entry falls back to the first design column, so the design list must not
// be empty.
const GridDesignColumn& designColumn(const QString& field) {
  for (const GridDesignColumn& column : GridDesignColumns())
    if (column.field == field) return column;
  return GridDesignColumns().first();
}

}  // namespace

void ApplyGridColumnSettings(TGridColumns& columns, QTableView& grid,
                             const QList<ProgramSettings::Column>& kept, const TInterfaceWords& words) {
  QHeaderView* titles = grid.horizontalHeader();
  // The shorter of the two lists sets the limit; columns beyond the kept entries keep their place,
  // field and width.
  for (int n = 0; n < kept.size() && n < columns.columnCount(); ++n) {
    const ProgramSettings::Column& column = kept[n];
    // The stored order is the order of the fields; the header shows them as they are.
    titles->moveSection(titles->visualIndex(n), n);
    const GridDesignColumn& design = designColumn(column.field);
    columns.setField(n, column.field);
    columns.setMarker(n, SortMarker(column.sort));
    const int designWidth = column.field == QLatin1String("time") ? kTimeColumnWidth : kColumnWidth;
    grid.setColumnWidth(n, column.width > 0 ? column.width : ScaledColumnWidth(grid, design, designWidth));
  }
  TitleGridColumns(&grid, words);
}

QList<ProgramSettings::Column> GridColumnSettings(const TGridColumns& columns, const QTableView& grid) {
  QList<ProgramSettings::Column> kept;
  const QHeaderView* titles = grid.horizontalHeader();
  for (int visual = 0; visual < titles->count(); ++visual) {
    const int n = titles->logicalIndex(visual);
    kept.append({columns.fieldOf(n), int(columns.markerOf(n)), grid.columnWidth(n)});
  }
  return kept;
}
