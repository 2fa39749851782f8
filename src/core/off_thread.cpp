#include "core/off_thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/long_command.h"

namespace {

constexpr auto kLook = std::chrono::milliseconds(2);

// Ticks the command until `finished` (which waits up to kLook for the end) says so.
void keepAliveUntil(LongCommand& command, const std::function<bool()>& finished,
                    const std::function<int()>& progress, const std::function<void()>& stop) {
  int shown = 0;
  bool stopped = false;
  while (!finished()) {
    command.keepAlive(true);
    if (command.aborted() && !stopped) {
      stopped = true;
      if (stop) stop();
    }
    if (progress) {
      const int now = progress();
      if (now != shown) command.reportProgress(shown = now);
    }
  }
  if (progress && progress() != shown) command.reportProgress(progress());
}

}  // namespace

void WaitOffThread(LongCommand& command, const std::function<bool()>& done,
                   const std::function<int()>& progress, const std::function<void()>& stop) {
  auto finished = [&done] {
    if (done()) return true;
    std::this_thread::sleep_for(kLook);
    return done();
  };
  keepAliveUntil(command, finished, progress, stop);
}

void RunOffThread(LongCommand& command, const std::function<void(std::atomic<int>& progress)>& job,
                  const std::function<void()>& stop) {
  std::atomic<int> progress{0};
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::thread worker([&] {
    job(progress);
    const std::lock_guard<std::mutex> lock(mutex);
    done = true;
    ended.notify_one();
  });
  // Woken at once when the job ends: a short job costs no more than its thread.
  auto finished = [&] {
    std::unique_lock<std::mutex> lock(mutex);
    return ended.wait_for(lock, kLook, [&] { return done; });
  };
  keepAliveUntil(
      command, finished, [&progress] { return progress.load(); }, stop);
  worker.join();
}
