/*
 * Turns the typed search texts into bound like conditions, one line for each field that narrows
 * the result, in the order artist, title, album.
 */
#include "browse/search_conditions.h"

#include "browse/statement.h"

namespace {

// An empty text passes too, since all_of is true for no characters; "_" does not, as it demands
// one character.
bool matchesEverything(const QString& typed) {
  return std::all_of(typed.cbegin(), typed.cend(), [](QChar c) { return c == QLatin1Char('%'); });
}

}  // namespace

QString searchLikePattern(const QString& typed) {
  QString pattern;
  pattern.reserve(typed.size() + 1);
  for (const QChar c : typed) {
    // Without the doubling, like would take a typed backslash as escaping the character after it:
    // a\b becomes a\\b%.
    if (c == QLatin1Char('\\')) pattern += QLatin1Char('\\');
    pattern += c;
  }
  return pattern + QLatin1Char('%');
}

void AddSearchConditions(const SearchPatterns& search, Statement& statement) {
  const struct {
    const QString& typed;
    const char* column;
    const char* name;
  } fields[] = {
      {search.artist, "interpret", "s_int"},
      {search.title, "skladba", "s_skl"},
      {search.album, "album", "s_alb"},
  };
  // Follows the conditions added, not the fields: with no artist typed, the title's condition is
  // the one that opens the clause.
  bool first = true;
  for (const auto& field : fields) {
    if (matchesEverything(field.typed)) continue;
    if (first) {
      statement.addWhereOrAnd();
      first = false;
    } else {
      statement.addLine(QStringLiteral(" and "));
    }
    const QString placeholder = statement.bind(QLatin1String(field.name), searchLikePattern(field.typed));
    statement.addLine(QStringLiteral(" upper(%1) like upper(%2) escape '\\'")
                          .arg(QLatin1String(field.column), placeholder));
  }
}
