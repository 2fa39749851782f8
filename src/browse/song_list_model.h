#pragma once

#include <QList>
#include <QSet>
#include <QSqlQueryModel>
#include <QString>

#include "browse/node_filter.h"
#include "browse/node_path.h"
#include "browse/statement.h"

class Catalogue;
class SongTable;

// The song list (mainQ): the songs of the selected node with the node's filter and the
// grid's ordering, read lazily in pages of 256 rows so that a list of a million songs
// opens at once. Read-only. Columns are the song list's fields in select order plus the
// computed, right-aligned `time` (SecondsToText short form of sekundy).
//
// The model runs its queries on the SongTable's connection; close() (or the catalogue's
// tableClosing, after followCatalogue) lets go of them before the connection closes.
// The marks (the grid's marked rows) are song ids kept by the model, so that marking all
// songs of a long list does not read every row into the grid.
class SongListModel : public QSqlQueryModel {
  Q_OBJECT

 public:
  enum Column { SkladbaId, Serial, Disklab, Skladba, Interpret, Album, Sekundy, Velkost, Track, Time, ColumnCount };
  // Custom roles: the song's mark (bool) on every column.
  static constexpr int MarkedRole = Qt::UserRole + 1;

  explicit SongListModel(QObject* parent = nullptr);
  ~SongListModel() override;

  // Closes the list whenever the catalogue is about to close its connection.
  void followCatalogue(Catalogue& catalogue);

  // Builds the list statement (head, AddNodeFilter of selected, sortClause) and opens it.
  // Older table forms: a table without the track column gets it once (AddTrackField);
  // a table of 50-wide text columns opens as it is and textWidth() says 50. On failure
  // the list is closed and *error holds the engine's text.
  bool open(SongTable& table, const NodePath& selected, const FilterOptions& options,
            const QString& sortClause, QString* error = nullptr);
  void close();
  bool isOpen() const { return m_table != nullptr; }
  // Width of the text fields of the open table (128, or 50 for the older form).
  int textWidth() const { return m_textWidth; }

  // The statement of the current opening (head, filter, ordering).
  const Statement& statement() const { return m_statement; }
  // The number of songs in the list, by a count statement with the same filter (not by
  // reading rows); cached for the current opening. 0 when closed or on failure.
  int songCount();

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
  bool markAll();
  void clearMarks();
  int markedCount() const { return int(m_marked.size()); }
  // In the order marked.
  QList<int> markedIds() const { return m_markedOrder; }

  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  void opened();
  void closed();
  void marksChanged();

 private:
  void forgetQuery();

  // A statement of this head followed by the current opening's filter.
  Statement filtered(const QString& head) const;

  SongTable* m_table = nullptr;
  int m_textWidth = 128;
  Statement m_statement;
  NodePath m_path;
  FilterOptions m_options;
  int m_count = -1;
  QSet<int> m_marked;
  QList<int> m_markedOrder;
};

// OpenSongList on the catalogue's current table: does nothing (answers false, the list
// stays as it is) when no database is current or its file holds no song table.
bool OpenSongList(SongListModel& model, Catalogue& catalogue, const NodePath& selected,
                  const FilterOptions& options, const QString& sortClause, QString* error = nullptr);

// The numbers mainQAfterOpen shows: status panel 2 the songs of the list, panel 0 the
// songs of the whole table.
struct SongListCounts {
  int listed = 0;
  int total = 0;
};
SongListCounts mainQAfterOpen(SongListModel& model, SongTable& table);
