/*
 * Reads a Paradox table where it lies in memory or in a mapped file. open() checks the header,
 * follows the chain of data blocks to note where each row starts, opens the memo file and settles
 * the code page, each step building on those before. readRow() then points m_row at one row, and
 * the value readers decode its fields from there, so both calls come before any value. Damage in
 * the header or the blocks fails open(), while a bad memo pointer only sets a fault for the row
 * being read.
 */
#include "convert/paradox_table.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>

#include "convert/convert_log.h"
#include "core/database_set.h"
#include "import/code_page_guess.h"

namespace {

// The header's fields that the reader needs, by their place in the file.
constexpr int kRecordSizeAt = 0x00;
constexpr int kHeaderSizeAt = 0x02;
constexpr int kFileTypeAt = 0x04;
constexpr int kBlockKilobytesAt = 0x05;
constexpr int kRecordCountAt = 0x06;
constexpr int kFileBlocksAt = 0x0C;
constexpr int kFirstBlockAt = 0x0E;
constexpr int kFieldCountAt = 0x21;
constexpr int kFileVersionAt = 0x39;
constexpr int kCodePageAt = 0x6A;
// Tables of Paradox 4 and later have a longer header before their field list.
constexpr int kFirstExtendedVersion = 0x05;
constexpr int kPlainFieldsAt = 0x58;
constexpr int kExtendedFieldsAt = 0x78;
// Paradox 7 keeps the table's name in 261 bytes, the versions before it in 79.
constexpr int kLongNameVersion = 0x0C;
constexpr int kLongTableName = 261;
constexpr int kShortTableName = 79;
constexpr int kFileTypeIndexedTable = 0;
constexpr int kFileTypeTable = 2;
constexpr int kMaxBlockKilobytes = 32;
// Each data block starts with the numbers of the next and previous blocks and the offset
// of its last record.
constexpr int kBlockHeaderSize = 6;

enum FieldType : int {
  kAlpha = 0x01,
  kShort = 0x03,
  kLong = 0x04,
  kCurrency = 0x05,
  kNumber = 0x06,
  kMemo = 0x0C,
  kFormattedMemo = 0x0E,
  kAutoIncrement = 0x16,
};

// What a memo field keeps in the row after its first bytes: where its whole text lies
// in the memo file, its length and a modification number.
constexpr int kMemoPointerSize = 10;
// A shared memo block has 12 bytes of header and then entries of 5 bytes, picked by index; a memo
// alone in its block starts 9 bytes into it.
constexpr int kMemoBlockHeaderSize = 12;
constexpr int kMemoEntrySize = 5;
constexpr int kSingleMemoHeaderSize = 9;
constexpr quint8 kSingleMemoIndex = 0xFF;
constexpr char kSingleMemoBlock = 2;
constexpr char kSharedMemoBlock = 3;
// Enough rows to judge a table's code page by its texts.
constexpr int kRowsJudged = 20000;

// Types not named here become Other, which reads as empty text or 0 instead of failing the table.
ParadoxTable::ColumnKind kindOf(int type) {
  switch (type) {
    case kAlpha:
      return ParadoxTable::ColumnKind::Text;
    case kMemo:
    case kFormattedMemo:
      return ParadoxTable::ColumnKind::Memo;
    case kShort:
    case kLong:
    case kAutoIncrement:
      return ParadoxTable::ColumnKind::Integer;
    case kNumber:
    case kCurrency:
      return ParadoxTable::ColumnKind::Number;
    default:
      return ParadoxTable::ColumnKind::Other;
  }
}

// Paradox keeps numbers big-endian with the sign bit inverted, so that bytes sort as
// numbers do; all bytes zero is a null value.
bool readShort(const uchar* field, qint64* value) {
  // The bytes 80 05 give 5, and 7F FF gives -1. On a null field *value is left as it was.
  const quint16 raw = qFromBigEndian<quint16>(field);
  if (raw == 0) return false;
  *value = qint16(raw ^ 0x8000u);
  return true;
}

bool readLong(const uchar* field, qint64* value) {
  // As readShort() with four bytes: 7F FF FF FE gives -2.
  const quint32 raw = qFromBigEndian<quint32>(field);
  if (raw == 0) return false;
  *value = qint32(raw ^ 0x80000000u);
  return true;
}

// Positive doubles have their sign bit set; negative ones have every bit inverted.
bool readDouble(const uchar* field, double* value) {
  quint64 raw = qFromBigEndian<quint64>(field);
  if (raw == 0) return false;
  // 1.0 is stored as BF F0 and six zero bytes, where clearing the top bit restores it; -1.0 is
  // stored as 40 0F and six bytes FF, where inverting every bit does.
  raw = (raw & (quint64(1) << 63)) ? raw & ~(quint64(1) << 63) : ~raw;
  // Copies the bits into the double; a pointer cast would break the aliasing rules.
  std::memcpy(value, &raw, sizeof *value);
  return true;
}

// Zero means that the header names no code page. For both values judgeCodePage() looks at the
// texts instead of relying on the header.
bool isWestern(int codePage) { return codePage == 0 || codePage == 1252; }

}  // namespace

