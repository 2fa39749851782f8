#include "import/ordered_song_reader.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr std::chrono::milliseconds kKeepAliveInterval{50};

}  // namespace

// Files read together. Workers and the caller take its files one at a time, so that a
// caller that needs the batch never waits for more than the files already being read.
class OrderedSongReader::Batch {
 public:
  explicit Batch(const Reader& reader) : m_reader(reader) {}

  std::vector<SongSource> sources;  // not to be changed once dispatched
  std::vector<Result> results;      // complete once isDone()
  bool dispatched = false;

  void prepare() { results.resize(sources.size()); }

  // Reads files of the batch until none is left to take.
  void read() {
    const size_t count = sources.size();
    for (size_t i = m_next.fetch_add(1); i < count; i = m_next.fetch_add(1)) {
      Result result = m_reader(sources[i]);
      std::lock_guard<std::mutex> lock(m_mutex);
      results[i] = std::move(result);
      // Waking the waiting caller for every file would cost more than the file.
      if (++m_finished == count || m_cancelling) m_finishedSome.notify_all();
    }
  }

  bool isDone() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished == sources.size();
  }

  bool waitFor(std::chrono::milliseconds interval) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_finishedSome.wait_for(lock, interval, [this] { return m_finished == sources.size(); });
  }

  // Leaves the files nobody has taken unread; answers how many were taken.
  size_t abandon() { return std::min(m_next.exchange(sources.size()), sources.size()); }

  // Leaves the files nobody has taken unread and waits for the ones being read.
  void cancel() {
    const size_t taken = abandon();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cancelling = true;
    m_finishedSome.wait(lock, [&] { return m_finished >= taken; });
  }

 private:
  Reader m_reader;
  std::atomic<size_t> m_next{0};
  mutable std::mutex m_mutex;
  std::condition_variable m_finishedSome;
  size_t m_finished = 0;
  bool m_cancelling = false;
};

OrderedSongReader::OrderedSongReader(int threads, int window, Reader reader, int batchSize, bool callerReads)
    : m_window(qMax(1, window)),
      m_batchSize(qMax(1, batchSize)),
      m_callerReads(callerReads),
      m_reader(std::move(reader)) {
  // A caller that reads too is a reader of its own: one worker fewer keeps it from being
  // pushed off its core by its own workers.
  const int cores = QThread::idealThreadCount();
  m_pool.setMaxThreadCount(threads > 0 ? threads : qMax(1, m_callerReads ? cores - 1 : cores));
  // Idle workers stay for the whole command instead of being started per batch.
  m_pool.setExpiryTimeout(-1);
  if (!m_reader) m_reader = [](const SongSource& source) { return ReadSongInfo(source); };
}

OrderedSongReader::~OrderedSongReader() {
  discardAll();
  m_pool.waitForDone();
}

void OrderedSongReader::submit(const SongSource& source) {
  if (m_batches.empty() || m_batches.back()->dispatched)
    m_batches.push_back(std::make_shared<Batch>(m_reader));
  const std::shared_ptr<Batch>& batch = m_batches.back();
  batch->sources.push_back(source);
  ++m_waiting;
  if (int(batch->sources.size()) >= m_batchSize) dispatch(batch);
}

void OrderedSongReader::dispatch(const std::shared_ptr<Batch>& batch) {
  batch->prepare();
  batch->dispatched = true;
  m_pool.start([batch]() { batch->read(); });
}

bool OrderedSongReader::frontReady() const {
  return !m_batches.empty() && m_batches.front()->dispatched && m_batches.front()->isDone();
}

bool OrderedSongReader::waitForFront(const std::function<void()>& keepAlive,
                                     const std::function<bool()>& stop) {
  const std::shared_ptr<Batch> front = m_batches.front();
  if (!front->dispatched) dispatch(front);
  // The files of the batch needed next that no worker has taken yet: reading them here
  // is quicker than waiting for busy or sleeping workers.
  if (m_callerReads) front->read();
  while (!front->isDone()) {
    if (stop && stop()) return false;
    if (!front->waitFor(kKeepAliveInterval) && keepAlive) keepAlive();
  }
  return true;
}

OrderedSongReader::Result OrderedSongReader::takeFront(const std::function<void()>& keepAlive) {
  waitForFront(keepAlive);
  const std::shared_ptr<Batch> front = m_batches.front();
  Result result = std::move(front->results[m_nextInFront++]);
  --m_waiting;
  if (m_nextInFront >= front->results.size()) {
    m_batches.pop_front();
    m_nextInFront = 0;
  }
  return result;
}

void OrderedSongReader::abandonAll() {
  for (const std::shared_ptr<Batch>& batch : m_batches) {
    if (batch->dispatched) batch->abandon();
  }
  m_batches.clear();
  m_nextInFront = 0;
  m_waiting = 0;
}

void OrderedSongReader::discardAll() {
  for (const std::shared_ptr<Batch>& batch : m_batches) {
    if (batch->dispatched) batch->cancel();
  }
  m_batches.clear();
  m_nextInFront = 0;
  m_waiting = 0;
}
