#pragma once

#include <csignal>
#include <thread>

#include "core/long_command.h"

// SIGINT and SIGTERM for one running command. The command sees the signal through
// raised() and stops cleanly, keeping what it committed; a statement waiting for a lock
// gives up its wait at the signal. Should it not have ended within
// kGraceMs of the signal (a read that the system does not give back), the process ends
// there with a line on standard error and the status 128 + the signal: everything
// committed is in the database file already.
class StopSignals {
 public:
  static constexpr int kGraceMs = 800;

  // lateStopText: the line written when the grace time runs out.
  explicit StopSignals(
      const char* lateStopText =
          "sonarch-cli: stopped while a file was still being read; every committed batch is kept\n");
  // Puts the previous handlers back; from then on a signal acts as it did before.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  bool raised() const;
  // The signal that arrived first; 0 while none has.
  int signal() const;
  // 128 + signal(): the status of a command that a signal stopped.
  int exitStatus() const { return 128 + signal(); }

 private:
  void watch();

  const char* m_lateStopText;
  int m_pipe[2] = {-1, -1};
  struct sigaction m_oldInt {};
  struct sigaction m_oldTerm {};
  std::thread m_watcher;
};

// A long command that stops at its next keep-alive tick once one of the signals came.
class SignalStoppedCommand : public LongCommand {
 public:
  explicit SignalStoppedCommand(const StopSignals& stopSignals)
      : LongCommand(Hooks{{}, [this, &stopSignals] {
                            if (stopSignals.raised()) requestAbort();
                          }}) {}
};
