/*
 * Turns the songs of a request into a text or HTML listing and writes it to a device or, through a
 * temporary file, to a named file. The writer starts a reader with the listing's statements, takes
 * groups from it, formats them into one memory buffer and sends that to the device on another
 * thread whenever it has grown large enough. The counts, the stop and the first failure gather in
 * one result, which the steps consult before going on. The totals come last because they are
 * summed while the songs are written.
 */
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

#include "core/long_command.h"
#include "core/off_thread.h"
#include "core/seconds_to_text.h"
#include "core/song_table.h"
#include "listing/listing_log.h"
#include "listing/listing_reader.h"
#include "settings/atomic_file.h"

namespace {

// 256 KiB. The size is checked at line ends only, so the buffer may pass it by the length of a
// line.
constexpr qsizetype kFlushSize = 1 << 18;
// The widths of the text format are minimums: a longer value is written whole and pushes the rest
// of its line to the right.
constexpr int kFieldWidth = 31;
constexpr int kSizeWidth = 7;
constexpr int kLengthWidth = 8;

// Characters, not bytes, of UTF-8 text.
qsizetype characterCount(QByteArrayView utf8) {
  qsizetype count = 0;
  // Every byte counts except the continuation bytes of UTF-8, which have the form 10xxxxxx: "č" is
  // C4 8D, and only C4 counts. A combining accent counts as a character of its own.
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// A listing looks up every group's songs all over the table; with SQLite's small default
// page cache it reads the same pages from the file again and again. A larger cache for
// the listing's run keeps them read once; the connection's own size comes back after.
class ListingPageCache {
 public:
  // The old size is read before the new one is set. When either step fails m_previous stays or
  // becomes empty, and the destructor then leaves the connection alone; the listing still runs,
  // with the cache it has.
  explicit ListingPageCache(const QSqlDatabase& db) : m_query(db) {
    if (!m_query.exec(QStringLiteral("PRAGMA cache_size")) || !m_query.next()) {
      qCWarning(lcListing) << "cannot read the page cache size:" << m_query.lastError().text();
      return;
    }
    // SQLite gives a number of pages when positive and KiB when negative; the number goes back as
    // it came, so the sign keeps its meaning.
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

// Puts the value in place of the first "%d" or "%s"; both are two characters long, hence the 2.
// "Size: %d kB" with 1234 gives "Size: 1234 kB". A text without a placeholder stays as it is, and
// a second placeholder is not filled.
QByteArray fillIn(const QString& text, const QString& value) {
  static const QRegularExpression placeholder(QStringLiteral("%[ds]"));
  QString filled = text;
  const qsizetype at = filled.indexOf(placeholder);
  if (at >= 0) filled.replace(at, 2, value);
  return filled.toUtf8();
}

// Writes one listing. It keeps references to the request, device and command, so they must outlive
// it, and its totals and result start at zero only once: one object serves one run.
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

  // Starts the queries before the first byte of output, so that a statement that cannot run leaves
  // the device unwritten. Then come the opening markup, the songs, the totals and the last flush.
  ListingResult run() {
    const ListingShape& shape = m_request.shape;
    const QStringList outerFields = shape.fields.mid(0, shape.sameLine + 1);
    const Statement outer = outerListingStatement(shape, m_options, m_request.source);
    qCDebug(lcListing).noquote() << "outer statement:" << outer.text();
    ListingReader reader(m_table, m_command);
    if (shape.grouped()) {
      const QStringList songFields = shape.fields.mid(shape.sameLine + 1, shape.lastField - shape.sameLine);
      const Statement inner = innerListingStatement(shape, m_options, m_request.source);
      qCDebug(lcListing).noquote() << "inner statement:" << inner.text();
      if (!reader.startGrouped(outer, outerFields, columnsOf(outerFields), inner, columnsOf(songFields)))
        return failed(ListingResult::Failure::Query, reader.error());
    } else if (!reader.startFlat(outer, columnsOf(outerFields))) {
      return failed(ListingResult::Failure::Query, reader.error());
    }

    if (m_html) {
      line("<html> <head> <meta charset=\"utf-8\"> <title>MP3</title> </head> <body>");
      if (!shape.grouped()) line("<table COLS=\"1\">");
    }
    if (shape.grouped())
      writeGroups(reader, shape.fields.mid(shape.sameLine + 1, shape.lastField - shape.sameLine));
    else
      writeFlat(reader, outerFields);
    // An empty batch ends the loops both at the end of the rows and after a failed read; only this
    // check tells them apart. A write that failed earlier keeps its own reason, since failed()
    // does not replace it.
    if (!reader.ok()) return failed(ListingResult::Failure::Query, reader.error());
    if (!m_result.ok()) return m_result;
    // Reached after a stop as well: a stopped listing is still ok(), and its totals cover the
    // songs written so far.
    writeTotals();
    // Writes what is left below kFlushSize. A failure here still reaches the caller, through
    // m_result.
    flush();
    m_command.reportProgress(m_result.songs);
    return m_result;
  }

 private:
  // Records the first failure only: a later one often just follows from it and would hide the real
  // reason.
  ListingResult failed(ListingResult::Failure failure, const QString& reason) {
    if (m_result.ok()) {
      m_result.failure = failure;
      m_result.reason = reason;
      qCWarning(lcListing) << "listing failed:" << reason;
    }
    return m_result;
  }

  // Keeps the command alive first and then looks at its abort flag. True after a stop and also
  // after a failed write, so a loop needs only this one question.
  bool stopNow() {
    m_command.keepAlive();
    if (m_command.aborted()) m_result.stopped = true;
    return m_result.stopped || !m_result.ok();
  }

  // A flat listing is a single group, so one call of next() brings all its rows and no loop over
  // batches is needed.
  void writeFlat(ListingReader& reader, const QStringList& fields) {
    const FieldColumns columns = columnsOf(fields);
    const std::vector<ListingGroup> all = reader.next();
    if (all.empty()) return;
    const RowSet& rows = all.front().songs;
    // Rows read before a stop are written whole; otherwise the stop comes after a line.
    const bool stoppedReading = m_command.aborted();
    if (stoppedReading) m_result.stopped = true;
    for (size_t i = 0; i < rows.count() && m_result.ok(); ++i) {
      songLine(rows, i, columns, int(fields.size()), false);
      const RowSet::Row& row = rows.row(i);
      // Without the title the query has no size and length columns, so there is nothing to add up.
      if (columns.holdsTitle()) {
        if (m_options.totalSize) m_totalSize += row.size;
        if (m_options.totalLength) m_totalLength += row.seconds;
      }
      ++m_result.songs;
      // When the stop came while reading, the abort flag is already set and stopNow() would end
      // the loop after the first line; the check is left out then, so that the rows read are
      // written.
      if (!stoppedReading && stopNow()) break;
    }
    if (m_html) line("</table>");
  }

  void writeGroups(ListingReader& reader, const QStringList& songFields) {
    const FieldColumns songColumns = columnsOf(songFields);
    // The groups of a batch are written before the next batch is asked for, so only one batch at a
    // time is held here.
    for (std::vector<ListingGroup> batch = reader.next(); !batch.empty(); batch = reader.next()) {
      for (const ListingGroup& group : batch) {
        writeGroup(group, songColumns, int(songFields.size()));
        // A stop comes after the group.
        if (stopNow()) return;
      }
    }
  }

  void writeGroup(const ListingGroup& group, const FieldColumns& songColumns, int songFieldCount) {
    if (m_html) {
      append("<br><br><br><b>");
      appendText(group.header);
      append("</b><br><br>");
      endLine();
      line("<table COLS=\"1\">");
    } else {
      append("\r\n\r\n");
      appendText(group.header);
      append("\r\n");
      endLine();
    }
    const RowSet& rows = group.songs;
    qint64 groupSize = 0;
    qint64 groupLength = 0;
    for (size_t i = 0; i < rows.count(); ++i) {
      songLine(rows, i, songColumns, songFieldCount, true);
      groupSize += rows.row(i).size;
      groupLength += rows.row(i).seconds;
      // Only keeps the window alive and does not look for a stop: a group is not cut, so its
      // summary always matches the songs above it.
      m_command.keepAlive();
    }
    m_result.songs += int(rows.count());
    if (m_html) line("</table>");
    if (songColumns.holdsTitle()) {
      groupSummary(groupSize, groupLength);
      if (m_options.totalSize) m_totalSize += groupSize;
      if (m_options.totalLength) m_totalLength += groupLength;
    }
  }

  // Writes the size and length of a group below its songs. With both options off only the line end
  // remains, which leaves an empty line after the group in plain text.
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
    // The closing tags are needed even when no total is chosen; a text listing without totals gets
    // nothing here.
    if (m_html) append("<br></body> </html>");
    if (m_html || m_options.anyTotal()) endLine();
  }

  // SecondsToText takes 32 bits, while a sum of lengths may be larger: 3000000000 seconds shows as
  // 2147483647, and a negative length as 0, instead of wrapping round.
  static QString lengthText(qint64 seconds) {
    return SecondsToText(qint32(std::clamp<qint64>(seconds, 0, std::numeric_limits<qint32>::max())), false);
  }

  // One song line of the row set; inGroup: below a header (HTML cells open with "<td").
  void songLine(const RowSet& rows, size_t index, const FieldColumns& columns, int fieldCount, bool inGroup) {
    const RowSet::Row& row = rows.row(index);
    // The first row of an HTML table carries the column widths, and the rows below follow it; the
    // spacer cell has its width there and a fixed blank in later rows.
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
        // m_noWrap brings its own leading blank, so "<td" without one still gives "<td NOWRAP>".
        append(inGroup ? "<td" : "<td ");
        append(m_noWrap);
        append(">");
        appendText(rows.field(row, i));
      }
      if (columns.holdsTitle() && m_options.size) numberCell(spacer, rows.sizeText(row), " kB");
      if (columns.holdsTitle() && m_options.length)
        numberCell(spacer, lengthText(row.seconds).toLatin1(), "");
      // Closes the last cell, whichever it is: each cell after the first field closes the one
      // before it, so optional cells can be left out without unbalanced tags.
      append("</td></tr>");
    } else {
      if (m_options.number) {
        // The width comes from the number of rows in this set, so the points line up within a
        // group. With 120 songs it is 3, and song 7 gets two extra blanks: "   7. ".
        const qsizetype width = QByteArray::number(qulonglong(rows.count())).size();
        append(" ");
        pad(width, number.size());
        append(number);
        append(". ");
      } else {
        append("  ");
      }
      for (int i = 0; i < fieldCount; ++i) {
        if (i > 0) append(" - ");
        const QByteArrayView text = rows.field(row, i);
        appendText(text);
        // Blanks after the text align a field to the left; the size and length below are padded
        // before the value and so stand to the right. The width is counted in characters, as bytes
        // would shift the columns after an accented letter.
        pad(kFieldWidth, characterCount(text));
      }
      if (columns.holdsTitle() && m_options.size) {
        const QByteArrayView size = rows.sizeText(row);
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
    // Runs of plain characters go in whole; only the characters to replace one by one.
    qsizetype plain = 0;
    // Looking at single bytes is enough: the characters replaced are ASCII, and no byte of a
    // longer UTF-8 character is below 0x80. "A & B" goes in as "A ", "&amp;" and " B".
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char* replacement = replacementOf(text[i]);
      if (!replacement) continue;
      m_buffer.append(text.sliced(plain, i - plain));
      m_buffer.append(replacement);
      plain = i + 1;
    }
    m_buffer.append(text.sliced(plain));
  }
  const char* replacementOf(char c) const {
    // The cast matters where char is signed: the bytes of accented letters would be negative
    // there, below 0x20, and turn into blanks.
    if (!m_html) return static_cast<unsigned char>(c) < 0x20 ? " " : nullptr;
    switch (c) {
      case '&':
        return "&amp;";
      case '<':
        return "&lt;";
      case '>':
        return "&gt;";
      case '"':
        return "&quot;";
      default:
        return nullptr;
    }
  }
  void line(const char* text) {
    append(text);
    endLine();
  }
  void endLine() {
    m_buffer.append("\r\n");
    // The buffer is emptied here or at the end of run(), so the pieces sent to the device end with
    // whole lines.
    if (m_buffer.size() >= kFlushSize) flush();
  }
  // Sends the buffer to the device and empties it. After a failure it does nothing, so the output
  // does not go on behind a gap.
  void flush() {
    if (m_buffer.isEmpty() || !m_result.ok()) return;
    // A write may wait while the system puts earlier ones on the disk: on a thread of its
    // own, while the command keeps the window alive.
    // A disk that fills takes part of a write without a word: the rest is written again,
    // and that write fails with the system's reason.
    qint64 written = 0;
    // The work uses m_buffer and a local variable by reference, and both are read right after the
    // call: it has to return only when the work is done, and nothing may append to the buffer
    // meanwhile.
    RunOffThread(m_command,
                 [this, &written](std::atomic<int>&) {
                   while (written < m_buffer.size()) {
                     const qint64 step =
                         m_device.write(m_buffer.constData() + written, m_buffer.size() - written);
                     // Zero or a negative count means no progress; going on would repeat the same
                     // write for ever. The shortfall is reported on the calling thread.
                     if (step <= 0) break;
                     written += step;
                   }
                 },
                 {});
    if (written < m_buffer.size()) failed(ListingResult::Failure::Write, m_device.errorString());
    m_buffer.clear();
  }

  SongTable& m_table;
  const ListingRequest& m_request;
  const ListingOptions& m_options;
  QIODevice& m_device;
  LongCommand& m_command;
  // This member and m_noWrap are initialised from the request and m_options, and members are
  // initialised in the order of declaration, so m_options must stay above.
  const bool m_html;
  const QByteArray m_noWrap;
  QByteArray m_buffer;
  ListingResult m_result;
  qint64 m_totalSize = 0;
  qint64 m_totalLength = 0;
};

}  // namespace

// The cache object lives until the Writer has finished and its reader is gone, and only then sets
// the old size again.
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
  // A stop by the user is not a failure: a stopped listing passes this check and takes the file
  // name, with its totals. Only a failed query or write drops the temporary file.
  if (!result.ok()) {
    file.cancel();
    return result;
  }
  // Flushing a large file to the disk takes a while: on a thread of its own, while the
  // command keeps the window alive.
  bool committed = false;
  // The last step that can fail: until it succeeds the name still belongs to the old file. The
  // thread gives its answer through the local flag, read after the call returns.
  RunOffThread(command, [&file, &committed](std::atomic<int>&) { committed = file.commit(); }, {});
  if (!committed) {
    result.failure = ListingResult::Failure::Write;
    result.reason = file.errorString();
    qCWarning(lcListing) << "cannot put" << fileName << "in place:" << result.reason;
  }
  return result;
}
