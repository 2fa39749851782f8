#include "import/tag_code_page.h"

#include <iconv.h>

#include <QMutex>
#include <atomic>
#include <cerrno>

#include "settings/settings.h"

namespace {

QMutex g_mutex;
QByteArray g_codePage = kDefaultTagCodePage;  // guarded by g_mutex
std::atomic<int> g_generation{0};

bool isLatin1(const QByteArray& name) {
  const QByteArray upper = name.toUpper();
  return upper == "ISO-8859-1" || upper == "ISO8859-1" || upper == "LATIN1" || upper == "ISO_8859-1";
}

// iconv descriptors may not be shared between threads, so each thread keeps its own
// and reopens it when the code page changes.
class ThreadDecoder {
 public:
  ~ThreadDecoder() { closeDescriptor(); }

  QString decode(const QByteArray& bytes) {
    refresh();
    if (m_latin1) return QString::fromLatin1(bytes);
    if (m_cd == iconv_t(-1)) return QString::fromLatin1(bytes);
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
  void refresh() {
    const int generation = g_generation.load(std::memory_order_acquire);
    if (generation == m_generation) return;
    QByteArray name;
    {
      QMutexLocker lock(&g_mutex);
      name = g_codePage;
    }
    closeDescriptor();
    m_latin1 = isLatin1(name);
    if (!m_latin1) m_cd = iconv_open("UTF-8", name.constData());
    m_generation = generation;
  }
  void closeDescriptor() {
    if (m_cd != iconv_t(-1)) iconv_close(m_cd);
    m_cd = iconv_t(-1);
  }

  int m_generation = -1;
  bool m_latin1 = true;
  iconv_t m_cd = iconv_t(-1);
};

}  // namespace

bool setTagCodePage(const QString& name) {
  const QByteArray wanted = name.trimmed().toLatin1();
  if (wanted.isEmpty()) return false;
  iconv_t probe = iconv_open("UTF-8", wanted.constData());
  if (probe == iconv_t(-1)) return false;
  iconv_close(probe);
  QMutexLocker lock(&g_mutex);
  g_codePage = wanted;
  g_generation.fetch_add(1, std::memory_order_release);
  return true;
}

QString tagCodePage() {
  QMutexLocker lock(&g_mutex);
  return QString::fromLatin1(g_codePage);
}

QString decodeTagText(const QByteArray& bytes) {
  thread_local ThreadDecoder decoder;
  return decoder.decode(bytes);
}

QString tagCodePageSetting(const Settings& settings) {
  return settings.readString(QStringLiteral("Settings"), QStringLiteral("TagCodePage"),
                             QString::fromLatin1(kDefaultTagCodePage));
}

QString tagCodePageSetting(const QString& settingsFile) { return tagCodePageSetting(Settings(settingsFile)); }
