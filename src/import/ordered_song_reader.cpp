#include "import/ordered_song_reader.h"

#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr std::chrono::milliseconds kKeepAliveInterval{50};

}  // namespace

// Files read together. Whoever claims the batch first (a worker or the caller) reads it;
// the other finds it claimed and leaves it.
class OrderedSongReader::Batch {
 public:
  explicit Batch(const Reader& reader) : m_reader(reader) {}

  std::vector<SongSource> sources;
  std::vector<Result> results;  // complete once isDone()
  bool dispatched = false;

  bool claim() { return !m_claimed.exchange(true); }
  bool isClaimed() const { return m_claimed.load(); }

  void read() {
    std::vector<Result> read;
    read.reserve(sources.size());
    for (const SongSource& source : sources) read.push_back(m_reader(source));
    std::lock_guard<std::mutex> lock(m_mutex);
    results = std::move(read);
    m_done = true;
    m_finished.notify_all();
  }

  bool isDone() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_done;
  }

  bool waitFor(std::chrono::milliseconds interval) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_finished.wait_for(lock, interval, [this] { return m_done; });
  }

  void wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_finished.wait(lock, [this] { return m_done; });
  }

 private:
  Reader m_reader;
  std::atomic<bool> m_claimed{false};
  mutable std::mutex m_mutex;
  std::condition_variable m_finished;
  bool m_done = false;
};

OrderedSongReader::OrderedSongReader(int threads, int window, Reader reader, int batchSize, bool callerReads)
    : m_window(qMax(1, window)),
      m_batchSize(qMax(1, batchSize)),
      m_callerReads(callerReads),
      m_reader(std::move(reader)) {
  m_pool.setMaxThreadCount(threads > 0 ? threads : qMax(1, QThread::idealThreadCount()));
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
  batch->dispatched = true;
  m_pool.start([batch]() {
    if (batch->claim()) batch->read();
  });
}

bool OrderedSongReader::frontReady() const {
  return !m_batches.empty() && m_batches.front()->dispatched && m_batches.front()->isDone();
}

bool OrderedSongReader::readOneBatch() {
  for (const std::shared_ptr<Batch>& batch : m_batches) {
    if (batch->dispatched && !batch->isClaimed() && batch->claim()) {
      batch->read();
      return true;
    }
  }
  return false;
}

OrderedSongReader::Result OrderedSongReader::takeFront(const std::function<void()>& keepAlive) {
  const std::shared_ptr<Batch> front = m_batches.front();
  if (!front->dispatched) dispatch(front);
  while (!front->isDone()) {
    if (m_callerReads && readOneBatch()) {
      if (keepAlive) keepAlive();
    } else if (!front->waitFor(kKeepAliveInterval) && keepAlive) {
      keepAlive();
    }
  }
  Result result = std::move(front->results[m_nextInFront++]);
  --m_waiting;
  if (m_nextInFront >= front->results.size()) {
    m_batches.pop_front();
    m_nextInFront = 0;
  }
  return result;
}

void OrderedSongReader::discardAll() {
  for (const std::shared_ptr<Batch>& batch : m_batches) {
    // A batch no worker has started is left unread.
    if (batch->dispatched && !batch->claim()) batch->wait();
  }
  m_batches.clear();
  m_nextInFront = 0;
  m_waiting = 0;
}
