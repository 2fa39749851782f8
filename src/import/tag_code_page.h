#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class Settings;

// The legacy code page of single-byte tag texts (ID3v1, and ID3v2 frames marked
// Latin-1): collections tagged on Central European Windows hold Windows-1250 bytes
// there. One setting for the whole process; changing it affects the files read after.
//
// "auto" (the default) decides per tag between Windows-1250 and Windows-1252 (Latin-1
// with the Windows punctuation in 0x80-0x9F), by looksLikeWindows1250 over all the
// tag's single-byte texts; any other name is an iconv code page used as it stands.

inline constexpr const char* kDefaultTagCodePage = "auto";

// "auto", or `name` as iconv knows it (ISO-8859-1, WINDOWS-1250, CP1251, ...). False,
// and the code page unchanged, when iconv does not know the name.
bool setTagCodePage(const QString& name);
QString tagCodePage();

// The code page that the settings file names ([Settings] TagCodePage), or the default.
QString tagCodePageSetting(const Settings& settings);

// Bytes of a single-byte tag text in the current code page; bytes the code page does
// not define become U+FFFD. Under "auto" without a TagTextScope, the text alone decides.
QString decodeTagText(const QByteArray& bytes);

// Reading one tag under "auto": while a scope lives on this thread, decodeTagText
// decodes as Windows-1252 and remembers the bytes; if they look like Windows-1250
// (wantsWindows1250), the caller switches the scope over and reads the tag again.
class TagTextScope {
 public:
  TagTextScope();
  ~TagTextScope();
  TagTextScope(const TagTextScope&) = delete;
  TagTextScope& operator=(const TagTextScope&) = delete;

  bool wantsWindows1250() const;
  void useWindows1250() { m_windows1250 = true; }

 private:
  friend QString decodeTagText(const QByteArray& bytes);
  TagTextScope* m_outer;
  QList<QByteArray> m_texts;
  bool m_windows1250 = false;
};
