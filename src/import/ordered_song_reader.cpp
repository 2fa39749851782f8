#include "import/ordered_song_reader.h"

#include <QThread>
#include <chrono>
#include <memory>

namespace {

constexpr std::chrono::milliseconds kKeepAliveInterval{50};

}  // namespace

OrderedSongReader::OrderedSongReader(int threads, int window, Reader reader)
    : m_window(qMax(1, window)), m_reader(std::move(reader)) {
  m_pool.setMaxThreadCount(threads > 0 ? threads : qMax(1, QThread::idealThreadCount()));
  // Idle workers stay for the whole command instead of being started per file.
  m_pool.setExpiryTimeout(-1);
  if (!m_reader) m_reader = [](const SongSource& source) { return ReadSongInfo(source); };
}

OrderedSongReader::~OrderedSongReader() { discardAll(); }

void OrderedSongReader::submit(const SongSource& source) {
  auto task = std::make_shared<std::packaged_task<std::optional<TSongInfo>()>>(
      [reader = m_reader, source]() { return reader(source); });
  m_pending.push_back(task->get_future());
  m_pool.start([task]() { (*task)(); });
}

bool OrderedSongReader::frontReady() const {
  return !m_pending.empty() &&
         m_pending.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::optional<TSongInfo> OrderedSongReader::takeFront(const std::function<void()>& keepAlive) {
  std::future<std::optional<TSongInfo>> front = std::move(m_pending.front());
  m_pending.pop_front();
  if (keepAlive) {
    while (front.wait_for(kKeepAliveInterval) != std::future_status::ready) keepAlive();
  }
  return front.get();
}

void OrderedSongReader::discardAll() {
  for (auto& pending : m_pending) pending.wait();
  m_pending.clear();
}
