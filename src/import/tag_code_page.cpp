#include "import/tag_code_page.h"

#include <iconv.h>

#include <QMutex>
#include <atomic>
#include <cerrno>

#include "import/code_page_guess.h"
#include "settings/settings.h"

namespace {

QMutex g_mutex;
QByteArray g_codePage = kDefaultTagCodePage;  // guarded by g_mutex
std::atomic<int> g_generation{0};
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
    if (m_latin1 || m_cd == iconv_t(-1)) return QString::fromLatin1(bytes);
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
  bool automatic() {
    refresh();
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
  void refresh() {
    const int generation = g_generation.load(std::memory_order_acquire);
    if (generation == m_generation) return;
    QByteArray name;
    {
      QMutexLocker lock(&g_mutex);
      name = g_codePage;
    }
    m_auto = isAuto(name);
    m_setting.open(m_auto ? QByteArray("ISO-8859-1") : name);
    m_generation = generation;
  }
  void openAutoPages() {
    if (m_autoPagesOpen) return;
    m_windows1250.open("WINDOWS-1250");
    m_western.open("WINDOWS-1252");
    m_autoPagesOpen = true;
  }

  int m_generation = -1;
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

bool setTagCodePage(const QString& name) {
  const QByteArray wanted = name.trimmed().toLatin1();
  if (wanted.isEmpty()) return false;
  if (!isAuto(wanted)) {
    iconv_t probe = iconv_open("UTF-8", wanted.constData());
    if (probe == iconv_t(-1)) return false;
    iconv_close(probe);
  }
  QMutexLocker lock(&g_mutex);
  g_codePage = isAuto(wanted) ? QByteArray(kDefaultTagCodePage) : wanted;
  g_generation.fetch_add(1, std::memory_order_release);
  return true;
}

QString tagCodePage() {
  QMutexLocker lock(&g_mutex);
  return QString::fromLatin1(g_codePage);
}

QString decodeTagText(const QByteArray& bytes) {
  ThreadDecoder& decoder = threadDecoder();
  if (!decoder.automatic()) return decoder.decodeSetting(bytes);
  if (!t_scope) {
    return looksLikeWindows1250({bytes}) ? decoder.decodeWindows1250(bytes) : decoder.decodeWestern(bytes);
  }
  if (t_scope->m_windows1250) return decoder.decodeWindows1250(bytes);
  t_scope->m_texts.append(bytes);
  return decoder.decodeWestern(bytes);
}

TagTextScope::TagTextScope() : m_outer(t_scope) { t_scope = this; }

TagTextScope::~TagTextScope() { t_scope = m_outer; }

bool TagTextScope::wantsWindows1250() const { return !m_windows1250 && looksLikeWindows1250(m_texts); }

QString tagCodePageSetting(const Settings& settings) {
  return settings.readString(QStringLiteral("Settings"), QStringLiteral("TagCodePage"),
                             QString::fromLatin1(kDefaultTagCodePage));
}

