#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "playback/playlist.h"

class PlaybackController;
class Volumes;

// "Odovzdaj playlist": the whole playlist goes to the outside player, which plays it on
// by itself. The outside player becomes the engine and is started when it is not
// running; what plays from the playlist stops; the entries go to the player as one M3U
// file, every entry in order (a path repeated on the next line too); the player is told
// to play. The playlist is emptied only once the player has taken the file; while a
// player that had to be started comes up, the hand-over waits for it. When the player
// never takes the file, the playlist stays as it was.
//
// Keeps references to the playlist and the player control, which outlive it.
class PlaylistHandOver : public QObject {
  Q_OBJECT

 public:
  PlaylistHandOver(Playlist& playlist, PlaybackController& player, QObject* parent = nullptr);

  // Writes the playlist to `listFile` (a native path; its folder is made when missing)
  // and hands it over. False, with *error, when the playlist is empty or the file cannot
  // be written: nothing is sent then and the engine stays as it was.
  bool HandOver(const QString& listFile, const Volumes& volumes, QString* error);

 signals:
  // The player took the file. The playlist was emptied unless it changed meanwhile.
  void handedOver(int entries);
  // The player refused the file or never came up; the playlist was kept.
  void refused(const QString& reason);

 private:
  void answered(const QList<TPlaylistEntry>& sent, bool taken, const QString& reason);

  Playlist& m_playlist;
  PlaybackController& m_player;
};
