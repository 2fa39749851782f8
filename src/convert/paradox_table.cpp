#include "convert/paradox_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "convert/code_page_table.h"
#include "convert/convert_log.h"
#include "core/database_set.h"

extern "C" {
#include <paradox.h>
}

namespace {

// What a memo field keeps in the row after its first bytes: where its whole text lies
// in the memo file, its length and a modification number.
constexpr int kMemoPointerSize = 10;
constexpr int kMemoBlockHeaderSize = 12;
constexpr int kMemoEntrySize = 5;
constexpr int kSingleMemoHeaderSize = 9;
constexpr quint8 kSingleMemoIndex = 0xFF;
constexpr char kSingleMemoBlock = 2;
constexpr char kSharedMemoBlock = 3;

ParadoxTable::ColumnKind kindOf(int type) {
  switch (type) {
    case pxfAlpha:
      return ParadoxTable::ColumnKind::Text;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
      return ParadoxTable::ColumnKind::Memo;
    case pxfShort:
    case pxfLong:
    case pxfAutoInc:
      return ParadoxTable::ColumnKind::Integer;
    case pxfNumber:
    case pxfCurrency:
      return ParadoxTable::ColumnKind::Number;
    default:
      return ParadoxTable::ColumnKind::Other;
  }
}

void onPxlibError(pxdoc_t*, int level, const char* message, void* data) {
  auto* last = static_cast<QString*>(data);
  *last = QString::fromLocal8Bit(message).trimmed();
  if (level == PX_Warning) {
    qCDebug(lcConvert) << "pxlib:" << *last;
  } else {
    qCWarning(lcConvert) << "pxlib:" << *last;
  }
}

}  // namespace

struct ParadoxTable::Handle {
  pxdoc_t* doc = nullptr;
  FILE* file = nullptr;
  QString lastError;
  QFile table;
  CodePageTable codePage{QByteArrayLiteral("CP1250")};
  QFile memo;
  const uchar* memoData = nullptr;
  qint64 memoSize = 0;

  ~Handle() {
    if (doc) {
      PX_close(doc);
      PX_delete(doc);
    }
    if (file) std::fclose(file);
  }
};

ParadoxTable::ParadoxTable(const QString& path) : m_path(path) {}

ParadoxTable::~ParadoxTable() = default;

