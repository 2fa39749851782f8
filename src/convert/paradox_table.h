#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <vector>

#include "convert/code_page_table.h"

// A Paradox table file (.db) of the program's earlier versions, only ever read: the table
// and its memo file (.mb) are mapped read-only, so that neither they nor their folder
// change (no lock or index file is made).
//
// The file may be damaged: every size, count and offset that the header and the blocks
// give is checked against the file before it is used, and a table that does not hold
// together is refused with a reason (error()), never read past its end.
//
// Columns are found by name, whatever their order, type or width. Memo columns take their
// text from the memo file beside the table when it is longer than the part kept in the row.
class ParadoxTable {
 public:
  enum class ColumnKind { Text, Memo, Integer, Number, Other };
  struct Column {
    QString name;
    ColumnKind kind = ColumnKind::Other;
    int type = 0;   // Paradox's field type
    int width = 0;  // bytes in the row
  };
  // How the code page that texts are decoded with was chosen.
  enum class CodePageSource { Header, Judged, Chosen };

  explicit ParadoxTable(const QString& path);
  // A table and its memo file held in memory; `name` stands for its path in messages.
  ParadoxTable(const QString& name, const QByteArray& table, const QByteArray& memo);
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
  int rowCount() const { return int(m_rowStarts.size()); }

  // The code page number in the header (0: none). A header that names a Western page
  // (1252, pxlib's default, or none) often does not say what the texts were written in:
  // open() then judges by the texts whether they are Windows-1250 or Windows-1252. Any
  // other page that iconv knows is read as the header says.
  int headerCodePage() const { return m_headerCodePage; }
  QByteArray codePage() const { return m_codePage.name(); }
  CodePageSource codePageSource() const { return m_codePageSource; }
  // Decodes the texts with `iconvName` ("CP1250") instead; false when iconv knows no
  // single-byte code page of that name (the choice stays as it was).
  bool chooseCodePage(const QByteArray& iconvName);

  // The memo file beside the table; empty when there is none.
  const QString& memoFile() const { return m_memoPath; }

  // Makes row `row` (0 to rowCount() - 1, in file order) the current one. False when it
  // is not in the table: error() says why.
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
  bool refuse(const QString& why);
  bool readHeader();
  bool readBlocks();
  void openMemoFile();
  void judgeCodePage();
  QByteArray rawText(int column) const;
  QByteArray memoBytes(const char* field, int width) const;

  QString m_path;
  QString m_error;
  QString m_memoPath;
  bool m_inMemory = false;
  QFile m_tableFile;
  QFile m_memoFile;
  QByteArray m_tableBytes;
  QByteArray m_memoBytes;
  const uchar* m_data = nullptr;
  qint64 m_size = 0;
  const uchar* m_memoData = nullptr;
  qint64 m_memoSize = 0;

  QList<Column> m_columns;
  QList<int> m_offsets;
  int m_recordSize = 0;
  int m_headerSize = 0;
  int m_blockSize = 0;
  int m_headerRows = 0;
  int m_fileBlocks = 0;
  int m_firstBlock = 0;
  std::vector<qint64> m_rowStarts;  // each row's offset in the file, in file order
  int m_headerCodePage = 0;
  CodePageTable m_codePage{QByteArrayLiteral("CP1250")};
  CodePageSource m_codePageSource = CodePageSource::Header;
  const char* m_row = nullptr;
  mutable QString m_rowFault;
};

// A file beside `tablePath` with the table's name (without its extension) and
// `extension` ("dat", "mb"), in any letter case; empty when there is none.
QString companionFile(const QString& tablePath, const QString& extension);
