/*
 * Passes each of the 256 byte values through iconv once and keeps the results in a table. Decoding
 * is then a lookup that gives one UTF-16 unit per byte.
 */
#include "convert/code_page_table.h"

#include <iconv.h>

CodePageTable::CodePageTable(const QByteArray& iconvName) : m_name(iconvName) {
  const iconv_t cd = iconv_open("UTF-16LE", iconvName.constData());
  // The table stays all zero here, so valid() has to be asked before decode().
  if (cd == iconv_t(-1)) return;
  m_valid = true;
  for (int byte = 0; byte < 256; ++byte) {
    char in = char(byte);
    char16_t out[2] = {0xFFFD, 0};
    char* inPtr = &in;
    size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    // Clears the state left by the byte before, so that each byte is judged by itself.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // One unit fills two of the four output bytes and leaves outLeft at 2. An error costs only
    // this byte; a longer result rejects the whole code page.
    if (done == size_t(-1) || outLeft != sizeof out - 2) {
      // A byte that maps to no single UTF-16 unit: undefined here, or a multi-byte code page.
      out[0] = 0xFFFD;
      if (done != size_t(-1) && outLeft < sizeof out - 2) m_valid = false;
    }
    m_chars[size_t(byte)] = out[0];
  }
  iconv_close(cd);
}

QString CodePageTable::decode(const char* bytes, qsizetype size) const {
  QString text(size, Qt::Uninitialized);
  QChar* out = text.data();
  for (qsizetype i = 0; i < size; ++i) out[i] = QChar(m_chars[static_cast<unsigned char>(bytes[i])]);
  return text;
}

QByteArray codePageIconvName(const QString& given) {
  const QString name = given.trimmed();
  bool number = false;
  name.toUInt(&number);
  // "1250" becomes "CP1250", "koi8-r" becomes "KOI8-R".
  return number ? "CP" + name.toLatin1() : name.toUpper().toLatin1();
}
