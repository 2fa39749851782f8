// Feeds the language file reader any bytes (UTF-8, Windows-1250 or garbage) and applies
// the result to the message texts, then fills every message text with a number and a
// text: nothing may crash or read past the arguments, and a filled text always holds the
// arguments it was given.
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "settings/language_check.h"
#include "settings/language_file.h"
#include "settings/message_texts.h"
#include "settings/text_registry.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("fuzz.lng"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  const LanguageFile language(path);
  MessageTexts texts;
  TextRegistry registry;
  BindMessageTexts(registry, texts);
  registry.Apply(language);
  CheckLanguageFile(language);
  const QString marker = QStringLiteral("\u2603arg");
  for (int n = 1; n <= kMessageTextCount; ++n) {
    check(texts.MessageText(n, 123456789LL).contains(QLatin1String("123456789")));
    check(texts.MessageText(n, marker).contains(marker));
    texts.MessageText(n, {MessageArgument(7), MessageArgument(marker)});
  }
  return 0;
}
