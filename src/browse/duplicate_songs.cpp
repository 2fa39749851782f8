/*
 * Finds songs stored more than once, either by equal size and length or by artist and title with
 * case and accents folded away, and keeps the groups where SQL can reach them. FindDuplicateSongs
 * makes a small key per song, reads whole only the songs whose key repeats, then splits and sorts
 * the groups. StoreDuplicateGroups writes their numbers and positions into a scratch table. The
 * condition and order texts at the end read that table, so they can be used only between a
 * successful store and DropDuplicateGroups.
 */
#include "browse/duplicate_songs.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <string>
#include <vector>

#include "browse/browse_log.h"
#include "browse/sqlite_rows.h"
#include "browse/statement.h"
#include "core/off_thread.h"
#include "core/song_table.h"
#include "core/sort_keys.h"

namespace {

// The most by which sekundy may differ from the shortest song of a group; used only when comparing
// tags.
constexpr int kMaxLengthGap = 2;
constexpr char16_t kFieldSeparator = 0xFFFF;  // a noncharacter: never in a folded text
// How many rows pass between two calls of `aborted`: 65,536 here, 4,096 below.
constexpr int kAskEvery = 1 << 16;
constexpr int kAskWhileReading = 1 << 12;

// The folded form of every character of the basic plane, made once. Characters beyond
// it stand for themselves.
class FoldTable {
 public:
  // Entries below 0x80 and those of the surrogates stay empty. foldUtf8 folds ASCII itself and
  // must not look it up here, or the character would vanish from the key.
  FoldTable() : m_folded(0x10000) {
    for (char32_t c = 0x80; c < 0x10000; ++c) {
      if (c >= 0xD800 && c < 0xE000) continue;
      // Splits a character into its base and its marks, and the marks are then dropped: U+010C
      // becomes C and a caron, then "C", then "c". One character can give several, as the ligature
      // U+FB01 gives "fi", so an entry is a string.
      const QString decomposed = QString(QChar(char16_t(c))).normalized(QString::NormalizationForm_KD);
      QString bare;
      for (const QChar part : decomposed) {
        const QChar::Category category = part.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
            category != QChar::Mark_Enclosing)
          bare += part;
      }
      bare = bare.toCaseFolded();
      m_folded[c] = std::u16string(reinterpret_cast<const char16_t*>(bare.utf16()), size_t(bare.size()));
    }
  }
  const std::u16string& operator[](char16_t c) const { return m_folded[c]; }

 private:
  std::vector<std::u16string> m_folded;
};

const FoldTable& foldTable() {
  static const FoldTable table;
  return table;
}

// Feeds the folded UTF-16 units of UTF-8 text to `sink`. Invalid bytes stand for
// themselves.
template <class Sink>
void foldUtf8(QByteArrayView utf8, Sink& sink) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    const unsigned char b = *p;
    if (b < 0x80) {
      sink(char16_t(b >= 'A' && b <= 'Z' ? b + 32 : b));
      ++p;
      continue;
    }
    char32_t c = 0;
    int more = 0;
    // The lead byte tells how many bytes follow and holds the top bits. C4 8D: 4 from the lead,
    // shifted by six, plus 0x0D makes U+010D, which the table folds to "c".
    if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      more = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      more = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      more = 3;
    } else {
      sink(char16_t(b));
      ++p;
      continue;
    }
    // The text ends inside the character: the lead byte goes out alone and reading resumes at the
    // next byte, so nothing past the end is touched.
    if (end - p <= more) {
      sink(char16_t(b));
      ++p;
      continue;
    }
    ++p;
    for (int i = 0; i < more; ++i) c = (c << 6) | (*p++ & 0x3F);
    if (c < 0x10000) {
      for (const char16_t unit : foldTable()[char16_t(c)]) sink(unit);
    } else {
      // Beyond the basic plane the character is passed on unfolded as a surrogate pair: U+1F600
      // gives D83D DE00.
      c -= 0x10000;
      sink(char16_t(0xD800 + (c >> 10)));
      sink(char16_t(0xDC00 + (c & 0x3FF)));
    }
  }
}

// A sink for foldUtf8 that keeps only a running hash, so no string is made per song. The hashes
// live within one search and are not stored.
struct Fnv {
  quint64 hash = 1469598103934665603ULL;
  void operator()(char16_t unit) {
    hash = (hash ^ unit) * 1099511628211ULL;
    hash = (hash ^ (unit >> 8)) * 1099511628211ULL;
  }
};

struct Text {
  QString text;
  void operator()(char16_t unit) { text += QChar(unit); }
};

