#pragma once

#include <QThreadPool>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "import/song_reader.h"

// Reads MP3 files on worker threads and hands the song records back in the order the
// files were submitted, so that the thread that inserts them keeps the order in which
// the files were found. Files go to the workers in batches (waking a worker costs more
// than reading a small file); a batch that is not full yet goes as soon as one of its
// results is asked for. A caller that needs a batch that no worker has started yet may
// read it itself, so that a busy machine does not leave it waiting. At most `window`
// files wait; the caller takes results from the front before submitting more.
class OrderedSongReader {
 public:
  using Reader = std::function<std::optional<TSongInfo>(const SongSource&)>;
  using Result = std::optional<TSongInfo>;

  // `threads` < 1 takes the number of cores, one fewer when the caller reads too.
  // `reader` defaults to ReadSongInfo.
  // `callerReads`: takeFront reads the batch it needs itself when no worker has started
  // it (a window thread had better only wait: a batch from a slow disk takes long).
  explicit OrderedSongReader(int threads = 0, int window = 128, Reader reader = {}, int batchSize = 16,
                             bool callerReads = true);
  // Waits for the reads in flight; their results are dropped.
  ~OrderedSongReader();
  OrderedSongReader(const OrderedSongReader&) = delete;
  OrderedSongReader& operator=(const OrderedSongReader&) = delete;

  void submit(const SongSource& source);

  bool isEmpty() const { return m_waiting == 0; }
  bool isFull() const { return m_waiting >= m_window; }
  // The oldest file's result is there without waiting.
  bool frontReady() const;

  // Reads or waits for the oldest file's result, calling keepAlive (when set) about every
  // 50 ms meanwhile; false, without the result, as soon as `stop` (when set) says so.
  // Not to be called when isEmpty().
  bool waitForFront(const std::function<void()>& keepAlive = {}, const std::function<bool()>& stop = {});
  // The oldest file's result, read or waited for as waitForFront does.
  Result takeFront(const std::function<void()>& keepAlive = {});

  // Waits for every read in flight and drops every result.
  void discardAll();
  // Drops every result without waiting: files not started stay unread, reads in flight
  // end on their own (the destructor waits for them).
  void abandonAll();

 private:
  class Batch;

  void dispatch(const std::shared_ptr<Batch>& batch);

  QThreadPool m_pool;
  int m_window;
  int m_batchSize;
  bool m_callerReads;
  Reader m_reader;
  std::deque<std::shared_ptr<Batch>> m_batches;
  size_t m_nextInFront = 0;
  int m_waiting = 0;
};
