/*
 * Reads the rows of a listing in batches of groups. One of the start functions is called once and
 * prepares the statements; next() is then called until it gives an empty batch. In a grouped
 * listing the outer statement yields the headers, whose values are bound into the inner one to
 * fetch the songs. Reading goes through a side connection on another thread where that can see the
 * data, otherwise through the table's own connection on the calling thread. The first error ends
 * the reading and is kept.
 */
#include "listing/listing_reader.h"

#include <sqlite3.h>

#include "browse/sqlite_rows.h"
#include "browse/statement.h"
#include "core/long_command.h"
#include "core/off_thread.h"
#include "core/side_connection.h"
#include "core/song_table.h"
#include "listing/listing_log.h"
#include "listing/listing_statements.h"

namespace {

// Rows read by one run of the reading thread: a run costs a thread, and the groups read
// after a stop are thrown away.
constexpr size_t kBatchRows = 20000;

}  // namespace

FieldColumns columnsOf(const QStringList& fields) {
  FieldColumns columns;
  // Counts result columns from 0, so the fields must come in the order in which the statement
  // selects them.
  int at = 0;
  for (const QString& field : fields) {
    if (field == kTitleField) {
      // The title takes several columns. If it follows a field of one column, at is 1: the text is
      // column 2, the size 3 and the seconds 4.
      columns.text.push_back(at + 1);
      columns.size = at + 2;
      columns.seconds = at + 3;
    } else {
      columns.text.push_back(at);
    }
    at += fieldColumnCount(field);
  }
  return columns;
}

// The texts of all rows share one buffer, and a row keeps offsets rather than pointers, which
// would break when the buffer grows. In an empty set the texts "ab" and "cde" get the starts 0 and
// 2 and the lengths 2 and 3.
void RowSet::add(const SqliteRows& rows, const FieldColumns& columns) {
  Row row;
  // A row has room for three texts, as a listing has at most three fields.
  for (size_t i = 0; i < columns.text.size() && i < 3; ++i) {
    const QByteArrayView text = rows.utf8(columns.text[i]);
    row.start[i] = m_bytes.size();
    row.length[i] = text.size();
    m_bytes.append(text);
  }
  if (columns.holdsTitle()) {
    // The size is kept as text and as a number. The text is copied before the same column is read
    // as an integer, so the view is not used after that.
    const QByteArrayView size = rows.utf8(columns.size);
    row.sizeStart = m_bytes.size();
    row.sizeLength = size.size();
    m_bytes.append(size);
    row.size = rows.integer(columns.size);
    row.seconds = rows.integer(columns.seconds);
  }
  m_rows.push_back(row);
}

ListingReader::ListingReader(SongTable& table, LongCommand& command) : m_table(table), m_command(command) {}

// The statements go before their connection.
ListingReader::~ListingReader() {
  m_inner.reset();
  m_outer.reset();
}