// The separator keeps "ab" and "c" apart from "a" and "bc". Equal folded tags always give equal
// hashes; the reverse isn't certain, so FindDuplicateSongs compares the texts again.
quint64 tagsHash(QByteArrayView artist, QByteArrayView title) {
  Fnv fnv;
  foldUtf8(artist, fnv);
  fnv(kFieldSeparator);
  foldUtf8(title, fnv);
  return fnv.hash;
}

// Kept for every song that takes part, hence just numbers. The key is the tags' hash, or size and
// length together.
struct Candidate {
  quint64 key;
  qint32 sekundy;
  int id;
};

// The details of these songs (ids ascending), by id. Many of them are read in one pass
// over their range of ids, few by looking each one up.
// False on a failure (*error says why); true with *stopped set when `aborted` said so.
bool readSongs(SongTable& table, const std::vector<int>& ids, size_t rowsScanned,
               QHash<int, DuplicateSong>& songs, QString* error, const std::function<bool()>& aborted,
               bool* stopped) {
  if (ids.empty()) return true;
  // Each song read makes its texts: asked far more often than in the first pass.
  int kept = 0;
  auto stopNow = [&] { return aborted && ++kept % kAskWhileReading == 0 && (*stopped = aborted()); };
  // With 1,000,000 rows scanned, the single pass is taken from 62,501 ids on.
  const bool onePass = ids.size() * 16 > rowsScanned;
  Statement statement(QStringLiteral(
      "select skladba_id, serial, disklab, interpret, skladba, sekundy, velkost, subor from songs"));
  if (onePass) {
    statement.addLine(QStringLiteral(" where skladba_id between :first and :last order by skladba_id"));
    statement.bind(QStringLiteral("first"), ids.front());
    statement.bind(QStringLiteral("last"), ids.back());
  } else {
    statement.addLine(QStringLiteral(" where skladba_id = :id"));
    // A placeholder; each lookup below binds its own id.
    statement.bind(QStringLiteral("id"), 0);
  }
  SqliteRows rows(table.database(), statement);
  auto keep = [&rows, &songs] {
    DuplicateSong song;
    song.id = int(rows.integer(0));
    song.serial = qint32(rows.integer(1));
    song.disklab = rows.text(2);
    song.interpret = rows.text(3);
    song.skladba = rows.text(4);
    song.sekundy = qint32(rows.integer(5));
    song.velkost = qint32(rows.integer(6));
    song.subor = rows.text(7);
    songs.insert(song.id, song);
  };
  if (onePass) {
    // Rows and ids both ascend, so one walk matches them. Rows not asked for are passed over, and
    // the walk ends with the last id wanted.
    auto wanted = ids.cbegin();
    while (wanted != ids.cend() && rows.next()) {
      const int id = int(rows.integer(0));
      while (wanted != ids.cend() && *wanted < id) ++wanted;  // gone meanwhile
      if (wanted != ids.cend() && *wanted == id) keep();
      if (stopNow()) return true;
    }
  } else {
    for (const int id : ids) {
      if (!rows.rebind(QStringLiteral(":id"), qint64(id))) break;
      // No row and no error means the song is gone meanwhile: it is left out of `songs`.
      if (rows.next()) {
        keep();
        if (stopNow()) return true;
      } else if (!rows.ok()) {
        break;
      }
    }
  }
  // next() is false at the end of the rows and on a failure alike, so the two are told apart here.
  if (!rows.ok()) {
    *error = rows.error();
    return false;
  }
  return true;
}

// Splits songs of one key, sorted by length, into groups whose lengths lie within the
// gap of their first (shortest) song.
void splitByLength(const QList<DuplicateSong>& sorted, int gap, QList<DuplicateGroup>& groups) {
  // Lengths 180, 182 and 183 with a gap of 2 give the group 180, 182. 183 is 3 away from the
  // first, so it starts anew, and being alone it is dropped.
  for (qsizetype start = 0; start < sorted.size();) {
    qsizetype end = start + 1;
    while (end < sorted.size() && sorted[end].sekundy - sorted[start].sekundy <= gap) ++end;
    if (end - start > 1) groups.append(sorted.mid(start, end - start));
    start = end;
  }
}

}  // namespace

// Folds just as tagsHash does; the two must stay alike, or songs brought together by hash would be
// parted wrongly.
QString weakestStrengthKey(const QString& text) {
  Text folded;
  foldUtf8(text.toUtf8(), folded);
  return folded.text;
}

