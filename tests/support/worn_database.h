#pragma once

#include <QString>

// A database of `songs` songs on many pages, with one page in the middle overwritten
// as a failing disk leaves it; its first page (the table's form) stays whole, so the
// song table is recognised and the damage shows only when the rows are read. False
// when the file cannot be made.
bool makeWornDatabase(const QString& path, int songs = 600);
