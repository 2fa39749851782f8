/*
 * Turns SIGINT and SIGTERM into a flag and a byte in a pipe. The command polls the flag, while a
 * watcher thread sleeps on the pipe and ends the process when the destructor's byte does not
 * follow the signal within the grace time. The flag and the pipe end are shared by the whole file
 * and set anew by the constructor, so two objects must not live at once.
 */
#include "cli/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "core/song_table.h"

namespace {

volatile std::sig_atomic_t firstSignal = 0;
int wakeFd = -1;

constexpr char kSignalled = 's';
constexpr char kEnded = 'e';

void onSignal(int number) {
  // A second signal leaves the first one's number, and so the exit status, as it was.
  if (firstSignal == 0) firstSignal = number;
  // write() may change errno, which the interrupted code may be about to read.
  const int saved = errno;
  if (wakeFd >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(wakeFd, &kSignalled, 1);
  }
  errno = saved;
}

void writeAll(int fd, const char* text) {
  size_t length = 0;
  while (text[length]) ++length;
  while (length > 0) {
    const ssize_t written = ::write(fd, text, length);
    if (written <= 0) return;
    text += written;
    length -= size_t(written);
  }
}

// Reads one byte; false when the pipe is closed or broken.
bool readByte(int fd, char& byte) {
  for (;;) {
    const ssize_t got = ::read(fd, &byte, 1);
    if (got == 1) return true;
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace

StopSignals::StopSignals(const char* lateStopText) : m_lateStopText(lateStopText) {
  // The flag and the pipe have to be ready before the handlers go in, as a signal may arrive at
  // once.
  firstSignal = 0;
  if (::pipe2(m_pipe, O_CLOEXEC) != 0) m_pipe[0] = m_pipe[1] = -1;
  wakeFd = m_pipe[1];
  struct sigaction action {};
  // sa_flags stays zero, without SA_RESTART, so a signal can end a blocking call with EINTR;
  // readByte() tries again for that reason.
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &m_oldInt);
  ::sigaction(SIGTERM, &action, &m_oldTerm);
  if (m_pipe[0] >= 0) m_watcher = std::thread([this] { watch(); });
  // A statement waiting for another program's lock gives up at the signal.
  SongTable::setWaitStop([] { return firstSignal != 0; });
}

StopSignals::~StopSignals() {
  SongTable::setWaitStop({});
  ::sigaction(SIGINT, &m_oldInt, nullptr);
  ::sigaction(SIGTERM, &m_oldTerm, nullptr);
  if (m_watcher.joinable()) {
    // Wakes the watcher in either of its waits. The join has to come before the pipe is closed,
    // because the watcher still reads from it.
    [[maybe_unused]] const ssize_t written = ::write(m_pipe[1], &kEnded, 1);
    m_watcher.join();
  }
  wakeFd = -1;
  for (int fd : m_pipe) {
    if (fd >= 0) ::close(fd);
  }
}

bool StopSignals::raised() const { return firstSignal != 0; }

int StopSignals::signal() const { return firstSignal; }

void StopSignals::watch() {
  char byte = 0;
  do {
    if (!readByte(m_pipe[0], byte)) return;
  } while (byte != kEnded && byte != kSignalled);
  if (byte == kEnded) return;

  // Signalled: the command has the grace time to end by itself.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGraceMs);
  for (;;) {
    // Worked out anew in each round, so a second signal's byte or an interrupted poll() does not
    // lengthen the grace time.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd wait{m_pipe[0], POLLIN, 0};
    if (::poll(&wait, 1, int(left.count())) > 0 && readByte(m_pipe[0], byte) && byte == kEnded) return;
  }
  // _exit() runs no destructors or exit handlers, which might wait for the blocked command.
  // SIGINT, number 2, gives the status 130.
  writeAll(STDERR_FILENO, m_lateStopText);
  ::_exit(128 + firstSignal);
}