bool ParadoxTable::open() {
  m_handle = std::make_unique<Handle>();
  Handle& h = *m_handle;
  // pxlib's own PX_open_file opens the table for writing too. It gets a stream that can
  // only read: over the file mapped read-only into memory (pxlib seeks for every row, which
  // costs a system call each on a file stream), else over the file opened for reading.
  h.table.setFileName(m_path);
  if (!h.table.open(QIODevice::ReadOnly)) {
    m_error = QStringLiteral("cannot open %1: %2").arg(m_path, h.table.errorString());
    return false;
  }
  const qint64 size = h.table.size();
  if (uchar* mapped = size > 0 ? h.table.map(0, size) : nullptr) {
    h.file = fmemopen(mapped, size_t(size), "rb");
  } else {
    h.file = std::fopen(QFile::encodeName(m_path).constData(), "rb");
  }
  if (!h.file) {
    m_error = QStringLiteral("cannot open %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  h.doc = PX_new();
  if (!h.doc) {
    m_error = QStringLiteral("pxlib cannot start");
    return false;
  }
  h.doc->errorhandler = onPxlibError;
  h.doc->errorhandler_user_data = &h.lastError;
  if (PX_open_fp(h.doc, h.file) < 0 || !h.doc->px_head) {
    m_error = QStringLiteral("%1 is not a Paradox table%2")
                  .arg(m_path, h.lastError.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(h.lastError));
    return false;
  }
  const pxhead_t& head = *h.doc->px_head;
  if (head.px_filetype != pxfFileTypIndexDB && head.px_filetype != pxfFileTypNonIndexDB) {
    m_error = QStringLiteral("%1 is a Paradox index, not a table").arg(m_path);
    return false;
  }
  int offset = 0;
  for (int i = 0; i < head.px_numfields; ++i) {
    const pxfield_t& field = head.px_fields[i];
    Column column;
    column.name = QString::fromLatin1(field.px_fname ? field.px_fname : "");
    column.type = field.px_ftype;
    column.kind = kindOf(field.px_ftype);
    column.width = field.px_flen;
    m_columns << column;
    m_offsets << offset;
    offset += field.px_flen;
  }
  if (offset > head.px_recordsize) {
    m_error = QStringLiteral("%1: the columns do not fit its rows").arg(m_path);
    return false;
  }
  m_rowCount = qMax(0, head.px_numrecords);
  m_row.resize(head.px_recordsize);

  m_headerCodePage = head.px_doscodepage;
  if (m_headerCodePage > 0) {
    CodePageTable named("CP" + QByteArray::number(m_headerCodePage));
    if (named.valid()) {
      h.codePage = named;
    } else {
      qCWarning(lcConvert) << m_path << "names the code page" << m_headerCodePage
                           << "that iconv does not know; reading Windows-1250";
    }
  }

  m_memoPath = companionFile(m_path, QStringLiteral("mb"));
  if (!m_memoPath.isEmpty()) {
    h.memo.setFileName(m_memoPath);
    if (h.memo.open(QIODevice::ReadOnly)) {
      h.memoSize = h.memo.size();
      if (h.memoSize > 0) h.memoData = h.memo.map(0, h.memoSize);
      if (!h.memoData) h.memoSize = 0;
    }
    if (!h.memoData)
      qCWarning(lcConvert) << "cannot read the memo file" << m_memoPath << h.memo.errorString();
  }
  qCInfo(lcConvert) << "opened" << m_path << m_rowCount << "rows, code page" << codePage();
  return true;
}

QByteArray ParadoxTable::codePage() const { return m_handle ? m_handle->codePage.name() : QByteArray(); }

int ParadoxTable::columnIndex(const QString& name) const {
  for (int i = 0; i < m_columns.size(); ++i)
    if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool ParadoxTable::readRow(int row) {
  m_rowFault.clear();
  if (!m_handle || !m_handle->doc || row < 0 || row >= m_rowCount) {
    m_error = QStringLiteral("row %1 is not in the table").arg(row + 1);
    return false;
  }
  if (!PX_get_record(m_handle->doc, row, m_row.data())) {
    m_error =
        QStringLiteral("cannot read row %1 of %2%3")
            .arg(row + 1)
            .arg(m_path, m_handle->lastError.isEmpty() ? QString()
                                                       : QStringLiteral(" (%1)").arg(m_handle->lastError));
    return false;
  }
  return true;
}

bool ParadoxTable::isNull(int column) const {
  if (column < 0 || column >= m_columns.size()) return true;
  const char* field = m_row.constData() + m_offsets.at(column);
  const int width = m_columns.at(column).width;
  for (int i = 0; i < width; ++i)
    if (field[i] != 0) return false;
  return true;
}

QString ParadoxTable::text(int column) const {
  if (column < 0 || column >= m_columns.size()) return {};
  const Column& c = m_columns.at(column);
  const char* field = m_row.constData() + m_offsets.at(column);
  switch (c.kind) {
    case ColumnKind::Text:
      return m_handle->codePage.decode(field, qsizetype(strnlen(field, size_t(c.width))));
    case ColumnKind::Memo: {
      const QByteArray bytes = memoBytes(field, c.width);
      return m_handle->codePage.decode(bytes.constData(),
                                       qsizetype(strnlen(bytes.constData(), size_t(bytes.size()))));
    }
    case ColumnKind::Integer:
      return isNull(column) ? QString() : QString::number(integer(column));
    case ColumnKind::Number: {
      double value = 0;
      if (PX_get_data_double(m_handle->doc, const_cast<char*>(field), c.width, &value) <= 0) return {};
      return QString::number(value, 'g', 15);
    }
    case ColumnKind::Other:
      return {};
  }
  return {};
}

qint64 ParadoxTable::integer(int column) const {
  if (column < 0 || column >= m_columns.size()) return 0;
  const Column& c = m_columns.at(column);
  char* field = const_cast<char*>(m_row.constData()) + m_offsets.at(column);
  pxdoc_t* doc = m_handle->doc;
  switch (c.kind) {
    case ColumnKind::Integer:
      if (c.width == 2) {
        short value = 0;
        return PX_get_data_short(doc, field, c.width, &value) > 0 ? value : 0;
      } else {
        long value = 0;
        return PX_get_data_long(doc, field, c.width, &value) > 0 ? qint64(qint32(value)) : 0;
      }
    case ColumnKind::Number: {
      double value = 0;
      if (PX_get_data_double(doc, field, c.width, &value) <= 0) return 0;
      return qint64(value);
    }
    case ColumnKind::Text:
    case ColumnKind::Memo:
      return text(column).trimmed().toLongLong();
    case ColumnKind::Other:
      return 0;
  }
  return 0;
}

QByteArray ParadoxTable::memoBytes(const char* field, int width) const {
  const int leaderSize = width - kMemoPointerSize;
  if (leaderSize < 0) return {};
  const auto* pointer = reinterpret_cast<const uchar*>(field + leaderSize);
  const quint32 place = qFromLittleEndian<quint32>(pointer);
  const quint32 length = qFromLittleEndian<quint32>(pointer + 4);
  if (length == 0) return {};
  const QByteArray leader(field, qMin<int>(leaderSize, int(length)));
  if (place == 0 || length <= quint32(leaderSize)) return leader;

  const Handle& h = *m_handle;
  const qint64 block = place & ~quint32(0xFF);
  const quint8 index = place & 0xFF;
  qint64 start = -1;
  if (h.memoData && block + kMemoBlockHeaderSize <= h.memoSize) {
    const char blockType = char(h.memoData[block]);
    if (index == kSingleMemoIndex && blockType == kSingleMemoBlock) {
      start = block + kSingleMemoHeaderSize;
    } else if (index != kSingleMemoIndex && blockType == kSharedMemoBlock) {
      const qint64 entry = block + kMemoBlockHeaderSize + qint64(index) * kMemoEntrySize;
      if (entry < h.memoSize) start = block + qint64(h.memoData[entry]) * 16;
    }
  }
  if (start < 0 || start + qint64(length) > h.memoSize) {
    m_rowFault =
        h.memoData
            ? QStringLiteral("a memo points outside the memo file %1").arg(m_memoPath)
            : QStringLiteral("the memo file %1.mb is missing or unreadable").arg(DatabaseNameOf(m_path));
    return leader;
  }
  return QByteArray(reinterpret_cast<const char*>(h.memoData + start), qsizetype(length));
}

QString companionFile(const QString& tablePath, const QString& extension) {
  const QFileInfo table(tablePath);
  const QString wanted = DatabaseNameOf(table.fileName()) + QLatin1Char('.') + extension;
  const QDir folder = table.absoluteDir();
  if (QFileInfo(folder.filePath(wanted)).isFile()) return folder.filePath(wanted);
  // Old catalogues come from Windows, where ROCK.MB belongs to rock.db.
  const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& entry : entries)
    if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
  return {};
}