ParadoxTable::ParadoxTable(const QString& path) : m_path(path) {}

// The byte arrays are kept as members because m_data and m_memoData point into them.
ParadoxTable::ParadoxTable(const QString& name, const QByteArray& table, const QByteArray& memo)
    : m_path(name), m_inMemory(true), m_tableBytes(table), m_memoBytes(memo) {}

ParadoxTable::~ParadoxTable() = default;

// Drops the row starts gathered before the damage was found, and answers false so that a caller
// can return its result directly.
bool ParadoxTable::refuse(const QString& why) {
  m_error = QStringLiteral("%1 %2").arg(m_path, why);
  qCWarning(lcConvert) << m_error;
  m_rowStarts.clear();
  return false;
}

bool ParadoxTable::open() {
  // A repeated open() would otherwise add its columns and rows to those of the call before.
  m_columns.clear();
  m_offsets.clear();
  m_rowStarts.clear();
  m_row = nullptr;
  if (m_inMemory) {
    m_data = reinterpret_cast<const uchar*>(m_tableBytes.constData());
    m_size = m_tableBytes.size();
  } else {
    // Mapped, not read: old tables can be large, and rows are read where they lie.
    m_tableFile.setFileName(m_path);
    if (!QFileInfo(m_path).isFile() || !m_tableFile.open(QIODevice::ReadOnly)) {
      m_error = QStringLiteral("cannot open %1: %2")
                    .arg(m_path, m_tableFile.isOpen() ? m_tableFile.errorString()
                                                      : QStringLiteral("not a regular file"));
      return false;
    }
    m_size = m_tableFile.size();
    // An empty file cannot be mapped. It goes on with null data, and readHeader() refuses it by
    // its size before reading a byte.
    m_data = m_size > 0 ? m_tableFile.map(0, m_size) : nullptr;
    if (!m_data && m_size > 0) {
      m_error = QStringLiteral("cannot read %1: %2").arg(m_path, m_tableFile.errorString());
      return false;
    }
  }
  if (!readHeader() || !readBlocks()) return false;
  // Comes before the code page is judged, because the judging reads memo texts too. A memo file
  // that cannot be read does not fail open().
  openMemoFile();
  judgeCodePage();
  qCInfo(lcConvert) << "opened" << m_path << rowCount() << "rows, code page" << codePage();
  return true;
}