// Also does the first half of startGrouped(), which passes the outer statement.
bool ListingReader::startFlat(const Statement& statement, const FieldColumns& columns) {
  m_songColumns = columns;
  if (sideConnectionSees(m_table, statement.text())) {
    m_side = std::make_unique<SideConnection>(m_table);
    if (!m_side->isOpen()) {
      qCWarning(lcListing) << "reading on the table's own connection:" << m_side->error();
      // Not a failure: without m_side, prepare() turns to the table's connection.
      m_side.reset();
    } else {
      // A listing looks up every group's songs all over the table: a larger page cache
      // (64 MiB, taken only as pages are read) keeps them read once.
      sqlite3_exec(m_side->handle(), "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    }
  }
  return prepare(statement, m_outer);
}

bool ListingReader::startGrouped(const Statement& outer, const QStringList& headerFields,
                                 const FieldColumns& headerColumns, const Statement& inner,
                                 const FieldColumns& songColumns) {
  m_grouped = true;
  m_headerColumns = headerColumns;
  // The inner statement must use these same names, a colon and the field.
  for (const QString& field : headerFields) m_headerPlaceholders << QLatin1Char(':') + field;
  if (!startFlat(outer, songColumns)) return false;
  if (m_side && !sideConnectionSees(m_table, inner.text())) {
    // Both statements go on one connection.
    m_outer.reset();
    // Goes after the outer statement, which was prepared on it. With m_side empty, both prepare()
    // calls below use the table's connection.
    m_side.reset();
    if (!prepare(outer, m_outer)) return false;
  }
  return prepare(inner, m_inner);
}

// m_side decides the connection, so it must be settled before this is called.
bool ListingReader::prepare(const Statement& statement, std::unique_ptr<SqliteRows>& rows) {
  if (m_side)
    rows = std::make_unique<SqliteRows>(m_side->handle(), statement);
  else
    rows = std::make_unique<SqliteRows>(m_table.database(), statement);
  if (!rows->ok()) fail(rows->error());
  return rows->ok();
}

// An empty batch means the end or an error, and ok() tells which. A batch with groups in it can be
// the last one too.
std::vector<ListingGroup> ListingReader::next() {
  std::vector<ListingGroup> batch;
  if (m_ended || !ok()) return batch;
  // The work fills the local batch by reference, so RunOffThread must not return before it is
  // done. A stop request only sets m_stop, which the reading loops check.
  if (m_side) {
    RunOffThread(
        m_command, [this, &batch](std::atomic<int>&) { readBatch(batch, {}); }, [this] { m_stop = true; });
  } else {
    // No other thread is at work here, so the command is kept alive, and asked for an abort, after
    // each song row.
    readBatch(batch, [this] {
      m_command.keepAlive();
      if (m_command.aborted()) m_stop = true;
    });
  }
  return batch;
}

void ListingReader::readBatch(std::vector<ListingGroup>& batch, const std::function<void()>& tick) {
  // A flat listing is a single group without a header, read in one batch.
  if (!m_grouped) {
    batch.emplace_back();
    readGroup(batch.back(), tick);
    m_ended = true;
    return;
  }
  size_t rows = 0;
  // After a stop, the group being written is the last one: one group at least.
  while (rows < kBatchRows && !(m_stop && !batch.empty())) {
    // False means either the last row or an error; only ok() tells them apart.
    if (!m_outer->next()) {
      m_ended = true;
      if (!m_outer->ok()) fail(m_outer->error());
      return;
    }
    ListingGroup group;
    for (int i = 0; i < m_headerPlaceholders.size(); ++i) {
      // Headers are bound by position: header column i belongs to placeholder i.
      const QByteArrayView value = m_outer->utf8(m_headerColumns.text[size_t(i)]);
      if (i > 0) group.header += " - ";
      group.header += value.toByteArray();
      if (!m_inner->rebind(m_headerPlaceholders.at(i), value)) {
        fail(m_inner->error());
        return;
      }
    }
    readGroup(group, tick);
    // A group whose songs could not be read to the end is not handed out.
    if (!ok()) return;
    // The header counts as a row, so groups without songs fill a batch too. The limit is tested
    // between groups only: after 19999 rows a group of 500 songs still goes in and makes 20500.
    rows += group.songs.count() + 1;
    batch.push_back(std::move(group));
  }
}

void ListingReader::readGroup(ListingGroup& group, const std::function<void()>& tick) {
  // Grouped songs come from the inner statement, flat ones straight from the outer.
  SqliteRows& rows = m_grouped ? *m_inner : *m_outer;
  while (rows.next()) {
    group.songs.add(rows, m_songColumns);
    // Empty when reading on the other thread.
    if (tick) tick();
    // A flat listing writes the rows read until a stop; a group is read whole.
    if (m_stop && !m_grouped) break;
  }
  if (!rows.ok()) fail(rows.error());
}

void ListingReader::fail(const QString& error) {
  m_ended = true;
  // Later errors do not replace the first.
  if (m_error.isEmpty()) m_error = error;
}
