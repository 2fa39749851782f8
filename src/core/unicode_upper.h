#pragma once

class QSqlDatabase;
struct sqlite3;

// Replaces SQLite's ASCII-only upper() on this connection by one that folds every
// letter (č → Č, ľ → Ľ). Returns false when the connection is not an open SQLite one.
bool registerUnicodeUpper(QSqlDatabase& db);
// The same on a connection opened without Qt SQL.
bool registerUnicodeUpper(sqlite3* connection);
