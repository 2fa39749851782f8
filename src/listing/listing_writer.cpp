#include "listing/listing_writer.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "browse/sqlite_rows.h"
#include "core/long_command.h"
#include "core/off_thread.h"
#include "core/seconds_to_text.h"
#include "core/song_table.h"
#include "listing/listing_log.h"
#include "settings/atomic_file.h"

namespace {

constexpr qsizetype kFlushSize = 1 << 18;
constexpr int kFieldWidth = 31;
constexpr int kSizeWidth = 7;
constexpr int kLengthWidth = 8;

// Where the values of a field list stand among the result columns.
struct FieldColumns {
  std::vector<int> text;  // the text column of each field
  int size = -1;          // velkost and sekundy when the list holds the title
  int seconds = -1;
  bool holdsTitle() const { return size >= 0; }
};

FieldColumns columnsOf(const QStringList& fields) {
  FieldColumns columns;
  int at = 0;
  for (const QString& field : fields) {
    if (field == kTitleField) {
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

  void clear() {
    m_bytes.clear();
    m_rows.clear();
  }
  void add(const SqliteRows& rows, const FieldColumns& columns) {
    Row row;
    for (size_t i = 0; i < columns.text.size() && i < 3; ++i) {
      const QByteArrayView text = rows.utf8(columns.text[i]);
      row.start[i] = m_bytes.size();
      row.length[i] = text.size();
      m_bytes.append(text);
    }
    if (columns.holdsTitle()) {
      const QByteArrayView size = rows.utf8(columns.size);
      row.sizeStart = m_bytes.size();
      row.sizeLength = size.size();
      m_bytes.append(size);
      row.size = rows.integer(columns.size);
      row.seconds = rows.integer(columns.seconds);
    }
    m_rows.push_back(row);
  }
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

// Characters, not bytes, of UTF-8 text.
qsizetype characterCount(QByteArrayView utf8) {
  qsizetype count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// A listing looks up every group's songs all over the table; with SQLite's small default
// page cache it reads the same pages from the file again and again. A larger cache for
// the listing's run keeps them read once; the connection's own size comes back after.
class ListingPageCache {
 public:
  explicit ListingPageCache(const QSqlDatabase& db) : m_query(db) {
    if (!m_query.exec(QStringLiteral("PRAGMA cache_size")) || !m_query.next()) {
      qCWarning(lcListing) << "cannot read the page cache size:" << m_query.lastError().text();
      return;
    }
    m_previous = m_query.value(0).toLongLong();
    m_query.finish();
    if (!m_query.exec(QStringLiteral("PRAGMA cache_size=%1").arg(kListingCacheKiB))) {
      qCWarning(lcListing) << "cannot enlarge the page cache:" << m_query.lastError().text();
      m_previous.reset();
    }
  }
  ~ListingPageCache() {
    if (m_previous && !m_query.exec(QStringLiteral("PRAGMA cache_size=%1").arg(*m_previous)))
      qCWarning(lcListing) << "cannot restore the page cache size:" << m_query.lastError().text();
  }
  ListingPageCache(const ListingPageCache&) = delete;
  ListingPageCache& operator=(const ListingPageCache&) = delete;

 private:
  // Negative: a size in KiB (64 MiB), taken only as pages are read.
  static constexpr int kListingCacheKiB = -65536;
  QSqlQuery m_query;
  std::optional<qint64> m_previous;
};

QByteArray fillIn(const QString& text, const QString& value) {
  static const QRegularExpression placeholder(QStringLiteral("%[ds]"));
  QString filled = text;
  const qsizetype at = filled.indexOf(placeholder);
  if (at >= 0) filled.replace(at, 2, value);
  return filled.toUtf8();
}

class Writer {
 public:
  Writer(SongTable& table, const ListingRequest& request, QIODevice& device, LongCommand& command)
      : m_table(table),
        m_request(request),
        m_options(request.options),
        m_device(device),
        m_command(command),
        m_html(request.format == ListingFormat::Html),
        m_noWrap(m_options.wrap ? QByteArray() : QByteArrayLiteral(" NOWRAP")) {}

  ListingResult run() {
    const ListingShape& shape = m_request.shape;
    const QStringList outerFields = shape.fields.mid(0, shape.sameLine + 1);
    const Statement outer = outerListingStatement(shape, m_options, m_request.source);
    qCDebug(lcListing).noquote() << "outer statement:" << outer.text();
    SqliteRows outerRows(m_table.database(), outer);
    if (!outerRows.ok()) return failed(ListingResult::Failure::Query, outerRows.error());

    if (m_html) {
      line("<html> <head> <meta charset=\"utf-8\"> <title>MP3</title> </head> <body>");
      if (!shape.grouped()) line("<table COLS=\"1\">");
    }
    if (shape.grouped())
      writeGroups(outerRows, outerFields);
    else
      writeFlat(outerRows, outerFields);
    if (!outerRows.ok()) return failed(ListingResult::Failure::Query, outerRows.error());
    if (!m_result.ok()) return m_result;
    writeTotals();
    flush();
    m_command.reportProgress(m_result.songs);
    return m_result;
  }

 private:
  ListingResult failed(ListingResult::Failure failure, const QString& reason) {
    if (m_result.ok()) {
      m_result.failure = failure;
      m_result.reason = reason;
      qCWarning(lcListing) << "listing failed:" << reason;
    }
    return m_result;
  }

  bool stopNow() {
    m_command.keepAlive();
    if (m_command.aborted()) m_result.stopped = true;
    return m_result.stopped || !m_result.ok();
  }

  void writeFlat(SqliteRows& rows, const QStringList& fields) {
    const FieldColumns columns = columnsOf(fields);
    m_rows.clear();
    while (rows.next()) {
      m_rows.add(rows, columns);
      if (stopNow()) break;
    }
    // Rows read before a stop are written whole; otherwise the stop comes after a line.
    const bool stoppedReading = m_result.stopped;
    for (size_t i = 0; i < m_rows.count() && m_result.ok(); ++i) {
      songLine(i, columns, int(fields.size()), false);
      const RowSet::Row& row = m_rows.row(i);
      if (columns.holdsTitle()) {
        if (m_options.totalSize) m_totalSize += row.size;
        if (m_options.totalLength) m_totalLength += row.seconds;
      }
      ++m_result.songs;
      if (!stoppedReading && stopNow()) break;
    }
    if (m_html) line("</table>");
  }

  void writeGroups(SqliteRows& outerRows, const QStringList& headerFields) {
    const ListingShape& shape = m_request.shape;
    const QStringList songFields = shape.fields.mid(shape.sameLine + 1, shape.lastField - shape.sameLine);
    const FieldColumns headerColumns = columnsOf(headerFields);
    const FieldColumns songColumns = columnsOf(songFields);
    const Statement inner = innerListingStatement(shape, m_options, m_request.source);
    qCDebug(lcListing).noquote() << "inner statement:" << inner.text();
    SqliteRows innerRows(m_table.database(), inner);
    if (!innerRows.ok()) {
      failed(ListingResult::Failure::Query, innerRows.error());
      return;
    }
    while (outerRows.next()) {
      QByteArray header = outerRows.utf8(headerColumns.text[0]).toByteArray();
      for (int i = 0; i < headerFields.size(); ++i) {
        const QByteArrayView value = outerRows.utf8(headerColumns.text[size_t(i)]);
        if (i > 0) header += " - " + value.toByteArray();
        if (!innerRows.rebind(QLatin1Char(':') + headerFields.at(i), value)) break;
      }
      if (!innerRows.ok()) {
        failed(ListingResult::Failure::Query, innerRows.error());
        return;
      }
      if (m_html) {
        append("<br><br><br><b>");
        appendText(header);
        append("</b><br><br>");
        endLine();
        line("<table COLS=\"1\">");
      } else {
        append("\r\n\r\n");
        appendText(header);
        append("\r\n");
        endLine();
      }

      // A group may hold a whole disk of songs: the window stays alive within it, and a
      // stop comes after the group.
      m_rows.clear();
      while (innerRows.next()) {
        m_rows.add(innerRows, songColumns);
        m_command.keepAlive();
      }
      if (!innerRows.ok()) {
        failed(ListingResult::Failure::Query, innerRows.error());
        return;
      }
      qint64 groupSize = 0;
      qint64 groupLength = 0;
      for (size_t i = 0; i < m_rows.count(); ++i) {
        songLine(i, songColumns, int(songFields.size()), true);
        groupSize += m_rows.row(i).size;
        groupLength += m_rows.row(i).seconds;
        m_command.keepAlive();
      }
      m_result.songs += int(m_rows.count());
      if (m_html) line("</table>");
      if (songColumns.holdsTitle()) {
        groupSummary(groupSize, groupLength);
        if (m_options.totalSize) m_totalSize += groupSize;
        if (m_options.totalLength) m_totalLength += groupLength;
      }
      if (stopNow()) break;
    }
  }

  void groupSummary(qint64 size, qint64 seconds) {
    const ListingTexts& texts = m_request.texts;
    const QByteArray lineBreak = m_html ? QByteArrayLiteral("<br>") : QByteArrayLiteral("\r\n");
    if (m_options.sectionSize || m_options.sectionLength) append(lineBreak);
    if (m_options.sectionSize) {
      appendText(fillIn(texts.groupSize, QString::number(size)));
      append(lineBreak);
    }
    if (m_options.sectionLength) {
      appendText(fillIn(texts.groupLength, lengthText(seconds)));
      append(lineBreak);
    }
    endLine();
  }

  void writeTotals() {
    const ListingTexts& texts = m_request.texts;
    const QByteArray lineBreak = m_html ? QByteArrayLiteral("<br>") : QByteArrayLiteral("\r\n");
    if (m_options.anyTotal()) {
      append(m_html ? "<br><br><br>" : "\r\n\r\n");
      if (m_options.count) {
        appendText(fillIn(texts.totalCount, QString::number(m_result.songs)));
        append(lineBreak);
      }
      if (m_options.totalSize) {
        appendText(fillIn(texts.totalSize, QString::number(m_totalSize)));
        append(lineBreak);
      }
      if (m_options.totalLength) {
        appendText(fillIn(texts.totalLength, lengthText(m_totalLength)));
        append(lineBreak);
      }
    }
    if (m_html) append("<br></body> </html>");
    if (m_html || m_options.anyTotal()) endLine();
  }

  static QString lengthText(qint64 seconds) {
    return SecondsToText(qint32(std::clamp<qint64>(seconds, 0, std::numeric_limits<qint32>::max())), false);
  }

  // One song line of the row set; inGroup: below a header (HTML cells open with "<td").
  void songLine(size_t index, const FieldColumns& columns, int fieldCount, bool inGroup) {
    const RowSet::Row& row = m_rows.row(index);
    const bool firstLine = index == 0;
    const QByteArray number = QByteArray::number(qulonglong(index + 1));
    if (m_html) {
      append("<tr>");
      append(firstLine ? "<td ALIGN=RIGHT WIDTH=\"10\">" : "<td ALIGN=RIGHT>");
      if (m_options.number) {
        append(number);
        append(". </td>");
      } else {
        append("&nbsp;</td>");
      }
      const char* spacer = firstLine ? "<td WIDTH=\"15\">" : "<td>&nbsp;</td>";
      for (int i = 0; i < fieldCount; ++i) {
        if (i > 0) {
          append("</td>");
          append(spacer);
        }
        append(inGroup ? "<td" : "<td ");
        append(m_noWrap);
        append(">");
        appendText(m_rows.field(row, i));
      }
      if (columns.holdsTitle() && m_options.size) numberCell(spacer, m_rows.sizeText(row), " kB");
      if (columns.holdsTitle() && m_options.length)
        numberCell(spacer, lengthText(row.seconds).toLatin1(), "");
      append("</td></tr>");
    } else {
      if (m_options.number) {
        const qsizetype width = QByteArray::number(qulonglong(m_rows.count())).size();
        append(" ");
        pad(width, number.size());
        append(number);
        append(". ");
      } else {
        append("  ");
      }
      for (int i = 0; i < fieldCount; ++i) {
        if (i > 0) append(" - ");
        const QByteArrayView text = m_rows.field(row, i);
        appendText(text);
        pad(kFieldWidth, characterCount(text));
      }
      if (columns.holdsTitle() && m_options.size) {
        const QByteArrayView size = m_rows.sizeText(row);
        pad(kSizeWidth, size.size());
        append(size);
        append(" kB");
      }
      if (columns.holdsTitle() && m_options.length) {
        const QByteArray length = lengthText(row.seconds).toLatin1();
        pad(kLengthWidth, length.size());
        append(length);
      }
    }
    endLine();
  }

  // A right-aligned HTML cell after the spacer: a size or a length.
  void numberCell(QByteArrayView spacer, QByteArrayView value, QByteArrayView unit) {
    append("</td>");
    append(spacer);
    append("<td ALIGN=RIGHT ");
    append(m_noWrap);
    append(">");
    append(value);
    append(unit);
  }

  // Blanks that widen `have` characters to `width`.
  void pad(qsizetype width, qsizetype have) {
    if (have < width) m_buffer.append(width - have, ' ');
  }
  void append(QByteArrayView bytes) { m_buffer.append(bytes); }
  // A text from the catalogue: escaped in HTML, so it shows as text and never as markup;
  // in plain text a line break or other control character of a tag shows as a blank, so
  // that every song stays on its own line.
  void appendText(QByteArrayView text) {
    if (!m_html) {
      for (const char c : text) m_buffer.append(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
      return;
    }
    for (const char c : text) {
      switch (c) {
        case '&':
          m_buffer.append("&amp;");
          break;
        case '<':
          m_buffer.append("&lt;");
          break;
        case '>':
          m_buffer.append("&gt;");
          break;
        case '"':
          m_buffer.append("&quot;");
          break;
        default:
          m_buffer.append(c);
      }
    }
  }
  void line(const char* text) {
    append(text);
    endLine();
  }
  void endLine() {
    m_buffer.append("\r\n");
    if (m_buffer.size() >= kFlushSize) flush();
  }
  void flush() {
    if (m_buffer.isEmpty() || !m_result.ok()) return;
    // A write may wait while the system puts earlier ones on the disk: on a thread of its
    // own, while the command keeps the window alive.
    qint64 written = -1;
    RunOffThread(m_command, [this, &written](std::atomic<int>&) { written = m_device.write(m_buffer); }, {});
    if (written != m_buffer.size()) failed(ListingResult::Failure::Write, m_device.errorString());
    m_buffer.clear();
  }

  SongTable& m_table;
  const ListingRequest& m_request;
  const ListingOptions& m_options;
  QIODevice& m_device;
  LongCommand& m_command;
  const bool m_html;
  const QByteArray m_noWrap;
  QByteArray m_buffer;
  RowSet m_rows;
  ListingResult m_result;
  qint64 m_totalSize = 0;
  qint64 m_totalLength = 0;
};

}  // namespace

ListingResult writeListing(SongTable& table, const ListingRequest& request, QIODevice& device,
                           LongCommand& command) {
  const ListingPageCache cache(table.database());
  return Writer(table, request, device, command).run();
}

ListingResult WriteListingFile(SongTable& table, const ListingRequest& request, const QString& fileName,
                               LongCommand& command) {
  AtomicFile file(fileName);
  if (!file.open()) {
    ListingResult result;
    result.failure = ListingResult::Failure::Write;
    result.reason = file.errorString();
    qCWarning(lcListing) << "cannot write" << fileName << ":" << result.reason;
    return result;
  }
  ListingResult result = writeListing(table, request, file.device(), command);
  if (!result.ok()) {
    file.cancel();
    return result;
  }
  // Flushing a large file to the disk takes a while: on a thread of its own, while the
  // command keeps the window alive.
  bool committed = false;
  RunOffThread(command, [&file, &committed](std::atomic<int>&) { committed = file.commit(); }, {});
  if (!committed) {
    result.failure = ListingResult::Failure::Write;
    result.reason = file.errorString();
    qCWarning(lcListing) << "cannot put" << fileName << "in place:" << result.reason;
  }
  return result;
}
