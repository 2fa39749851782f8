/*
 * Holds an INI file as a list of text lines and answers lookups from an index built over them on
 * demand. parse() fills the lines, index() maps case-folded section and key names to line numbers,
 * and the reading methods reach a line through locate() and rawValue(). Writes edit the lines,
 * then pass through finishWrite(), which saves at once or leaves that to the outermost Batch. The
 * index stores line numbers, so a change that moves lines must either shift them or clear
 * m_indexed.
 */
#include "settings/ini_file.h"

#include <QFile>
#include <QFileInfo>

#include "settings/atomic_file.h"
#include "settings/legacy_text.h"

namespace {

const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

bool isComment(const QString& trimmed) { return trimmed.startsWith(QLatin1Char(';')); }

// The section name of a "[Section]" line; null when the line is no section line.
QString sectionName(const QString& trimmed) {
  if (!trimmed.startsWith(QLatin1Char('['))) return {};
  const qsizetype end = trimmed.indexOf(QLatin1Char(']'));
  // A missing "]" is accepted: "[Main" gives "Main", since mid() with -1 takes the rest. For
  // "[Main] x" `end` is 5, so four characters are taken.
  QString name = trimmed.mid(1, end < 0 ? -1 : end - 1).trimmed();
  // An empty name must not be null, or index() would take "[]" for an ordinary line and count the
  // keys below it to the section before.
  if (name.isNull()) name = QLatin1String("");
  return name;
}

// The key of a "key=value" line; empty when the line holds none.
QString keyName(const QString& trimmed) {
  if (trimmed.isEmpty() || isComment(trimmed) || trimmed.startsWith(QLatin1Char('['))) return {};
  const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
  return eq < 0 ? QString() : trimmed.left(eq).trimmed();
}

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

bool hasOuterQuotes(const QString& value) {
  return value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
}

QString encodeValue(QString value) {
  // Goes first so that a CRLF pair becomes one blank, not two.
  value.replace(QLatin1String("\r\n"), QLatin1String(" "));
  value.replace(QLatin1Char('\r'), QLatin1Char(' '));
  value.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // rawValue() trims and then strips one pair of quotes, so the pair added here brings the value
  // back unchanged: a value with quotes of its own is stored with two pairs and read with one.
  if (value != value.trimmed() || hasOuterQuotes(value)) {
    value = QLatin1Char('"') + value + QLatin1Char('"');
  }
  return value;
}

}  // namespace

