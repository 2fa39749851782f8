/*
 * Turns the playlist into rows for the list view, answering data() straight from the playlist with
 * no copy of the entries. The playlist's signals drive it: changed entries reset the model, while
 * a new current entry or new marks just send dataChanged for the rows concerned. m_shownCurrent
 * remembers the current row last announced, so that the old one can be redrawn too.
 */
#include "gui/playback/playlist_list_model.h"

#include "core/seconds_to_text.h"
#include "playback/playlist.h"

PlaylistListModel::PlaylistListModel(Playlist& playlist, QObject* parent)
    : QAbstractListModel(parent), m_playlist(playlist), m_shownCurrent(playlist.CurrentIndex()) {
  connect(&m_playlist, &Playlist::entriesChanged, this, [this] {
    beginResetModel();
    m_shownCurrent = m_playlist.CurrentIndex();
    endResetModel();
  });
  connect(&m_playlist, &Playlist::currentIndexChanged, this, &PlaylistListModel::currentChanged);
  connect(&m_playlist, &Playlist::marksChanged, this, [this] {
    // With no rows, index(-1) would be invalid, so nothing is sent.
    if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {MarkedRole});
  });
}

int PlaylistListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_playlist.count();
}

QVariant PlaylistListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_playlist.count()) return {};
  const int row = index.row();
  const TPlaylistEntry& entry = m_playlist.entry(row);
  switch (role) {
    case Qt::DisplayRole:
      return entry.Title;
    case Qt::ToolTipRole:
    case PathRole:
      return entry.Path;
    case SecondsRole:
      return entrySeconds(entry);
    case TimeRole:
      // Clamped before the cast to 32 bits, so a huge length cannot come out negative.
      return SecondsToText(qint32(qMin<qint64>(entrySeconds(entry), 0x7fffffff)), false);
    case CurrentRole:
      return row == m_playlist.CurrentIndex();
    case MarkedRole:
      return m_playlist.isMarked(row);
    default:
      return {};
  }
}

void PlaylistListModel::currentChanged(int current) {
  // The rows of the old and the new current entry are drawn again.
  for (const int row : {m_shownCurrent, current})
    if (row >= 0 && row < rowCount()) emit dataChanged(index(row), index(row), {CurrentRole});
  m_shownCurrent = current;
}
