#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// One song of the playlist.
struct TPlaylistEntry {
  // What the list shows: interpret " - " skladba for a song of a database, the text of
  // the "#EXTINF:" line (or the file's name) for one read from a playlist file.
  QString Title;
  // Full path in the catalogue's notation (E:\Rock\a.mp3), drive letter included.
  QString Path;
  // Length in whole seconds as decimal text, as it came from the song table or the file.
  QString Seconds;

  friend bool operator==(const TPlaylistEntry& a, const TPlaylistEntry& b) {
    return a.Title == b.Title && a.Path == b.Path && a.Seconds == b.Seconds;
  }
};

// Seconds as a number: 0 for a text that is no whole number of 0 or more.
qint64 entrySeconds(const TPlaylistEntry& entry);

// A title as one line of a list or a file: every control character (a tab, a line
// break) and line or paragraph separator becomes a blank.
QString TitleOnOneLine(const QString& text);

// The playlist: its entries in playing order, the entry that plays or plays next
// (CurrentIndex) and the marks of the list's lines. Entries, marks and CurrentIndex
// always move together. Lives in memory only.
//
// Ownership: PlaylistController (the playlist window's controller) owns the one
// Playlist of the program for the whole run and hands out references to it; the
// playback control (PlaybackController) and the window's list model keep references.
// The playlist never starts or stops playing itself: it says through its signals that
// it is about to be emptied or that the current entry was removed, and the playback
// control acts on that.
class Playlist : public QObject {
  Q_OBJECT

 public:
  explicit Playlist(QObject* parent = nullptr);

  const QList<TPlaylistEntry>& Entries() const { return m_entries; }
  int count() const { return int(m_entries.size()); }
  bool isEmpty() const { return m_entries.isEmpty(); }
  const TPlaylistEntry& entry(int index) const { return m_entries.at(index); }

  // -1 when there is none.
  int CurrentIndex() const { return m_current; }
  // Any value is taken as it is (-1 for none); fixCurrentIndex() brings it back in range.
  void setCurrentIndex(int index);
  // With entries, a CurrentIndex below 0 or beyond the last entry becomes 0. Answers
  // whether it changed.
  bool fixCurrentIndex();

  bool isMarked(int index) const { return m_marks.at(index); }
  void setMarked(int index, bool marked);
  // Sets every mark at once (one marksChanged); `marks` has one value per entry.
  void setMarks(const QList<bool>& marks);
  const QList<bool>& marks() const { return m_marks; }
  int markedCount() const;

  // The sum of the entries' lengths.
  qint64 TotalSeconds() const { return m_totalSeconds; }
  // TotalSeconds as time text: "00:00" for none, with hours from one hour on.
  QString totalText() const;

  // Appends unmarked entries; CurrentIndex does not change.
  void append(const QList<TPlaylistEntry>& entries);
  // Empties the playlist: no entries, no marks, CurrentIndex -1. Emits clearing() first.
  void ClearPlaylist();
  // Empties the playlist after another player took all its songs and plays them: as
  // ClearPlaylist, but without clearing(), so nothing that plays is stopped.
  void HandedOver();

  // What a removal did to the current entry.
  struct Removal {
    int removed = 0;
    bool currentRemoved = false;  // the entry at CurrentIndex was among those removed
    bool emptied = false;         // the playlist was emptied by ClearPlaylist
  };
  // Removes the marked entries in one pass. With every entry marked (an empty playlist
  // too) the playlist is emptied by ClearPlaylist. CurrentIndex follows its entry; when
  // that entry goes, the one that took its place becomes current (the new last one when
  // it was the last).
  Removal DeleteMarked();
  // The same walk for the entries whose file does not exist (`exists` gets the Path).
  Removal RemoveMissing(const std::function<bool(const QString& path)>& exists);
  // Toggles every mark.
  void InvertMarks();

  enum class Direction { Up, Down };
  // Moves every marked entry one line up or down, keeping its mark; the unmarked entries
  // they pass take their places. Nothing moves when the block already touches the first
  // (up) or the last (down) entry. CurrentIndex follows its entry. Answers whether
  // anything moved.
  bool MoveMarked(Direction direction);

 signals:
  // Entries were added, removed or reordered; the lines are to be read again.
  void entriesChanged();
  void currentIndexChanged(int index);
  void marksChanged();
  // ClearPlaylist is about to empty the list: whatever plays from it is to stop.
  void clearing();
  // The entry at CurrentIndex was removed; another entry now stands at CurrentIndex
  // (or the list is empty). A running playback is to start that one.
  void currentEntryRemoved();

 private:
  Removal removeWhere(const std::function<bool(int index)>& remove);
  void empty();
  void recountTotal();

  QList<TPlaylistEntry> m_entries;
  QList<bool> m_marks;
  int m_current = -1;
  qint64 m_totalSeconds = 0;
};
