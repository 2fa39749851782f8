#pragma once

#include <QElapsedTimer>
#include <functional>

// What a running long command (import, listing, copy, conversion) has from whoever runs
// it: somewhere to report its progress, a tick that keeps the program alive, and the
// abort flag. The command calls these on the thread that runs it; the runner supplies
// the hooks (windows: status bar, repaint, "Preruš"; sonarch-cli and tests: their own).
class LongCommand {
 public:
  struct Hooks {
    // Songs (or other units) done so far.
    std::function<void(int done)> progress;
    // Lets the user interface breathe; may set the abort flag through requestAbort().
    std::function<void()> keepAlive;
  };

  LongCommand() = default;
  explicit LongCommand(Hooks hooks) : m_hooks(std::move(hooks)) {}
  LongCommand(const LongCommand&) = delete;
  LongCommand& operator=(const LongCommand&) = delete;

  // Reports the count and ticks.
  void reportProgress(int done);
  // Ticks the keep-alive hook at most every `kTickMs` unless forced.
  void keepAlive(bool force = false);
  bool aborted() const { return m_aborted; }
  void requestAbort() { m_aborted = true; }
  int progress() const { return m_done; }

  static constexpr int kTickMs = 30;

 private:
  Hooks m_hooks;
  QElapsedTimer m_sinceTick;
  int m_done = 0;
  bool m_aborted = false;
};