IniFile::IniFile(const QString& path) : m_path(path) {
  if (path.isEmpty()) return;  // settings kept in memory only
  if (!QFileInfo(path).isFile()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  m_exists = true;
  parse(file.readAll());
}

IniFile::IniFile(const QString& path, const QByteArray& bytes) : m_path(path) {
  m_exists = true;
  parse(bytes);
}

void IniFile::parse(const QByteArray& bytes) {
  m_bom = bytes.startsWith(kUtf8Bom);
  const QString text = decodeUtf8OrWindows1250(bytes, &m_legacy);
  // Text read as Windows-1250 is saved as UTF-8 without a byte order mark, even if its first three
  // bytes matched one.
  if (m_legacy) m_bom = false;
  // Only the first break decides; save() then ends every line that way, which evens out a file of
  // mixed breaks.
  const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
  if (firstBreak > 0 && text.at(firstBreak - 1) == QLatin1Char('\r')) m_lineBreak = QStringLiteral("\r\n");
  m_lines = text.split(QLatin1Char('\n'));
  // A final break leaves an empty last piece: "a\nb\n" splits into three. If it stayed, each load
  // and save would add an empty line.
  if (!m_lines.isEmpty() && m_lines.last().isEmpty()) m_lines.removeLast();
  for (QString& line : m_lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  }
  m_indexed = false;
}

const QHash<QString, IniFile::SectionIndex>& IniFile::index() const {
  if (m_indexed) return m_index;
  m_index.clear();
  SectionIndex* current = nullptr;
  for (int i = 0; i < m_lines.size(); ++i) {
    const QString trimmed = m_lines.at(i).trimmed();
    const QString name = sectionName(trimmed);
    if (!name.isNull()) {
      const QString folded = name.toCaseFolded();
      // A repeated section sets `current` to null, which skips its keys. The pointer into the hash
      // holds because nothing is inserted into m_index before the next section line replaces it.
      current = m_index.contains(folded) ? nullptr : &m_index[folded];
      if (current) current->sectionLine = current->lastLine = i;
      continue;
    }
    if (!current || trimmed.isEmpty()) continue;
    // Comments count too, so a new key lands below a section's trailing comments but above the
    // blank lines that follow.
    current->lastLine = i;
    const QString key = keyName(trimmed);
    if (key.isEmpty()) continue;
    const QString folded = key.toCaseFolded();
    if (current->keyLines.contains(folded)) continue;
    current->keyLines.insert(folded, i);
    current->keys << key;
  }
  m_indexed = true;
  return m_index;
}

IniFile::Located IniFile::locate(const QString& section, const QString& key) const {
  Located found;
  const auto& sections = index();
  const auto at = sections.constFind(section.toCaseFolded());
  if (at == sections.constEnd()) return found;
  found.sectionLine = at->sectionLine;
  found.lastLine = at->lastLine;
  if (!key.isEmpty()) found.keyLine = at->keyLines.value(key.toCaseFolded(), -1);
  return found;
}

// Keeps the index right without a new pass over the file: lines from `at` on move down.
void IniFile::insertLine(int at, const QString& line) {
  m_lines.insert(at, line);
  if (!m_indexed) return;
  for (SectionIndex& section : m_index) {
    if (section.sectionLine >= at) ++section.sectionLine;
    if (section.lastLine >= at) ++section.lastLine;
    for (int& keyLine : section.keyLines)
      if (keyLine >= at) ++keyLine;
  }
}

bool IniFile::hasSection(const QString& section) const { return locate(section, {}).sectionLine >= 0; }

QStringList IniFile::keys(const QString& section) const { return index().value(section.toCaseFolded()).keys; }

bool IniFile::rawValue(const QString& section, const QString& key, QString& value) const {
  const Located found = locate(section, key);
  if (found.keyLine < 0) return false;
  const QString& line = m_lines.at(found.keyLine);
  value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
  if (hasOuterQuotes(value)) value = value.mid(1, value.size() - 2);
  return true;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const {
  QString value;
  if (!rawValue(section, key, value)) return fallback;
  return value;
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const {
  const QString value = readString(section, key);
  bool ok = false;
  if (value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    const QString digits = value.mid(2);
    // toUInt() would accept a sign before the digits; "0x+5" gives the fallback instead.
    const bool plainDigits = !digits.isEmpty() && digits.front().isLetterOrNumber();
    const uint number = digits.toUInt(&ok, 16);
    return ok && plainDigits ? static_cast<int>(static_cast<quint32>(number)) : fallback;
  }
  const int number = value.toInt(&ok, 10);
  return ok ? number : fallback;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const {
  return readInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
  const QString encoded = encodeValue(value);
  const Located found = locate(section, key);
  if (found.keyLine >= 0) {
    QString& line = m_lines[found.keyLine];
    // Keeps the key's spelling and the blanks after "=": "Vol = 3" set to 5 becomes "Vol = 5".
    qsizetype valueStart = line.indexOf(QLatin1Char('=')) + 1;
    while (valueStart < line.size() &&
           (line.at(valueStart) == QLatin1Char(' ') || line.at(valueStart) == QLatin1Char('\t'))) {
      ++valueStart;
    }
    line = line.left(valueStart) + encoded;
  } else if (found.sectionLine >= 0) {
    const int at = found.lastLine + 1;
    insertLine(at, key + QLatin1Char('=') + encoded);
    if (m_indexed) {
      // insertLine() moves only entries at or beyond the new line, so the section's own last line,
      // one above it, and the new key are entered here.
      SectionIndex& index = m_index[section.toCaseFolded()];
      index.lastLine = at;
      index.keyLines.insert(key.toCaseFolded(), at);
      index.keys << key;
    }
  } else {
    if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty()) m_lines << QString();
    m_lines << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + encoded;
    m_indexed = false;
  }
  return finishWrite();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
  return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
  return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::finishWrite() { return m_batchDepth > 0 || save(); }

bool IniFile::save() {
  QByteArray bytes;
  if (m_bom) bytes += kUtf8Bom;
  const QByteArray lineBreak = m_lineBreak.toLatin1();
  for (const QString& line : std::as_const(m_lines)) {
    bytes += line.toUtf8();
    bytes += lineBreak;
  }
  m_saveError.clear();
  if (!writeFileAtomically(m_path, bytes, &m_saveError)) return false;
  m_exists = true;
  m_legacy = false;
  return true;
}

bool IniFile::Batch::commit() {
  // Keeps the destructor from lowering the depth a second time after an explicit commit(). Only
  // the first call gives the result of the save.
  if (m_done) return true;
  m_done = true;
  return --m_file.m_batchDepth > 0 || m_file.save();
}
