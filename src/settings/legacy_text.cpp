#include "settings/legacy_text.h"

#include <iconv.h>

#include <QStringDecoder>
#include <cerrno>
#include <cstring>

namespace {

// One iconv descriptor per call: the functions stay safe to call from worker threads.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Iconv() {
    if (valid()) iconv_close(m_cd);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t handle() const { return m_cd; }

 private:
  iconv_t m_cd;
};

}  // namespace

QString decodeWindows1250(const QByteArray& bytes) {
  Iconv conv("UTF-16LE", "WINDOWS-1250");
  if (!conv.valid()) return QString::fromLatin1(bytes);
  // Every Windows-1250 byte is one UTF-16 unit.
  QString text(bytes.size(), Qt::Uninitialized);
  char* in = const_cast<char*>(bytes.constData());
  size_t inLeft = static_cast<size_t>(bytes.size());
  char* out = reinterpret_cast<char*>(text.data());
  size_t outLeft = static_cast<size_t>(text.size()) * 2;
  while (inLeft > 0) {
    if (iconv(conv.handle(), &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    // An undefined byte: stand in the replacement character and go on after it.
    const char16_t replacement = 0xFFFD;
    std::memcpy(out, &replacement, 2);
    out += 2;
    outLeft -= 2;
    ++in;
    --inLeft;
  }
  text.truncate(static_cast<qsizetype>(text.size() - outLeft / 2));
  return text;
}

QString decodeUtf8OrWindows1250(const QByteArray& bytes, bool* wasLegacy) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  const bool legacy = utf8.hasError();
  if (wasLegacy) *wasLegacy = legacy;
  if (legacy) return decodeWindows1250(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}
