#pragma once

#include <QList>

#include "settings/program_settings.h"

class QTableView;
class TGridColumns;
struct TInterfaceWords;

// The grid's columns as the settings file keeps them: each column's field, sort marker
// and width, by the order of the fields. Applying moves every column back to its place,
// gives a column kept without a width its design width in the grid's font, and titles
// the columns from the interface words.
void ApplyGridColumnSettings(TGridColumns& columns, QTableView& grid,
                             const QList<ProgramSettings::Column>& kept, const TInterfaceWords& words);
// The columns in the order they show, for the settings' one writing.
QList<ProgramSettings::Column> GridColumnSettings(const TGridColumns& columns, const QTableView& grid);
