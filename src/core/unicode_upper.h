#pragma once

class QSqlDatabase;

// Replaces SQLite's ASCII-only upper() on this connection by one that folds every
// letter (č → Č, ľ → Ľ). Returns false when the connection is not an open SQLite one.
bool registerUnicodeUpper(QSqlDatabase& db);
