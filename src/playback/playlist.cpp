/*
 * Holds the playlist's entries with a mark for each, the current index and the total length, and
 * announces changes by signals. Entries and marks are parallel lists, so whatever adds, moves or
 * removes an entry does the same to its mark. Deleting some marked entries and removing missing
 * files share removeWhere, which closes the gaps and keeps the current index on its entry where it
 * can.
 */
#include "playback/playlist.h"

#include <limits>

#include "core/seconds_to_text.h"

qint64 entrySeconds(const TPlaylistEntry& entry) {
  bool number = false;
  // " 215 " counts as 215; empty text, words and negative numbers count as 0, so one bad entry
  // cannot spoil the total.
  const qint64 seconds = entry.Seconds.trimmed().toLongLong(&number);
  return number && seconds > 0 ? seconds : 0;
}

QString TitleOnOneLine(const QString& text) {
  QString line = text;
  for (QChar& c : line) {
    // The two separators are not in the control category and need their own test. Each character
    // becomes one blank, so the length stays the same.
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      c = QLatin1Char(' ');
  }
  return line;
}

Playlist::Playlist(QObject* parent) : QObject(parent) {}

// The index is not checked against the entries; -1 stands for no current entry.
void Playlist::setCurrentIndex(int index) {
  if (index == m_current) return;
  m_current = index;
  emit currentIndexChanged(m_current);
}

bool Playlist::fixCurrentIndex() {
  if (m_entries.isEmpty() || (m_current >= 0 && m_current < count())) return false;
  setCurrentIndex(0);
  return true;
}

void Playlist::setMarked(int index, bool marked) {
  if (m_marks.at(index) == marked) return;
  m_marks[index] = marked;
  emit marksChanged();
}

void Playlist::setMarks(const QList<bool>& marks) {
  // A list of another length is ignored, because marks and entries must match one for one.
  if (marks.size() != m_marks.size() || marks == m_marks) return;
  m_marks = marks;
  emit marksChanged();
}

int Playlist::markedCount() const { return int(m_marks.count(true)); }

QString Playlist::totalText() const {
  // Lengths beyond what the time text holds are not worth a wider type there.
  return SecondsToText(qint32(qMin<qint64>(m_totalSeconds, std::numeric_limits<qint32>::max())), false);
}

void Playlist::append(const QList<TPlaylistEntry>& entries) {
  if (entries.isEmpty()) return;
  m_entries.append(entries);
  m_marks.resize(m_entries.size(), false);
  for (const TPlaylistEntry& entry : entries) m_totalSeconds += entrySeconds(entry);
  emit entriesChanged();
}

void Playlist::ClearPlaylist() {
  // Sent while the entries are still there for listeners to read; HandedOver empties without it.
  emit clearing();
  empty();
}

void Playlist::HandedOver() { empty(); }

void Playlist::empty() {
  const bool hadEntries = !m_entries.isEmpty();
  m_entries.clear();
  m_marks.clear();
  m_totalSeconds = 0;
  setCurrentIndex(-1);
  if (hadEntries) emit entriesChanged();
}

Playlist::Removal Playlist::DeleteMarked() {
  // An empty list also comes this way, as 0 equals 0, and reports emptied with nothing removed.
  if (markedCount() == count()) {
    Removal removal;
    removal.removed = count();
    removal.currentRemoved = m_current >= 0 && m_current < count();
    removal.emptied = true;
    ClearPlaylist();
    return removal;
  }
  return removeWhere([this](int index) { return m_marks.at(index); });
}

Playlist::Removal Playlist::RemoveMissing(const std::function<bool(const QString& path)>& exists) {
  return removeWhere([this, &exists](int index) { return !exists(m_entries.at(index).Path); });
}

void Playlist::InvertMarks() {
  if (m_marks.isEmpty()) return;
  for (bool& mark : m_marks) mark = !mark;
  emit marksChanged();
}

bool Playlist::MoveMarked(Direction direction) {
  const int n = count();
  const bool down = direction == Direction::Down;
  // A marked entry already at the edge stops the whole move, so the marked entries keep their
  // spacing.
  if (n == 0 || m_marks.at(down ? n - 1 : 0)) return false;
  if (!m_marks.contains(true)) return false;
  const int step = down ? 1 : -1;
  int current = m_current;
  // Walking from the edge the block moves towards, each marked entry changes places with
  // the unmarked neighbour in front of it.
  for (int i = down ? n - 2 : 1; down ? i >= 0 : i < n; i -= step) {
    if (!m_marks.at(i)) continue;
    const int to = i + step;
    // Moving B and C down in A B C D first swaps C with D, then B with D, and gives A D B C.
    m_entries.swapItemsAt(i, to);
    m_marks.swapItemsAt(i, to);
    if (current == i)
      current = to;
    else if (current == to)
      current = i;
  }
  emit entriesChanged();
  emit marksChanged();
  setCurrentIndex(current);
  return true;
}

Playlist::Removal Playlist::removeWhere(const std::function<bool(int index)>& remove) {
  Removal removal;
  int removedBeforeCurrent = 0;
  int kept = 0;
  for (int index = 0; index < count(); ++index) {
    if (remove(index)) {
      ++removal.removed;
      if (index < m_current) ++removedBeforeCurrent;
      if (index == m_current) removal.currentRemoved = true;
      continue;
    }
    if (kept != index) {
      // Writes only to places already tested, so the test still finds later entries and marks at
      // their old indexes.
      m_entries[kept] = std::move(m_entries[index]);
      m_marks[kept] = m_marks.at(index);
    }
    ++kept;
  }
  if (removal.removed == 0) return removal;
  m_entries.resize(kept);
  m_marks.resize(kept);
  recountTotal();

  // The entry after a removed current one takes its place; when none is left after it,
  // the new last entry does.
  int current = m_current - removedBeforeCurrent;
  // With five entries, current 3, removing 1 and 3 gives 2, the old entry 4. Removing 3 and 4
  // gives 3, which is past the end and becomes 2. When none is left it becomes -1.
  if (removal.currentRemoved && current >= kept) current = kept - 1;
  setCurrentIndex(current);
  emit entriesChanged();
  emit marksChanged();
  // Sent last, when entries, marks, total and index all agree again.
  if (removal.currentRemoved) emit currentEntryRemoved();
  return removal;
}

void Playlist::recountTotal() {
  m_totalSeconds = 0;
  for (const TPlaylistEntry& entry : m_entries) m_totalSeconds += entrySeconds(entry);
}
