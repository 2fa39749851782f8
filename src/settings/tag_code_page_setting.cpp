/*
 * Reads the code page's name as plain text, unchecked, falling back to "auto".
 */
#include "settings/tag_code_page_setting.h"

#include "settings/settings.h"

QString tagCodePageSetting(const Settings& settings) {
  return settings.readString(QStringLiteral("Settings"), QStringLiteral("TagCodePage"),
                             QString::fromLatin1(kDefaultTagCodePage));
}