// Check `error` and `stopped` before using the groups: a search stopped late can return with some
// of them already filled in.
DuplicateSearch FindDuplicateSongs(SongTable& table, const NodePath& path, const FilterOptions& options,
                                   DuplicateMode mode, const std::function<bool()>& aborted) {
  DuplicateSearch search;
  // One pass over the songs keeps a key per song; only songs whose key occurs twice are
  // read whole.
  Statement statement(QStringLiteral("select skladba_id, sekundy, velkost, interpret, skladba from songs d"));
  AddNodeFilter(path, options, statement);
  std::vector<Candidate> candidates;
  {
    SqliteRows rows(table.database(), statement);
    int read = 0;
    while (rows.next()) {
      if (++read % kAskEvery == 0 && aborted && aborted()) {
        search.stopped = true;
        return search;
      }
      const qint32 sekundy = qint32(rows.integer(1));
      if (mode == DuplicateMode::Size) {
        const qint64 velkost = rows.integer(2);
        // Songs without a size would otherwise match each other merely by having the same length.
        if (velkost <= 0) continue;
        // Size in the upper half, length in the lower, so keys are equal only when both are. The
        // cast to quint32 keeps a negative length from spilling its sign bits into the size.
        candidates.push_back({(quint64(velkost) << 32) | quint32(sekundy), sekundy, int(rows.integer(0))});
      } else {
        candidates.push_back({tagsHash(rows.utf8(3), rows.utf8(4)), sekundy, int(rows.integer(0))});
      }
    }
    if (!rows.ok()) {
      search.error = rows.error();
      return search;
    }
  }
  // Sorting a million candidates, or the songs of a million groups, is one call: it runs
  // beside, while the one who asks keeps the window alive.
  std::vector<std::pair<size_t, size_t>> runs;
  std::vector<int> ids;
  // The work fills `runs` and `ids` by reference, and the code below relies on it being finished
  // when RunAsking returns.
  RunAsking(
      [&] {
        // Equal keys become neighbours, and within a key the lengths ascend, as splitByLength
        // needs. The id settles ties, so the order is always the same.
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
          return a.key != b.key           ? a.key < b.key
                 : a.sekundy != b.sekundy ? a.sekundy < b.sekundy
                                          : a.id < b.id;
        });

        // Runs of one key with at least two songs.
        for (size_t start = 0; start < candidates.size();) {
          size_t end = start + 1;
          while (end < candidates.size() && candidates[end].key == candidates[start].key) ++end;
          if (end - start > 1) {
            // Half-open positions in `candidates`. They are noted because sorting the ids below
            // loses which song belongs to which run.
            runs.emplace_back(start, end);
            for (size_t i = start; i < end; ++i) ids.push_back(candidates[i].id);
          }
          start = end;
        }
        // In the table's order: one page read serves the songs that lie on it.
        std::sort(ids.begin(), ids.end());
      },
      aborted);
  QHash<int, DuplicateSong> songs;
  songs.reserve(qsizetype(ids.size()));
  if (!readSongs(table, ids, candidates.size(), songs, &search.error, aborted, &search.stopped) ||
      search.stopped)
    return search;

  for (const auto& [start, end] : runs) {
    if (aborted && aborted()) {
      search.stopped = true;
      return search;
    }
    QList<DuplicateSong> run;
    // Taken out of the table of songs read: each song's texts are then freed once, with its group.
    for (size_t i = start; i < end; ++i) {
      const auto found = songs.find(candidates[i].id);
      // Deleted between the two reads. The run may thus shrink to one song or none, which is why
      // sizes are tested again below.
      if (found == songs.end()) continue;
      run.append(std::move(found.value()));
      songs.erase(found);
    }
    if (mode == DuplicateMode::Size) {
      if (run.size() > 1) search.groups.append(run);
      continue;
    }
    // A hash names a key: songs whose texts differ after all part here.
    QHash<QString, QList<DuplicateSong>> byKey;
    // QHash keeps no order, so the keys are noted as they first appear. Songs are appended in the
    // run's order, which leaves each list sorted by length.
    QStringList order;
    for (const DuplicateSong& song : run) {
      const QString key =
          weakestStrengthKey(song.interpret) + QChar(kFieldSeparator) + weakestStrengthKey(song.skladba);
      if (!byKey.contains(key)) order << key;
      byKey[key].append(song);
    }
    for (const QString& key : order) splitByLength(byKey.value(key), kMaxLengthGap, search.groups);
  }

  // The sort keys are made once per group and not at each comparison; `index` leads back to the
  // group.
  struct Ordered {
    QByteArray artist;
    QByteArray title;
    int firstId;
    qsizetype index;
  };
  std::vector<Ordered> order;
  RunAsking(
      [&] {
        for (DuplicateGroup& group : search.groups) {
          // Has to run before the loop below, since a group takes its artist, title and id from
          // the song that comes first here.
          std::sort(group.begin(), group.end(), [](const DuplicateSong& a, const DuplicateSong& b) {
            if (const int c = a.disklab.compare(b.disklab, Qt::CaseInsensitive)) return c < 0;
            if (a.subor != b.subor) return a.subor < b.subor;
            return a.id < b.id;
          });
        }
        order.reserve(size_t(search.groups.size()));
        for (qsizetype i = 0; i < search.groups.size(); ++i) {
          // Safe on an empty list it would not be, but each group holds at least two songs.
          const DuplicateSong& first = search.groups[i].first();
          order.push_back({sortKey(first.interpret), sortKey(first.skladba), first.id, i});
        }
        std::sort(order.begin(), order.end(), [](const Ordered& a, const Ordered& b) {
          if (a.artist != b.artist) return a.artist < b.artist;
          if (a.title != b.title) return a.title < b.title;
          return a.firstId < b.firstId;
        });
      },
      aborted);
  QList<DuplicateGroup> sorted;
  sorted.reserve(search.groups.size());
  for (const Ordered& o : order) sorted.append(std::move(search.groups[o.index]));
  search.groups = std::move(sorted);
  return search;
}

