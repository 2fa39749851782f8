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

namespace {

// Runs `job` on a thread of its own while `waitWith` runs here, given a test of its end
// that waits up to kLook (and is woken at once when the job ends: a short job costs no
// more than its thread).
void runBeside(const std::function<void()>& job,
               const std::function<void(const std::function<bool()>& finished)>& waitWith) {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::thread worker([&] {
    job();
    const std::lock_guard<std::mutex> lock(mutex);
    done = true;
    ended.notify_one();
  });
  waitWith([&] {
    std::unique_lock<std::mutex> lock(mutex);
    return ended.wait_for(lock, kLook, [&] { return done; });
  });
  worker.join();
}

}  // namespace

void RunOffThread(LongCommand& command, const std::function<void(std::atomic<int>& progress)>& job,
                  const std::function<void()>& stop) {
  std::atomic<int> progress{0};
  runBeside([&] { job(progress); },
            [&](const std::function<bool()>& finished) {
              keepAliveUntil(
                  command, finished, [&progress] { return progress.load(); }, stop);
            });
}

void RunAsking(const std::function<void()>& job, const std::function<bool()>& ask) {
  if (!ask) return job();
  runBeside(job, [&ask](const std::function<bool()>& finished) {
    while (!finished()) ask();
  });
}
