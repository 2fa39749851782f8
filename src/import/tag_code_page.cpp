/*
 * Decodes tag bytes under the code page of the thread's innermost scope. Scopes form a stack
 * through a thread-local pointer; decodeTagText takes the page from its top and hands the bytes to
 * decoders that the thread keeps between calls. Under the automatic setting a scope collects the
 * bytes it decodes as Western, so that its owner can ask for a verdict after the tag is read,
 * switch the scope and read again.
 */
#include "import/tag_code_page.h"

#include <iconv.h>

#include <cerrno>

#include "import/code_page_guess.h"

namespace {

// Scopes must end in the reverse order of their creation, on the thread that created them, or this
// points at a dead one.
thread_local TagTextScope* t_scope = nullptr;

bool isAuto(const QByteArray& name) { return name.compare("auto", Qt::CaseInsensitive) == 0; }

bool isLatin1(const QByteArray& name) {
  const QByteArray upper = name.toUpper();
  return upper == "ISO-8859-1" || upper == "ISO8859-1" || upper == "LATIN1" || upper == "ISO_8859-1";
}

// One iconv descriptor to UTF-8; descriptors may not be shared between threads.
class IconvDecoder {
 public:
  IconvDecoder() = default;
  ~IconvDecoder() { close(); }
  IconvDecoder(const IconvDecoder&) = delete;
  IconvDecoder& operator=(const IconvDecoder&) = delete;

  void open(const QByteArray& name) {
    close();
    m_latin1 = isLatin1(name);
    if (!m_latin1) m_cd = iconv_open("UTF-8", name.constData());
  }

  QString decode(const QByteArray& bytes) {
    // A name that iconv_open refuses leaves m_cd at -1, so its texts read as Latin-1 instead of
    // failing.
    if (m_latin1 || m_cd == iconv_t(-1)) return QString::fromLatin1(bytes);
    // Clears conversion state left by the text before.
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray utf8;
    utf8.reserve(bytes.size() * 3);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char buffer[256];
    while (inLeft > 0) {
      char* out = buffer;
      size_t outLeft = sizeof buffer;
      const size_t done = iconv(m_cd, &in, &inLeft, &out, &outLeft);
      utf8.append(buffer, int(sizeof buffer - outLeft));
      // E2BIG only means the buffer is full, and the next round goes on where iconv stopped. Other
      // errors skip one byte, so the loop ends: 41 81 42 in Windows-1250 gives A, U+FFFD, B.
      if (done == size_t(-1) && errno != E2BIG) {
        utf8.append("\xef\xbf\xbd");  // U+FFFD for a byte the code page lacks
        ++in;
        --inLeft;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return QString::fromUtf8(utf8);
  }

 private:
  void close() {
    if (m_cd != iconv_t(-1)) iconv_close(m_cd);
    m_cd = iconv_t(-1);
  }

  bool m_latin1 = true;
  iconv_t m_cd = iconv_t(-1);
};

// Each thread keeps its own descriptors and reopens them when the code page changes.
class ThreadDecoder {
 public:
  bool automatic(const QByteArray& codePage) {
    refresh(codePage);
    return m_auto;
  }
  QString decodeSetting(const QByteArray& bytes) { return m_setting.decode(bytes); }
  QString decodeWindows1250(const QByteArray& bytes) {
    openAutoPages();
    return m_windows1250.decode(bytes);
  }
  QString decodeWestern(const QByteArray& bytes) {
    openAutoPages();
    return m_western.decode(bytes);
  }

 private:
  void refresh(const QByteArray& name) {
    if (m_opened && name == m_name) return;
    m_auto = isAuto(name);
    m_setting.open(m_auto ? QByteArray("ISO-8859-1") : name);
    m_name = name;
    m_opened = true;
  }
  // Opened at the first automatic decode, so a thread with a fixed page never opens these two.
  void openAutoPages() {
    if (m_autoPagesOpen) return;
    m_windows1250.open("WINDOWS-1250");
    m_western.open("WINDOWS-1252");
    m_autoPagesOpen = true;
  }

  QByteArray m_name;
  bool m_opened = false;
  bool m_auto = false;
  bool m_autoPagesOpen = false;
  IconvDecoder m_setting;
  IconvDecoder m_windows1250;
  IconvDecoder m_western;
};

ThreadDecoder& threadDecoder() {
  thread_local ThreadDecoder decoder;
  return decoder;
}

}  // namespace

bool IsTagCodePage(const QString& name) {
  const QByteArray wanted = name.trimmed().toLatin1();
  if (wanted.isEmpty()) return false;
  if (isAuto(wanted)) return true;
  iconv_t probe = iconv_open("UTF-8", wanted.constData());
  if (probe == iconv_t(-1)) return false;
  iconv_close(probe);
  return true;
}

QString decodeTagText(const QByteArray& bytes) {
  ThreadDecoder& decoder = threadDecoder();
  if (!decoder.automatic(t_scope ? t_scope->m_codePage : QByteArray(kDefaultTagCodePage)))
    return decoder.decodeSetting(bytes);
  if (!t_scope) {
    return looksLikeWindows1250({bytes}) ? decoder.decodeWindows1250(bytes) : decoder.decodeWestern(bytes);
  }
  if (t_scope->m_windows1250) return decoder.decodeWindows1250(bytes);
  // Kept for the verdict over the whole tag; after the switch nothing more is recorded.
  t_scope->m_texts.append(bytes);
  return decoder.decodeWestern(bytes);
}

// m_outer is declared before m_codePage and so is set first, as the second initialiser needs. Only
// the page is inherited, not the collected texts or the switch.
TagTextScope::TagTextScope()
    : m_outer(t_scope), m_codePage(m_outer ? m_outer->m_codePage : QByteArray(kDefaultTagCodePage)) {
  t_scope = this;
}

TagTextScope::TagTextScope(const QString& codePage)
    : m_outer(t_scope), m_codePage(codePage.trimmed().toLatin1()) {
  if (m_codePage.isEmpty()) m_codePage = kDefaultTagCodePage;
  t_scope = this;
}

TagTextScope::~TagTextScope() { t_scope = m_outer; }

// False once switched, so the second reading does not ask for a third.
bool TagTextScope::wantsWindows1250() const { return !m_windows1250 && looksLikeWindows1250(m_texts); }
