#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// A single-byte code page as a table of its 256 characters, made once through iconv, so
// that texts of many rows decode without a converter per call. Bytes that the code page
// leaves undefined decode to U+FFFD.
class CodePageTable {
 public:
  // `iconvName` as iconv knows it ("CP1250"). valid() is false when iconv does not know
  // it, or it is not a single-byte code page.
  explicit CodePageTable(const QByteArray& iconvName);

  bool valid() const { return m_valid; }
  const QByteArray& name() const { return m_name; }
  QString decode(const char* bytes, qsizetype size) const;

 private:
  QByteArray m_name;
  std::array<char16_t, 256> m_chars{};
  bool m_valid = false;
};

// The iconv name of a code page as a user gives it: a number alone is a Windows or DOS
// code page ("1250" -> "CP1250"), any other name is taken as iconv knows it.
QByteArray codePageIconvName(const QString& given);
