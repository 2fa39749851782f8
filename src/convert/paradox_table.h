#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

// A Paradox table file (.db) of the program's earlier versions, read through pxlib and
// only ever read: the table, its memo file (.mb) and nothing else are opened, read-only,
// so that neither they nor their folder change (no lock or index file is made).
//
// Columns are found by name, whatever their order, type or width. Texts are decoded by
// the code page that the table's header names (Windows-1250 when it names none that
// iconv knows). Memo columns take their text from the memo file beside the table when
// it is longer than the part kept in the row.
class ParadoxTable {
 public:
  enum class ColumnKind { Text, Memo, Integer, Number, Other };
  struct Column {
    QString name;
    ColumnKind kind = ColumnKind::Other;
    int type = 0;   // Paradox's field type
    int width = 0;  // bytes in the row
  };

  explicit ParadoxTable(const QString& path);
  ~ParadoxTable();
  ParadoxTable(const ParadoxTable&) = delete;
  ParadoxTable& operator=(const ParadoxTable&) = delete;

  // False when the file cannot be read as a Paradox table: error() says why.
  bool open();
  const QString& error() const { return m_error; }
  const QString& path() const { return m_path; }

  const QList<Column>& columns() const { return m_columns; }
  // The column of this name (letter case ignored), -1 when there is none.
  int columnIndex(const QString& name) const;
  int rowCount() const { return m_rowCount; }
  // The code page number in the header (0: none), and the one texts are decoded with.
  int headerCodePage() const { return m_headerCodePage; }
  QByteArray codePage() const;
  // The memo file beside the table; empty when there is none.
  const QString& memoFile() const { return m_memoPath; }

  // Makes row `row` (0 to rowCount() - 1, in file order) the current one. False when it
  // cannot be read: error() says why.
  bool readRow(int row);
  // Values of the current row; null values read as empty texts and 0.
  bool isNull(int column) const;
  QString text(int column) const;
  // Integer and number columns as they are, texts as decimal numbers (0 when not one).
  qint64 integer(int column) const;
  // Set when a memo of the current row could not be read from the memo file; text()
  // then answered what the row itself keeps.
  const QString& rowFault() const { return m_rowFault; }

 private:
  struct Handle;
  QByteArray memoBytes(const char* field, int width) const;

  QString m_path;
  QString m_error;
  QString m_memoPath;
  QList<Column> m_columns;
  QList<int> m_offsets;
  int m_rowCount = 0;
  int m_headerCodePage = 0;
  std::unique_ptr<Handle> m_handle;
  QByteArray m_row;
  mutable QString m_rowFault;
};

// A file beside `tablePath` with the table's name (without its extension) and
// `extension` ("dat", "mb"), in any letter case; empty when there is none.
QString companionFile(const QString& tablePath, const QString& extension);
