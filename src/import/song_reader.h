#pragma once

#include <QString>
#include <optional>

#include "core/song_info.h"
#include "import/mp3_info.h"
#include "settings/tag_code_page_setting.h"

// Where one file to import is: its path on this machine and the same file in the
// catalogue's notation (Volumes::toCataloguePath), with the disk it is on.
struct SongSource {
  QString nativePath;     // what is opened
  QString cataloguePath;  // what is stored (parent references are folded here)
  qint32 serial = 0;
  QString disklab;
  QString tagCodePage = QString::fromLatin1(kDefaultTagCodePage);  // how single-byte tag texts read
};

using Mp3InfoReader = int (*)(const QString& nativePath, TMP3TagInfo& info);
using StreamLengthMeter = qint64 (*)(const QString& nativePath);

// The song record of one MP3 file, or none when the file is not a readable MP3 file.
// Missing texts become the file name (title) and "?" (artist, album); a length that the
// reader gives as 0 is measured with a decoder of its own, so reading never touches the
// player. Safe to call from several threads at once. The readers are replaceable for tests.
std::optional<TSongInfo> ReadSongInfo(const SongSource& source, Mp3InfoReader readInfo = GetMP3Info,
                                      StreamLengthMeter measure = MeasureStreamLength);
