#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "browse/node_filter.h"
#include "browse/node_path.h"
#include "browse/statement.h"
#include "core/sort_keys.h"

class Catalogue;
class SideConnection;
class LongCommand;
class MessageTexts;
class SongTable;
class SqliteRows;

// The song list (mainQ): the songs of the selected node with the node's filter and the
// grid's ordering, read lazily in pages of 256 rows (canFetchMore/fetchMore) so that a
// list of a million songs opens at once. Read-only. Columns are the song list's fields
// in select order plus the computed, right-aligned `time` (SecondsToText short form of
// sekundy). rowCount() is the rows read so far; songCount() the whole list.
//
// Rows are kept compactly (numbers and UTF-8 texts) and turn into QVariants only when a
// view asks for a cell: Qt SQL's row cache would hold nine QVariants per song read.
// The model reads on the SongTable's connection; close() (or the catalogue's
// tableClosing, after followCatalogue) lets go of the statement before the connection
// closes. The marks (the grid's marked rows) are song ids kept by the model, so that
// marking all songs of a long list does not read every row into the grid.
class SongListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column {
    SkladbaId,
    Serial,
    Disklab,
    Skladba,
    Interpret,
    Album,
    Sekundy,
    Velkost,
    Track,
    Time,
    ColumnCount
  };
  // Custom roles: the song's mark (bool) on every column.
  static constexpr int MarkedRole = Qt::UserRole + 1;
  // Rows read by one fetchMore().
  static constexpr int kPageSize = 256;

  explicit SongListModel(QObject* parent = nullptr);
  ~SongListModel() override;

  // Closes the list whenever the catalogue is about to close its connection, and takes
  // the column titles from the catalogue's interface words.
  void followCatalogue(Catalogue& catalogue);

  // How the opener waits for the first page, which is read on a thread of its own:
  // called on the opening thread with a test of whether the reading is done and a stop
  // that cuts it short; it returns once done() is true.
  using WaitForRead =
      std::function<void(const std::function<bool()>& done, const std::function<void()>& stop)>;

  // Builds the list statement (head, AddNodeFilter of selected, sortClause) and opens it.
  // The first page and the counts are read on a second connection to the file, on a
  // thread of their own, while `wait` waits (without it: blocks); the list shown so far
  // stays until they are there. A statement that needs the table's own connection (a
  // temporary table, a transaction open on it) is read on that one, at once.
  // Older table forms: a table without the track column gets it once (AddTrackField);
  // a table of 50-wide text columns opens as it is and textWidth() says 50. On failure
  // the list is closed and *error holds the engine's text ("interrupted" after a stop);
  // when the list was closed or opened again meanwhile, the reading is dropped, the list
  // stays as that made it, and *error says "superseded".
  bool open(SongTable& table, const NodePath& selected, const FilterOptions& options,
            const QString& sortClause, QString* error = nullptr, const WaitForRead& wait = {});
  void close();
  bool isOpen() const { return m_table != nullptr; }
  // SQLite's text of the last failed read of rows (a damaged file): the list holds the
  // rows read before it and no more. Empty while every read succeeded.
  const QString& readError() const { return m_error; }
  // Width of the text fields of the open table (128, or 50 for the older form).
  int textWidth() const { return m_textWidth; }

  // The sort keys as the current opening found them: Missing while rows written by
  // another tool wait for their keys (the list is then sorted by keys made on the fly).
  SortKeyState sortKeyState() const { return m_keyState; }
  // The statement of the current opening (head, filter, ordering).
  const Statement& statement() const { return m_statement; }
  // The number of songs in the list, by a count statement with the same filter (not by
  // reading rows); cached for the current opening. 0 when closed or on failure.
  int songCount();
  // The songs of the whole table as counted when the list opened; -1 when not counted.
  int tableSongCount() const { return m_total; }
  // The length (seconds) and size (KB) of the list's songs, as summed when it opened;
  // none when the opening did not sum them.
  std::optional<std::pair<qint64, qint64>> songSums() const { return m_sums; }

  // Field name of a column ("skladba_id", ..., "time") and back; -1 for an unknown name.
  static QString fieldName(int column);
  static int columnOfField(const QString& field);

  // Values of a row that is loaded (any row below rowCount()).
  int songId(int row) const;
  qint32 serialAt(int row) const;
  QString diskLabelAt(int row) const;
  // interpret " - " skladba
  QString titleAt(int row) const;

  bool isMarked(int row) const;
  void setMarked(int row, bool marked);
  // The ids of every song of the list, read by one statement; rows marked already stay.
  // With a command, its keep-alive ticks while the ids are read; stopped (or the list
  // opened again meanwhile), nothing is marked and the answer is false.
  bool markAll(LongCommand* command = nullptr);
  void clearMarks();
  int markedCount() const { return int(m_marked.size()); }
  // In the order marked.
  QList<int> markedIds() const { return m_markedOrder; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
  void fetchMore(const QModelIndex& parent = QModelIndex()) override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  void opened();
  void closed();
  // A read of further rows failed (readError()); the rows read before stay listed.
  void readFailed(const QString& error);
  void marksChanged();

 private:
  // One song as read: the numbers, and where its texts lie in m_texts.
  struct Row {
    qint32 numbers[5];      // skladba_id, serial, sekundy, velkost, track
    quint32 textLength[4];  // disklab, skladba, interpret, album, in m_texts from textStart
    qint64 textStart;
    quint16 nulls;  // bit per Column whose value is NULL
  };
  struct Reading;
  // Reads up to a page of rows from the reader into rows and texts (whose offsets start
  // at textBase); false on a failed step (*error says why). The reader goes once read
  // to its end.
  static bool readRows(std::unique_ptr<SqliteRows>& reader, std::vector<Row>& rows, std::vector<char>& texts,
                       qint64 textBase, QString* error);
  // The first page and the counts of an opening (an empty count statement is skipped),
  // then, when the first page came from a statement limited to it, the page after it.
  static void read(Reading& reading, const Statement& statement, const Statement& count,
                   const Statement& total);
  static void readFirstPage(Reading& reading, const Statement& statement, const Statement& count,
                            const Statement& total);
  // Takes the rows after the first page that a reading of this generation has read;
  // insertNow: they are listed at once (the view may have asked meanwhile), else on
  // the next fetchMore().
  void adoptRest(quint64 generation, bool insertNow);
  struct Pending;
  // Lets go of a reading still at work: it is stopped, and joined once it has ended.
  void park(Pending pending);
  void joinEndedReadings(bool all);
  void forgetRows();
  QVariant value(int row, int column) const;
  QString textAt(int row, int column) const;

  // A statement of this head followed by the current opening's filter.
  Statement filtered(const QString& head) const;
  static Statement filteredBy(const QString& head, const NodePath& path, const FilterOptions& options);

  SongTable* m_table = nullptr;
  const MessageTexts* m_words = nullptr;  // the catalogue's; the defaults until followCatalogue
  // The connection the list was read on (none: the table's own); m_reader steps on it.
  std::shared_ptr<SideConnection> m_connection;
  std::unique_ptr<SqliteRows> m_reader;  // null once every row is read
  std::vector<Row> m_rows;
  std::vector<char> m_texts;
  // Rows read ahead (the page after a limited first page), for the next fetchMore();
  // their text offsets count from the start of m_stashTexts.
  std::vector<Row> m_stashRows;
  std::vector<char> m_stashTexts;
  QString m_error;
  int m_textWidth = 128;
  Statement m_statement;
  NodePath m_path;
  FilterOptions m_options;
  int m_count = -1;
  int m_total = -1;
  std::optional<std::pair<qint64, qint64>> m_sums;
  // What the counts above counted, and the table's data stamp when they were counted.
  Statement m_countStatement;
  QPair<qint64, qint64> m_countStamp{-1, -1};
  // Counts openings and closings, so that a reading overtaken by either is dropped.
  quint64 m_generation = 0;
  // A reading whose thread still reads the rows after the first page, and those let go
  // of (stopped, joined once ended).
  struct Pending {
    std::shared_ptr<Reading> reading;
    std::unique_ptr<std::thread> thread;
    quint64 generation = 0;
  };
  std::optional<Pending> m_rest;
  std::vector<Pending> m_parked;
  SortKeyState m_keyState = SortKeyState::Complete;
  QSet<int> m_marked;
  QList<int> m_markedOrder;
};

// OpenSongList on the catalogue's current table: does nothing (answers false, the list
// stays as it is) when no database is current or its file holds no song table.
bool OpenSongList(SongListModel& model, Catalogue& catalogue, const NodePath& selected,
                  const FilterOptions& options, const QString& sortClause, QString* error = nullptr,
                  const SongListModel::WaitForRead& wait = {});

// The numbers mainQAfterOpen shows: status panel 2 the songs of the list, panel 0 the
// songs of the whole table.
struct SongListCounts {
  int listed = 0;
  int total = 0;
};
SongListCounts mainQAfterOpen(SongListModel& model, SongTable& table);
