#pragma once

#include <QAbstractListModel>

class Playlist;

// The playlist's lines for the playlist window's list: one row per entry, in playing
// order, showing its title. Reads the playlist it is given (which outlives it) and
// follows its changes: a change of the entries resets the whole list once, however many
// entries came or went.
class PlaylistListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // Besides Qt::DisplayRole (the title):
  enum Role {
    PathRole = Qt::UserRole + 1,  // the entry's path (catalogue notation)
    SecondsRole,                  // the length as a number of seconds
    TimeRole,                     // the length as time text ("03:35")
    CurrentRole,                  // the entry is the current one (bool)
    MarkedRole,                   // the entry is marked (bool)
  };

  explicit PlaylistListModel(Playlist& playlist, QObject* parent = nullptr);

  Playlist& playlist() { return m_playlist; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  void currentChanged(int index);

  Playlist& m_playlist;
  int m_shownCurrent = -1;
};