bool ParadoxTable::readHeader() {
  // Neither reader checks bounds, so a place has to be tested against the file or header size
  // before it is read.
  const auto byteAt = [this](int at) { return int(m_data[at]); };
  const auto wordAt = [this](int at) { return int(qFromLittleEndian<quint16>(m_data + at)); };
  if (m_size < kPlainFieldsAt)
    return refuse(QStringLiteral("is not a Paradox table: %1 bytes are too few for its header").arg(m_size));
  const int fileType = byteAt(kFileTypeAt);
  if (fileType != kFileTypeTable && fileType != kFileTypeIndexedTable)
    return refuse(QStringLiteral("is not a Paradox table (file type %1)").arg(fileType));
  m_recordSize = wordAt(kRecordSizeAt);
  m_headerSize = wordAt(kHeaderSizeAt);
  const int blockKilobytes = byteAt(kBlockKilobytesAt);
  // Capped so that a huge count does not turn negative as an int; readBlocks() compares it with
  // the rows it finds.
  m_headerRows = int(qMin<quint32>(qFromLittleEndian<quint32>(m_data + kRecordCountAt), 0x7FFFFFFF));
  m_fileBlocks = wordAt(kFileBlocksAt);
  m_firstBlock = wordAt(kFirstBlockAt);
  const int fieldCount = wordAt(kFieldCountAt);
  const int version = byteAt(kFileVersionAt);
  const int fieldsAt = version >= kFirstExtendedVersion ? kExtendedFieldsAt : kPlainFieldsAt;

  // The later tests compare places with the header size alone, which keeps them inside the file
  // only because of this one.
  if (m_headerSize > m_size)
    return refuse(QStringLiteral("is damaged: its header of %1 bytes is longer than the file (%2 bytes)")
                      .arg(m_headerSize)
                      .arg(m_size));
  if (blockKilobytes < 1 || blockKilobytes > kMaxBlockKilobytes)
    return refuse(QStringLiteral("is damaged: a block size of %1 KB").arg(blockKilobytes));
  m_blockSize = blockKilobytes * 1024;
  // A row has to fit behind the block's 6-byte header: at most 2042 bytes in a block of 2 KB.
  // readBlocks() also divides and steps by this size, so it must not be zero.
  if (m_recordSize < 1 || m_recordSize > m_blockSize - kBlockHeaderSize)
    return refuse(QStringLiteral("is damaged: a row size of %1 bytes").arg(m_recordSize));
  // The field list has two bytes for each column, its type and its width.
  if (fieldCount < 1 || fieldsAt + 2 * fieldCount > m_headerSize)
    return refuse(QStringLiteral("is damaged: its header of %1 bytes cannot hold %2 columns")
                      .arg(m_headerSize)
                      .arg(fieldCount));
  // A header too old or too short for the field counts as naming no code page.
  m_headerCodePage =
      version >= kFirstExtendedVersion && kCodePageAt + 2 <= m_headerSize ? wordAt(kCodePageAt) : 0;

  int offset = 0;
  for (int i = 0; i < fieldCount; ++i) {
    Column column;
    column.type = byteAt(fieldsAt + 2 * i);
    column.width = byteAt(fieldsAt + 2 * i + 1);
    column.kind = kindOf(column.type);
    if (column.width < 1) return refuse(QStringLiteral("is damaged: column %1 has no width").arg(i + 1));
    m_columns << column;
    // Offsets are the running sum of the widths: widths 4, 30 and 2 give offsets 0, 4 and 34, and
    // a row needs at least 36 bytes.
    m_offsets << offset;
    offset += column.width;
  }
  if (offset > m_recordSize) return refuse(QStringLiteral("is damaged: the columns do not fit its rows"));

  // After the field list: a pointer to the table's name and one per field, the table's
  // name, then the field names, each ended by a zero byte.
  const auto namesFrom = [&](int at, QStringList& names) {
    for (int i = 0; i < fieldCount; ++i) {
      if (at >= m_headerSize) return false;
      const auto* start = reinterpret_cast<const char*>(m_data + at);
      const auto* end = static_cast<const char*>(std::memchr(start, 0, size_t(m_headerSize - at)));
      // A name that is empty or runs past the header counts as failure, which is how a wrong guess
      // at the table name's length can show.
      if (!end || end == start) return false;
      names << QString::fromLatin1(start, end - start);
      at += int(end - start) + 1;
    }
    return true;
  };
  // With 3 columns in a longer header this is 120 + 6 + 4 + 12 = 142, so with a table name of 79
  // bytes the column names start at 221.
  const int tableNameAt = fieldsAt + 2 * fieldCount + 4 + 4 * fieldCount;
  const int usual = version >= kLongNameVersion ? kLongTableName : kShortTableName;
  const int other = version >= kLongNameVersion ? kShortTableName : kLongTableName;
  QStringList names;
  // The length usual for the version is tried first, then the other one. Names gathered by a
  // failed try are cleared, as they would shift those of the second.
  if (!namesFrom(tableNameAt + usual, names)) {
    names.clear();
    if (!namesFrom(tableNameAt + other, names))
      return refuse(QStringLiteral("is damaged: its header does not hold the names of its columns"));
  }
  for (int i = 0; i < fieldCount; ++i) m_columns[i].name = names.at(i);
  return true;
}

