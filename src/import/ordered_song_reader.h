#pragma once

#include <QThreadPool>
#include <deque>
#include <functional>
#include <future>
#include <optional>

#include "import/song_reader.h"

// Reads MP3 files on worker threads and hands the song records back in the order the
// files were submitted, so that the thread that inserts them keeps the order in which
// the files were found. At most `window` reads are in flight; the caller takes results
// from the front before submitting more.
class OrderedSongReader {
 public:
  using Reader = std::function<std::optional<TSongInfo>(const SongSource&)>;

  // `threads` < 1 takes the number of cores. `reader` defaults to ReadSongInfo.
  explicit OrderedSongReader(int threads = 0, int window = 64, Reader reader = {});
  // Waits for the reads in flight; their results are dropped.
  ~OrderedSongReader();
  OrderedSongReader(const OrderedSongReader&) = delete;
  OrderedSongReader& operator=(const OrderedSongReader&) = delete;

  void submit(const SongSource& source);

  bool isEmpty() const { return m_pending.empty(); }
  bool isFull() const { return int(m_pending.size()) >= m_window; }
  bool frontReady() const;

  // The oldest read's result. Waits for it when it is not ready, calling keepAlive
  // (when set) about every 50 ms meanwhile. Not to be called when isEmpty().
  std::optional<TSongInfo> takeFront(const std::function<void()>& keepAlive = {});

  // Waits for every read in flight and drops the results.
  void discardAll();

 private:
  QThreadPool m_pool;
  int m_window;
  Reader m_reader;
  std::deque<std::future<std::optional<TSongInfo>>> m_pending;
};
