/*
 * Turns SIGTERM and SIGINT into quitRequested(): the handler writes the signal's number as one
 * byte into a socket pair, and a notifier on the other end has the event loop read it. The
 * descriptors are global because a signal handler gets no object pointer, so only one instance can
 * be live at a time.
 */
#include "gui/core/quit_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

#include "gui/core/gui_log.h"

namespace {

int g_pipe[2] = {-1, -1};

void onSignal(int signalNumber) {
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  const unsigned char number = static_cast<unsigned char>(signalNumber);
  // Logging and emitting are not async-signal-safe, so the handler only passes the byte on and
  // readSignal() does the rest.
  [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &number, 1);
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
    qCWarning(lcGui) << "no socket pair for SIGTERM and SIGINT: they end the program without saving";
    return;
  }
  m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignal);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

QuitSignals::~QuitSignals() {
  if (!m_notifier) return;
  // The default actions come back before the descriptors close, so no handler can write to a
  // closed one.
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

void QuitSignals::readSignal() {
  unsigned char number = 0;
  if (::read(g_pipe[1], &number, 1) != 1) return;
  qCInfo(lcGui) << "signal" << number << "received: closing";
  emit quitRequested(number);
}
