// Feeds MatchPathTemplate and FormatText any template, path and text, as UTF-8 or as raw
// UTF-16 (which reaches lone surrogates). Input: byte 0 = case mode in bits 0-2 (-1 to 6)
// and the encoding in bit 7 (set: UTF-16), byte 1 = the template's length in code units,
// then the template and the path.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "edit/format_text.h"
#include "edit/path_template.h"

namespace {

qsizetype characterCount(const QString& text) {
  qsizetype count = 0;
  for (qsizetype at = 0; at < text.size(); ++at, ++count) {
    if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) ++at;
  }
  return count;
}

void check(bool condition) {
  if (!condition) std::abort();
}

void checkFormatText(int mode, const QString& text) {
  const QString formatted = FormatText(mode, text);
  if (text.isValidUtf16()) check(formatted.isValidUtf16());
  if (mode < 1 || mode > 4) check(formatted == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int mode = int(data[0] & 7) - 1;
  const bool utf16 = (data[0] & 0x80) != 0;
  const size_t templateUnits = data[1];
  data += 2;
  size -= 2;

  QString pathTemplate;
  QString path;
  if (utf16) {
    QString all(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(all.data(), data, size / 2 * 2);
    pathTemplate = all.left(qsizetype(templateUnits));
    path = all.mid(pathTemplate.size());
  } else {
    const size_t templateBytes = templateUnits < size ? templateUnits : size;
    pathTemplate = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(templateBytes));
    path = QString::fromUtf8(reinterpret_cast<const char*>(data + templateBytes),
                             qsizetype(size - templateBytes));
  }

  const QString before = QStringLiteral("(before)");
  TemplateResult record{before, before, before, 77};
  MatchPathTemplate(pathTemplate, path, record);

  const bool valid = pathTemplate.isValidUtf16() && path.isValidUtf16();
  const QString* const fields[] = {&record.artist, &record.title, &record.album};
  const char* const signs[] = {"%1", "%2", "%3"};
  for (int field = 0; field < 3; ++field) {
    check(characterCount(*fields[field]) <= kTemplateFieldLength);
    if (valid) check(fields[field]->isValidUtf16());
    if (!pathTemplate.contains(QLatin1String(signs[field]))) check(*fields[field] == before);
  }
  if (!pathTemplate.contains(QLatin1String("%4"))) check(record.track == 0);

  checkFormatText(mode, path);
  checkFormatText(mode, pathTemplate);
  return 0;
}
