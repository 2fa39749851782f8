#pragma once

#include <atomic>
#include <functional>

class LongCommand;

// Waits until `done` answers true while this thread ticks the command's keep-alive (the
// window repaints, "Preruš" can be pressed) and reports the count that `progress`
// answers (none when empty). When the command is stopped meanwhile, `stop` is called
// once; the wait still lasts until `done`.
void WaitOffThread(LongCommand& command, const std::function<bool()>& done,
                   const std::function<int()>& progress, const std::function<void()>& stop);

// Runs `job` on a thread of its own and waits for it as WaitOffThread does, reporting
// what `job` counts in `progress`.
void RunOffThread(LongCommand& command, const std::function<void(std::atomic<int>& progress)>& job,
                  const std::function<void()>& stop);

// Runs `job` on a thread of its own while `ask` (a stop question whose asking keeps the
// window alive) is called every few milliseconds; its answers count only after the job.
// Without `ask`, the job runs here.
void RunAsking(const std::function<void()>& job, const std::function<bool()>& ask);
