#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "settings/tag_code_page_setting.h"

// The legacy code page of single-byte tag texts (ID3v1, and ID3v2 frames marked
// Latin-1): collections tagged on Central European Windows hold Windows-1250 bytes
// there. The code page is given with each reading (GetMP3Info, SongSource): the reader
// opens a TagTextScope with it, and the texts decoded on that thread while the scope
// lives follow it.
//
// "auto" (the default) decides per tag between Windows-1250 and Windows-1252 (Latin-1
// with the Windows punctuation in 0x80-0x9F), by looksLikeWindows1250 over all the
// tag's single-byte texts; any other name is an iconv code page used as it stands.

// "auto", or `name` as iconv knows it (ISO-8859-1, WINDOWS-1250, CP1251, ...).
bool IsTagCodePage(const QString& name);

// Bytes of a single-byte tag text in the code page of the innermost TagTextScope on this
// thread ("auto" without one); bytes the code page does not define become U+FFFD. Under
// "auto" without a TagTextScope, the text alone decides.
QString decodeTagText(const QByteArray& bytes);

// Reading tags on this thread under `codePage` (empty: "auto"; an unknown name reads as
// ISO-8859-1); without a code page the scope takes the one of the scope around it, else
// "auto". Reading one tag under "auto": while the scope lives, decodeTagText decodes as
// Windows-1252 and remembers the bytes; if they look like Windows-1250
// (wantsWindows1250), the caller switches the scope over and reads the tag again.
class TagTextScope {
 public:
  TagTextScope();
  explicit TagTextScope(const QString& codePage);
  ~TagTextScope();
  TagTextScope(const TagTextScope&) = delete;
  TagTextScope& operator=(const TagTextScope&) = delete;

  bool wantsWindows1250() const;
  void useWindows1250() { m_windows1250 = true; }

 private:
  friend QString decodeTagText(const QByteArray& bytes);
  TagTextScope* m_outer;
  QByteArray m_codePage;
  QList<QByteArray> m_texts;
  bool m_windows1250 = false;
};
