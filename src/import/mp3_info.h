#pragma once

#include <QString>
#include <QtGlobal>

// What GetMP3Info reads from an MP3 file.
struct TMP3TagInfo {
  qint32 length = 0;  // playing time in whole seconds
  qint64 size = 0;    // file size in bytes
  QString title;
  QString artist;
  QString album;
  qint32 track = 0;  // 0 when the tag gives none; "7/12" gives 7
};

// GetMP3Info's answers.
enum Mp3InfoResult : int {
  kMp3Unreadable = 0,  // not a readable MP3 file: nothing in the record counts
  kMp3NoTag = 1,       // MPEG audio without a tag: length and size count
  kMp3Tagged = 2,      // a tag too: title, artist, album and track count as well
};

// Reads tags (ID3v2.2/2.3/2.4, APEv2, ID3v1, in this order of preference field by field),
// the playing time and the size of the file at `nativePath`. Single-byte tag texts are
// decoded with the tag code page (tag_code_page.h). Safe to call from several threads.
int GetMP3Info(const QString& nativePath, TMP3TagInfo& info);
// The same with single-byte tag texts read in `tagCodePage` (see tag_code_page.h); the
// form above reads them in the code page of the TagTextScope around the call.
int GetMP3Info(const QString& nativePath, TMP3TagInfo& info, const QString& tagCodePage);

// The playing time in milliseconds counted frame by frame, whatever the headers say;
// 0 when the file cannot be read or holds no MPEG audio.
qint64 MeasureStreamLength(const QString& nativePath);
