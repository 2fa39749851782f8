/*
 * Sends the whole playlist to the outside player as one file and empties the list only after that
 * player reports that it took it. HandOver copies the entries, saves them, switches the engine and
 * sends the request; answered runs later from the callback and compares that copy with the
 * playlist as it then stands. Failures up to the save come back as false, a later refusal as a
 * signal.
 */
#include "playback/playlist_hand_over.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "playback/m3u_file.h"
#include "playback/playback_controller.h"
#include "playback/playback_log.h"

PlaylistHandOver::PlaylistHandOver(Playlist& playlist, PlaybackController& player, QObject* parent)
    : QObject(parent), m_playlist(playlist), m_player(player) {}

bool PlaylistHandOver::HandOver(const QString& listFile, const Volumes& volumes, QString* error) {
  if (m_playlist.isEmpty()) {
    if (error) *error = QStringLiteral("the playlist is empty");
    return false;
  }
  // A copy, not a reference: the list may change before the answer comes, and answered() must know
  // what was sent.
  const QList<TPlaylistEntry> sent = m_playlist.Entries();
  if (!QDir().mkpath(QFileInfo(listFile).absolutePath())) {
    if (error) *error = QStringLiteral("cannot make the folder %1").arg(QFileInfo(listFile).absolutePath());
    qCWarning(lcPlayback) << "hand-over:" << *error;
    return false;
  }
  if (!SavePlaylist(sent, listFile, volumes, error)) return false;

  m_player.setUseWinamp(true);
  m_player.PreparePlayer();
  m_player.StopPlaylist();
  TMP3Player& remote = m_player.MP3Player1();
  // The answer may arrive after this object is gone; the pointer is then null and the answer is
  // dropped.
  const QPointer<PlaylistHandOver> self(this);
  remote.OpenPlaylistFile(listFile, [self, sent](bool taken, const QString& reason) {
    if (self) self->answered(sent, taken, reason);
  });
  remote.StartWinampPlaylist();
  qCInfo(lcPlayback) << "hand-over:" << sent.size() << "entries in" << listFile;
  return true;
}

void PlaylistHandOver::answered(const QList<TPlaylistEntry>& sent, bool taken, const QString& reason) {
  if (!taken) {
    qCWarning(lcPlayback) << "hand-over: the outside player did not take the playlist:" << reason;
    emit refused(reason);
    return;
  }
  // Songs added or removed while the player started stay: only the list that went over
  // leaves the window.
  if (m_playlist.Entries() == sent)
    m_playlist.HandedOver();
  else
    qCInfo(lcPlayback) << "hand-over: the playlist changed meanwhile and is kept";
  emit handedOver(int(sent.size()));
}
