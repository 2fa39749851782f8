/*
 * Checks how the search fields narrow a song list, through AddNodeFilter for the results and
 * through AddSearchConditions alone for the exact SQL. Patterns are prefixes: a bound value gets a
 * closing %, while % and _ typed by the user stay wildcards. The artists() helper switches the
 * search on, runs the statement and returns the artists in insertion order.
 */
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "browse/node_filter.h"
#include "browse/statement.h"
#include "browse_fixture.h"

namespace {

QStringList artists(SongTable& table, const SearchPatterns& search,
                    const NodePath& path = BrowseFixture::node()) {
  FilterOptions options;
  options.searchActive = true;
  options.search = search;
  Statement statement(QStringLiteral("select interpret from songs d"));
  AddNodeFilter(path, options, statement);
  statement.addLine(QStringLiteral(" order by skladba_id"));
  QSqlQuery query(table.database());
  EXPECT_TRUE(statement.exec(query)) << query.lastError().text().toStdString();
  QStringList found;
  while (query.next()) found << query.value(0).toString();
  return found;
}

// Fills the artist field; the title and album that follow it stay empty and add no condition.
SearchPatterns artist(const char* pattern) { return {QString::fromUtf8(pattern), {}, {}}; }

}  // namespace

// "beat" is bound as "beat%", so The Beatles needs the leading % of "%beat". A typed backslash
// must be escaped: left as it is, "ac\" with the added % would look for a literal percent sign.
// SQLite's built-in upper() changes ASCII letters only, so the Slovak cases need a replacement
// that knows accented letters.
TEST(AddSearchConditions, PatternsMatchAsTheSearchWindowPromises) {
  BrowseFixture db;
  for (const char* name : {"Beatles", "BEATS", "The Beatles", "beat_box", "beatXbox", "O'Neil", "AC\\DC",
                           "ACDC", "50% off", "50 off", "Čierna Ľalia", "čierna ľalia", "Árvores"}) {
    db.add(QString::fromUtf8(name), "t", "a", "CD", 1, "E:\\x.mp3");
  }
  const struct {
    const char* pattern;
    QStringList expected;
  } cases[] = {
      {"beat", {"Beatles", "BEATS", "beat_box", "beatXbox"}},
      {"%beat", {"Beatles", "BEATS", "The Beatles", "beat_box", "beatXbox"}},
      {"beat_b", {"beat_box", "beatXbox"}},
      {"b_ats", {"BEATS"}},
      {"_he b", {"The Beatles"}},
      {"o'n", {"O'Neil"}},
      {"ac\\", {"AC\\DC"}},
      {"50%off", {"50% off", "50 off"}},
      {"čierna ľ", {"Čierna Ľalia", "čierna ľalia"}},
      {"ČIERNA Ľ", {"Čierna Ľalia", "čierna ľalia"}},
      {"á", {"Árvores"}},
      {"x' or '1'='1", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(artists(*db.table, artist(c.pattern)), c.expected) << c.pattern;
  }
}

TEST(AddSearchConditions, FieldsCombineWithTheNodeAndEmptyFieldsKeepEverySong) {
  BrowseFixture db;
  db.add("Queen", "Bohemian", "Opera", "CD1", 1, "E:\\a.mp3");
  db.add("Queen", "Bicycle", "Jazz", "CD1", 1, "E:\\b.mp3");
  db.add("Queen", "Bohemian", "Opera", "CD2", 1, "E:\\c.mp3");
  db.add(QString(), QString(), QString(), "CD1", 1, "E:\\d.mp3");

  EXPECT_EQ(artists(*db.table, {{}, QStringLiteral("bo"), QStringLiteral("op")}).size(), 2);
  EXPECT_EQ(artists(*db.table, {{}, QStringLiteral("bo"), QStringLiteral("op")},
                    BrowseFixture::node({{'L', "CD2"}})),
            QStringList{"Queen"});
  EXPECT_EQ(artists(*db.table, {}).size(), 4);
  // In SQL a NULL never satisfies LIKE, not even against '%'. A song with a NULL artist is
  // therefore kept only if a lone % adds no condition.
  EXPECT_EQ(artists(*db.table, artist("%")).size(), 4);

  Statement statement(QStringLiteral("select 1 from songs"));
  // The first condition brings the "where" and later ones "and"; the empty album adds neither a
  // line nor a parameter.
  AddSearchConditions({QStringLiteral("a"), QStringLiteral("b"), {}}, statement);
  EXPECT_EQ(statement.lines(),
            (QStringList{"select 1 from songs", " where ", " upper(interpret) like upper(:s_int) escape '\\'",
                         " and ", " upper(skladba) like upper(:s_skl) escape '\\'"}));
  EXPECT_EQ(statement.param(QStringLiteral("s_int")).toString(), QStringLiteral("a%"));
}
