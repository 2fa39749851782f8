#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class LongCommand;
class SideConnection;
class SongTable;
class SqliteRows;
class Statement;

// Where the values of a field list stand among the result columns.
struct FieldColumns {
  std::vector<int> text;  // the text column of each field
  int size = -1;          // velkost and sekundy when the list holds the title
  int seconds = -1;
  bool holdsTitle() const { return size >= 0; }
};

FieldColumns columnsOf(const QStringList& fields);

// The rows of one query (a flat listing, or one group), kept until the number of rows
// is known: the numbering's width follows it.
class RowSet {
 public:
  struct Row {
    qsizetype start[3] = {0, 0, 0};
    qsizetype length[3] = {0, 0, 0};
    qsizetype sizeStart = 0;
    qsizetype sizeLength = 0;
    qint64 size = 0;
    qint64 seconds = 0;
  };

  void add(const SqliteRows& rows, const FieldColumns& columns);
  size_t count() const { return m_rows.size(); }
  const Row& row(size_t i) const { return m_rows[i]; }
  QByteArrayView field(const Row& row, int i) const {
    return QByteArrayView(m_bytes.constData() + row.start[i], row.length[i]);
  }
  QByteArrayView sizeText(const Row& row) const {
    return QByteArrayView(m_bytes.constData() + row.sizeStart, row.sizeLength);
  }

 private:
  QByteArray m_bytes;
  std::vector<Row> m_rows;
};

// One group of a listing: its header (the header fields' values joined by " - ") and
// its songs. A flat listing is one group without a header.
struct ListingGroup {
  QByteArray header;
  RowSet songs;
};

// Reads the rows of a listing, some groups at a time. Sorting a whole disk's songs, or
// finding the distinct artists of a million songs, is one step of SQLite that no
// keep-alive can split: the rows are read on a second connection and a thread of their
// own while the window thread keeps the command alive. Only when the table's own
// connection alone sees the rows (its temporary tables, a transaction it holds open)
// are they read on it, on this thread, with a keep-alive after each row.
class ListingReader {
 public:
  ListingReader(SongTable& table, LongCommand& command);
  ~ListingReader();
  ListingReader(const ListingReader&) = delete;
  ListingReader& operator=(const ListingReader&) = delete;

  // A flat listing: every row of `statement`, as one group.
  bool startFlat(const Statement& statement, const FieldColumns& columns);
  // A grouped listing: a group for each row of `outer`; `inner` gives its songs with the
  // placeholders ":<header field>" bound to that row's values.
  bool startGrouped(const Statement& outer, const QStringList& headerFields,
                    const FieldColumns& headerColumns, const Statement& inner,
                    const FieldColumns& songColumns);

  // The next groups, complete and in order: at least one until the end, none after it
  // or after a failure. After a stop of the command the groups already read come, and
  // then the end; a flat listing then holds the rows read until the stop.
  std::vector<ListingGroup> next();

  bool ok() const { return m_error.isEmpty(); }
  const QString& error() const { return m_error; }

 private:
  bool prepare(const Statement& statement, std::unique_ptr<SqliteRows>& rows);
  void readBatch(std::vector<ListingGroup>& batch, const std::function<void()>& tick);
  void readGroup(ListingGroup& group, const std::function<void()>& tick);
  void fail(const QString& error);

  SongTable& m_table;
  LongCommand& m_command;
  std::unique_ptr<SideConnection> m_side;
  std::unique_ptr<SqliteRows> m_outer;
  std::unique_ptr<SqliteRows> m_inner;
  QStringList m_headerPlaceholders;
  FieldColumns m_headerColumns;
  FieldColumns m_songColumns;
  bool m_grouped = false;
  bool m_ended = false;
  std::atomic<bool> m_stop{false};
  QString m_error;
};
