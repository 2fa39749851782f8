/*
 * Builds the SQL of a listing: one statement for the group headers, or for the whole of a flat
 * listing, and one for the songs below a header. Both go through the same steps, field list, node
 * filter and ordering, and each step appends its clause to the text, so the order of the calls is
 * the order of the SQL. The split between the two statements is at the shape's sameLine.
 */
#include "listing/listing_statements.h"

#include "core/sort_keys.h"

namespace {

void addFieldList(Statement& statement, const QStringList& fields, bool hasTrack) {
  const bool holdsTitle = fields.contains(kTitleField);
  for (int i = 0; i < fields.size(); ++i) {
    if (i > 0) statement.addLine(QStringLiteral(" , "));
    const QString& field = fields.at(i);
    if (field == kTitleField) {
      statement.addLine(hasTrack ? QStringLiteral(" track, skladba, velkost, sekundy")
                                 : QStringLiteral(" NULL as track, skladba, velkost, sekundy"));
    } else if (i == 0 && !holdsTitle) {
      // "distinct" covers the whole row, so it stands once, before the first field: Interpret and
      // Album give "select distinct Interpret , Album from songs". A list with the title goes
      // without it, so two songs with equal values both stay.
      statement.addLine(QStringLiteral(" distinct ") + field);
    } else {
      statement.addLine(field);
    }
  }
  statement.addLine(QStringLiteral(" from songs"));
}

// The ordering; allFields is false for an inner list ordered by none of the two boxes,
// which then orders by its fields other than the title only.
void addOrdering(Statement& statement, const QStringList& fields, const ListingOptions& options,
                 bool allFields, const ListingSource& source) {
  auto orderOf = [&source](const QString& column) {
    return sortKeyExpression(column.toLower(), source.sortKeys);
  };
  QStringList terms;
  if (fields.contains(kTitleField)) {
    if (options.orderByTitle)
      terms << QLatin1Char(' ') + orderOf(QStringLiteral("skladba")) + QStringLiteral(" asc");
    else if (options.orderByTrack && source.hasTrack)
      terms << QStringLiteral(" track asc");
  }
  for (const QString& field : fields) {
    // An inner list of the title alone, with neither box ticked, ends up with no terms and so
    // without an "order by".
    if (!allFields && field == kTitleField) continue;
    terms << QLatin1Char(' ') + orderOf(field) + QStringLiteral(" asc");
  }
  for (int i = 0; i < terms.size(); ++i) {
    statement.addLine(i == 0 ? QStringLiteral(" order by ") : QStringLiteral(" , "));
    statement.addLine(terms.at(i));
  }
}

}  // namespace

Statement outerListingStatement(const ListingShape& shape, const ListingOptions& options,
                                const ListingSource& source) {
  const QStringList fields = shape.fields.mid(0, shape.sameLine + 1);
  Statement statement(QStringLiteral("select "));
  addFieldList(statement, fields, source.hasTrack);
  AddNodeFilter(source.path, source.filter, statement);
  addOrdering(statement, fields, options, true, source);
  return statement;
}

Statement innerListingStatement(const ListingShape& shape, const ListingOptions& options,
                                const ListingSource& source) {
  // With sameLine 1 and lastField 3 the outer statement takes fields 0 and 1, this one fields 2
  // and 3. Writer::run cuts the list the same way to find the result columns, so the two must
  // change together.
  const QStringList fields = shape.fields.mid(shape.sameLine + 1, shape.lastField - shape.sameLine);
  Statement statement(QStringLiteral("select "));
  addFieldList(statement, fields, source.hasTrack);
  AddNodeFilter(source.path, source.filter, statement);
  for (int i = 0; i <= shape.sameLine; ++i) {
    const QString& header = shape.fields.at(i);
    if (i == 0)
      statement.addWhereOrAnd();
    else
      statement.addLine(QStringLiteral(" and "));
    // The value is still empty here: the statement is built once and gets the header values of
    // each group while reading.
    const QString placeholder = statement.bind(header, QVariant());
    statement.addLine(QLatin1Char(' ') + header + QStringLiteral(" is ") + placeholder);
  }
  addOrdering(statement, fields, options, options.orderByTitle || options.orderByTrack, source);
  return statement;
}
