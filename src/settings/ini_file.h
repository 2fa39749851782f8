#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// A file of the classic INI layout ("[Section]" lines, then "key=value" lines).
// Sections and keys are matched without regard to case, the first occurrence counts,
// blanks around keys and values are dropped, one pair of quotes (" or ') around a
// value is removed, and lines starting with ";" are comments.
//
// The file is read once, when the object is made (UTF-8, or Windows-1250 when it is
// not valid UTF-8), and only when it is a regular file (a FIFO or a device would block or
// never end). Lookups go through an index of sections and keys made in one pass, so a file
// of many keys is read in time linear in its size. Every write changes only the line of its key (or adds the
// key, and the section when missing), and replaces the file atomically, always in UTF-8; inside a Batch the
// file is replaced once, when the batch ends.
class IniFile {
 public:
  explicit IniFile(const QString& path);
  // A file's contents given in memory; `path` is where save() writes them.
  IniFile(const QString& path, const QByteArray& bytes);

  const QString& path() const { return m_path; }
  // The file existed and could be read.
  bool exists() const { return m_exists; }
  // The file was not valid UTF-8 and was read as Windows-1250.
  bool wasLegacyEncoded() const { return m_legacy; }

  bool hasSection(const QString& section) const;
  // The keys of a section, in file order, as the file spells them.
  QStringList keys(const QString& section) const;

  // The whole value, however long; `fallback` when the key is absent.
  QString readString(const QString& section, const QString& key, const QString& fallback = {}) const;
  // Decimal, or hexadecimal after "0x" / "0X" (32 bits, so 0xFFFFFFFF is -1); `fallback`
  // when the key is absent or its value is not such a number.
  int readInteger(const QString& section, const QString& key, int fallback) const;
  // An integer; anything but 0 is true.
  bool readBool(const QString& section, const QString& key, bool fallback) const;

  // Each answers whether the file now holds the value (inside a Batch: whether the
  // batch's file will). Line breaks in a value become blanks; a value that reading
  // would change (outer blanks, outer quotes) is written inside quotes.
  bool writeString(const QString& section, const QString& key, const QString& value);
  bool writeInteger(const QString& section, const QString& key, int value);
  bool writeBool(const QString& section, const QString& key, bool value);

  // Writes every line to the file now, whole or not at all (see AtomicFile); false
  // keeps the old file, and saveError() says why.
  bool save();
  const QString& saveError() const { return m_saveError; }

  // Several writes, one replacement of the file at the end of the scope (or at commit).
  class Batch {
   public:
    explicit Batch(IniFile& file) : m_file(file) { ++m_file.m_batchDepth; }
    ~Batch() { commit(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    bool commit();

   private:
    IniFile& m_file;
    bool m_done = false;
  };

 private:
  struct Located {
    int sectionLine = -1;  // the "[Section]" line, -1 when the section is missing
    int keyLine = -1;      // the key's line, -1 when the key is missing
    int lastLine = -1;     // the section's last line that is not blank
  };
  // Where a section's lines and keys are: the first section of a name and the first
  // key of a name in it count.
  struct SectionIndex {
    int sectionLine = -1;
    int lastLine = -1;
    QHash<QString, int> keyLines;  // case-folded key -> line
    QStringList keys;              // as the file spells them, in file order
  };
  void parse(const QByteArray& bytes);
  const QHash<QString, SectionIndex>& index() const;
  void insertLine(int at, const QString& line);
  Located locate(const QString& section, const QString& key) const;
  bool rawValue(const QString& section, const QString& key, QString& value) const;
  bool finishWrite();

  QString m_path;
  QStringList m_lines;
  QString m_lineBreak = QStringLiteral("\n");
  bool m_exists = false;
  bool m_legacy = false;
  bool m_bom = false;
  int m_batchDepth = 0;
  QString m_saveError;
  mutable QHash<QString, SectionIndex> m_index;  // case-folded section -> its lines
  mutable bool m_indexed = false;
};