bool ParadoxTable::readBlocks() {
  // Whole blocks only: a last block that is cut short counts as beyond the end of the file.
  const qint64 blocksInFile = (m_size - m_headerSize) / m_blockSize;
  // Blocks are numbered from 1, with 0 as the end of the chain, hence one entry more than there
  // are blocks.
  std::vector<bool> visited(size_t(blocksInFile) + 1, false);
  // Without rows and blocks there is no chain to follow, so the first block's number is not looked
  // at.
  int block = m_headerRows == 0 && m_fileBlocks == 0 ? 0 : m_firstBlock;
  while (block != 0) {
    if (block > blocksInFile)
      return refuse(QStringLiteral("is damaged: block %1 lies beyond the end of the file").arg(block));
    if (visited[size_t(block)])
      return refuse(QStringLiteral("is damaged: its blocks run in a circle at block %1").arg(block));
    visited[size_t(block)] = true;
    const qint64 at = m_headerSize + qint64(block - 1) * m_blockSize;
    const int next = qFromLittleEndian<quint16>(m_data + at);
    // Read as signed, because a negative offset marks a block without rows. With rows of 100
    // bytes, an offset of 200 means three rows, at 0, 100 and 200.
    const int lastRecord = qFromLittleEndian<qint16>(m_data + at + 4);
    if (lastRecord >= 0) {
      if (lastRecord % m_recordSize != 0 || kBlockHeaderSize + lastRecord + m_recordSize > m_blockSize)
        return refuse(QStringLiteral("is damaged: block %1 claims more rows than it can hold").arg(block));
      for (int start = 0; start <= lastRecord; start += m_recordSize)
        m_rowStarts.push_back(at + kBlockHeaderSize + start);
    }
    block = next;
  }
  // Header and blocks must agree on the number of rows, so that a broken chain does not pass for a
  // shorter table.
  if (qint64(m_rowStarts.size()) != m_headerRows)
    return refuse(QStringLiteral("is damaged: its header counts %1 rows, its blocks hold %2")
                      .arg(m_headerRows)
                      .arg(m_rowStarts.size()));
  return true;
}

void ParadoxTable::openMemoFile() {
  m_memoData = nullptr;
  m_memoSize = 0;
  if (m_inMemory) {
    m_memoPath = m_memoBytes.isEmpty() ? QString() : m_path + QStringLiteral(".mb");
    m_memoData = reinterpret_cast<const uchar*>(m_memoBytes.constData());
    m_memoSize = m_memoBytes.size();
    return;
  }
  m_memoPath = companionFile(m_path, QStringLiteral("mb"));
  if (m_memoPath.isEmpty()) return;
  m_memoFile.setFileName(m_memoPath);
  if (QFileInfo(m_memoPath).isFile() && m_memoFile.open(QIODevice::ReadOnly)) {
    m_memoSize = m_memoFile.size();
    if (m_memoSize > 0) m_memoData = m_memoFile.map(0, m_memoSize);
    // Size and data stay in step: with a size of 0, memoBytes() finds each place to be outside the
    // file.
    if (!m_memoData) m_memoSize = 0;
  }
  if (!m_memoData)
    qCWarning(lcConvert) << "cannot read the memo file" << m_memoPath << m_memoFile.errorString();
}