bool StoreDuplicateGroups(SongTable& table, const QList<DuplicateGroup>& groups, QString* error,
                          const std::function<void()>& tick) {
  QSqlQuery query(table.database());
  auto fail = [&] {
    // Read first, because finish and rollback may replace the query's last error.
    const QString why = query.lastError().text();
    qCWarning(lcBrowse) << "duplicate groups not kept:" << why;
    if (error) *error = why;
    query.finish();
    table.rollback();
    return false;
  };
  // In the table's scratch database, so that a side connection reads the groups too.
  QString attachError;
  if (!table.attachScratch(&attachError)) {
    if (error) *error = attachError;
    return false;
  }
  // Fails if the scratch database already holds the table, so the groups of an earlier search must
  // be gone by now.
  if (!query.exec(QStringLiteral("create table sonarch_scratch.sonarch_duplicates("
                                 "skladba_id integer primary key, grp integer, pos integer)")))
    return fail();
  if (!table.transaction()) return fail();
  // The song's id is the primary key: should a song come twice, its first group stands and the
  // second insert does nothing.
  if (!query.prepare(QStringLiteral(
          "insert or ignore into sonarch_scratch.sonarch_duplicates(skladba_id, grp, pos) values(?, ?, ?)")))
    return fail();
  // Runs on through all groups: if group 0 has three songs, at 0 to 2, group 1 starts at 3.
  int position = 0;
  for (qsizetype group = 0; group < groups.size(); ++group) {
    for (const DuplicateSong& song : groups[group]) {
      query.bindValue(0, song.id);
      query.bindValue(1, int(group));
      query.bindValue(2, position++);
      if (!query.exec()) return fail();
      if (tick && position % 4096 == 0) tick();
    }
  }
  query.finish();
  // This failure is reported by the table and not by the query, so it doesn't go through fail().
  if (!table.commit()) {
    if (error) *error = table.lastError();
    table.rollback();
    return false;
  }
  return true;
}

void DropDuplicateGroups(SongTable& table) { table.detachScratch(); }

// The join with songs counts only members that still exist. When one song of a pair is deleted,
// the count falls to 1 and the other is no longer listed.
QString duplicateGroupsCondition() {
  return QStringLiteral(
      " skladba_id in (select g.skladba_id from sonarch_scratch.sonarch_duplicates g where g.grp in"
      " (select h.grp from sonarch_scratch.sonarch_duplicates h join songs s on s.skladba_id = h.skladba_id"
      " group by h.grp having count(*) > 1))");
}

// The group comes first, so its songs stay together, then the caller's own order, then the stored
// position to settle ties. "order by velkost desc" becomes group, velkost desc, position; an empty
// clause leaves group, position. The query must name its songs table d.
QString duplicateGroupsOrder(const QString& sortClause) {
  static const QString kOrderBy = QStringLiteral(" order by ");
  const QString group = QStringLiteral(
      "(select g.grp from sonarch_scratch.sonarch_duplicates g where g.skladba_id = d.skladba_id)");
  const QString position = QStringLiteral(
      "(select g.pos from sonarch_scratch.sonarch_duplicates g where g.skladba_id = d.skladba_id)");
  QString own = sortClause.trimmed();
  if (own.startsWith(kOrderBy.trimmed(), Qt::CaseInsensitive))
    own = own.mid(kOrderBy.trimmed().size()).trimmed();
  return kOrderBy + group + (own.isEmpty() ? QString() : QStringLiteral(", ") + own) + QStringLiteral(", ") +
         position;
}
