#pragma once

#include <QString>

class Settings;

// The code page of single-byte tag texts as the settings file names it ([Settings]
// TagCodePage): "auto" (the default) or a code page as iconv knows it; how tags are
// decoded under it is import/tag_code_page.h.
inline constexpr const char* kDefaultTagCodePage = "auto";

QString tagCodePageSetting(const Settings& settings);