void ParadoxTable::judgeCodePage() {
  m_codePageSource = CodePageSource::Header;
  if (!isWestern(m_headerCodePage)) {
    CodePageTable named("CP" + QByteArray::number(m_headerCodePage));
    if (named.valid()) {
      m_codePage = named;
    } else {
      qCWarning(lcConvert) << m_path << "names the code page" << m_headerCodePage
                           << "that iconv does not know; reading Windows-1250";
      // An unknown code page does not fail the table; its source is still given as the header.
      m_codePage = CodePageTable(QByteArrayLiteral("CP1250"));
    }
    return;
  }
  // Many old tables name Windows-1252 (or nothing) whatever they hold.
  QList<QByteArray> texts;
  const int rows = qMin(rowCount(), kRowsJudged);
  for (int row = 0; row < rows; ++row) {
    // Set directly, as rawText() reads from the current row.
    m_row = reinterpret_cast<const char*>(m_data + m_rowStarts[size_t(row)]);
    for (int column = 0; column < m_columns.size(); ++column) {
      if (m_columns.at(column).kind != ColumnKind::Text && m_columns.at(column).kind != ColumnKind::Memo)
        continue;
      const QByteArray bytes = rawText(column);
      for (const char c : bytes) {
        // Only texts with a byte from 0x80 up can help, since Windows-1250 and Windows-1252 agree
        // on the bytes below.
        if (uchar(c) >= 0x80) {
          texts << bytes;
          break;
        }
      }
    }
  }
  // Leaves no row current after open(), and drops a memo fault met while judging, which belongs to
  // no row that the caller has read.
  m_row = nullptr;
  m_rowFault.clear();
  m_codePage =
      CodePageTable(looksLikeWindows1250(texts) ? QByteArrayLiteral("CP1250") : QByteArrayLiteral("CP1252"));
  m_codePageSource = CodePageSource::Judged;
}

// An unusable name leaves the present code page in force. open() settles the code page anew, so a
// choice has to be made after it.
bool ParadoxTable::chooseCodePage(const QByteArray& iconvName) {
  CodePageTable chosen(iconvName);
  if (!chosen.valid()) return false;
  m_codePage = chosen;
  m_codePageSource = CodePageSource::Chosen;
  return true;
}

