#pragma once

#include <QString>

class Statement;

// The search window's three fields, as typed.
struct SearchPatterns {
  QString artist;
  QString title;
  QString album;
};

// Appends the search conditions for artist, title and album to statement, joined with
// " and " and started with " where " or " and ". Each field's text followed by "%" is
// compared, both sides upper-cased by the connection's Unicode-aware upper(), with like:
// "%" typed by the user matches any run of characters and "_" any one character, as in
// the engine's like; the backslash stands for itself (the quote cannot reach the
// statement's text, since the pattern is bound). A field that matches everything (empty, or
// only "%") adds no condition, so songs without a value in that column are not lost;
// when no field adds one, nothing is appended at all.
void AddSearchConditions(const SearchPatterns& search, Statement& statement);

// The like pattern of one field (what gets bound): the typed text with "\" escaped by
// "\" and "%" appended. Upper-casing happens in SQL.
QString searchLikePattern(const QString& typed);