int ParadoxTable::columnIndex(const QString& name) const {
  // Letter case is ignored, and the first of several matching columns is taken.
  for (int i = 0; i < m_columns.size(); ++i)
    if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool ParadoxTable::readRow(int row) {
  m_rowFault.clear();
  if (row < 0 || row >= rowCount()) {
    m_error = QStringLiteral("row %1 is not in the table").arg(row + 1);
    m_row = nullptr;
    return false;
  }
  // Nothing is copied: the row is a pointer into the table's data, and moving to another row
  // changes what the value readers return.
  m_row = reinterpret_cast<const char*>(m_data + m_rowStarts[size_t(row)]);
  return true;
}

bool ParadoxTable::isNull(int column) const {
  if (!m_row || column < 0 || column >= m_columns.size()) return true;
  const char* field = m_row + m_offsets.at(column);
  const int width = m_columns.at(column).width;
  for (int i = 0; i < width; ++i)
    if (field[i] != 0) return false;
  return true;
}

// Checks neither the row nor the column; callers make sure of both and ask only for text and memo
// columns.
QByteArray ParadoxTable::rawText(int column) const {
  const Column& c = m_columns.at(column);
  const char* field = m_row + m_offsets.at(column);
  // A text that fills the whole width has no zero byte after it, so the search must stop at the
  // width.
  if (c.kind == ColumnKind::Text) return QByteArray(field, qsizetype(strnlen(field, size_t(c.width))));
  const QByteArray bytes = memoBytes(field, c.width);
  return bytes.left(qsizetype(strnlen(bytes.constData(), size_t(bytes.size()))));
}

QString ParadoxTable::text(int column) const {
  if (!m_row || column < 0 || column >= m_columns.size()) return {};
  const Column& c = m_columns.at(column);
  switch (c.kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo: {
      const QByteArray bytes = rawText(column);
      return m_codePage.decode(bytes.constData(), bytes.size());
    }
    case ColumnKind::Integer:
      // A null field gives empty text and not "0", a difference that integer() does not show.
      return isNull(column) ? QString() : QString::number(integer(column));
    case ColumnKind::Number: {
      double value = 0;
      if (c.width != 8 || !readDouble(reinterpret_cast<const uchar*>(m_row + m_offsets.at(column)), &value))
        return {};
      // At 15 significant digits 0.1 prints as 0.1, without the rounding noise of its binary form.
      return QString::number(value, 'g', 15);
    }
    case ColumnKind::Other:
      return {};
  }
  return {};
}

qint64 ParadoxTable::integer(int column) const {
  if (!m_row || column < 0 || column >= m_columns.size()) return 0;
  const Column& c = m_columns.at(column);
  const auto* field = reinterpret_cast<const uchar*>(m_row + m_offsets.at(column));
  qint64 value = 0;
  switch (c.kind) {
    case ColumnKind::Integer:
      if (c.width == 2) return readShort(field, &value) ? value : 0;
      if (c.width == 4) return readLong(field, &value) ? value : 0;
      return 0;
    case ColumnKind::Number: {
      double number = 0;
      // Turning a double outside the range of qint64 into one is undefined. The negated test also
      // catches NaN, which fails every comparison. Fractions are cut off: 3.9 gives 3.
      if (c.width != 8 || !readDouble(field, &number) || !(number > -9.2e18 && number < 9.2e18)) return 0;
      return qint64(number);
    }
    case ColumnKind::Text:
    case ColumnKind::Memo:
      // Text that is not a whole number gives 0.
      return text(column).trimmed().toLongLong();
    case ColumnKind::Other:
      return 0;
  }
  return 0;
}

QByteArray ParadoxTable::memoBytes(const char* field, int width) const {
  // The field starts with the memo's first bytes and ends with the 10-byte pointer. With a width
  // of 20, a memo of 8 bytes lies wholly in the row, while one of 50 is read from the memo file,
  // which holds it from its first byte.
  const int leaderSize = width - kMemoPointerSize;
  if (leaderSize < 0) return {};
  const auto* pointer = reinterpret_cast<const uchar*>(field + leaderSize);
  const quint32 place = qFromLittleEndian<quint32>(pointer);
  const quint32 length = qFromLittleEndian<quint32>(pointer + 4);
  if (length == 0) return {};
  const QByteArray leader(field, qMin<qint64>(leaderSize, qint64(length)));
  if (place == 0 || length <= quint32(leaderSize)) return leader;

  // The low byte of the place is an index and the rest the block's offset: 0x1205 means entry 5 of
  // the block at 0x1200, and that entry lies 12 + 5 * 5 = 37 bytes into the block.
  const qint64 block = place & ~quint32(0xFF);
  const quint8 index = place & 0xFF;
  qint64 start = -1;
  if (m_memoData && block + kMemoBlockHeaderSize <= m_memoSize) {
    const char blockType = char(m_memoData[block]);
    // Index and block type must agree; otherwise start stays -1 and the memo counts as unreadable.
    if (index == kSingleMemoIndex && blockType == kSingleMemoBlock) {
      start = block + kSingleMemoHeaderSize;
    } else if (index != kSingleMemoIndex && blockType == kSharedMemoBlock) {
      const qint64 entry = block + kMemoBlockHeaderSize + qint64(index) * kMemoEntrySize;
      // An entry's first byte gives the text's place in the block in units of 16 bytes: 21 means
      // 336 bytes in.
      if (entry < m_memoSize) start = block + qint64(m_memoData[entry]) * 16;
    }
  }
  if (start < 0 || start + qint64(length) > m_memoSize) {
    // Stays set until the next readRow(), so one bad memo marks the row even when columns read
    // later are sound. The caller still gets the bytes kept in the row.
    m_rowFault =
        m_memoData
            ? QStringLiteral("a memo points outside the memo file %1").arg(m_memoPath)
            : QStringLiteral("the memo file %1.mb is missing or unreadable").arg(DatabaseNameOf(m_path));
    return leader;
  }
  return QByteArray(reinterpret_cast<const char*>(m_memoData + start), qsizetype(length));
}

QString companionFile(const QString& tablePath, const QString& extension) {
  const QFileInfo table(tablePath);
  const QString wanted = DatabaseNameOf(table.fileName()) + QLatin1Char('.') + extension;
  const QDir folder = table.absoluteDir();
  // The exact spelling wins, and the folder is listed only when there is no such file. An empty
  // answer means that no companion exists.
  if (QFileInfo(folder.filePath(wanted)).isFile()) return folder.filePath(wanted);
  // Old catalogues come from Windows, where ROCK.MB belongs to rock.db.
  const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& entry : entries)
    if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
  return {};
}
