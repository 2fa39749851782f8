/*
 * Runs one long command at a time on the calling thread while letting events through. The public
 * run() adapts the wait window, the starting window and the status panel, then calls the private
 * run(), which marks the runner busy, builds the LongCommand and calls the work. On the way out
 * end() clears the running state first, then Restore puts the display back. Tasks deferred by
 * whenIdle() start from a zero timer after that.
 */
#include "gui/core/long_command_runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "core/long_command.h"
#include "gui/core/command_registry.h"
#include "gui/core/gui_log.h"
#include "gui/core/wait_form.h"

LongCommandRunner::LongCommandRunner(CommandRegistry& registry, QObject* parent)
    : QObject(parent), m_registry(registry) {}

bool LongCommandRunner::run(const QString& name, const std::function<void(int done)>& showProgress,
                            const std::function<void(LongCommand&)>& work) {
  if (m_running) {
    qCWarning(lcGui) << "long command" << name << "refused: another one runs";
    return false;
  }
  qCInfo(lcGui) << "long command" << name << "starts";
  m_running = true;
  m_abortRequested = false;
  m_registry.setBusy(true);
  // A one-shot value from the public run(): it is taken and reset to 0 here, so it cannot carry
  // over to a later command.
  const int waitWindowAfterMs = std::exchange(m_waitWindowAfterMs, 0);
  QElapsedTimer sinceStart;
  sinceStart.start();
  // A "Preruš" pressed for an earlier command does not stop this one.
  if (m_waitForm) m_waitForm->Aborted = false;
  if (m_waitForm && waitWindowAfterMs == 0) m_waitForm->show();

  LongCommand::Hooks hooks;
  hooks.progress = showProgress;
  // The flags are read after the events ran, so a press of "Preruš" or a close request
  // stops the command at its next step.
  hooks.keepAlive = [this, &sinceStart, waitWindowAfterMs] {
    // With a delay of 500 ms, a command done after 300 ms never shows the window; a longer one
    // shows it at its first keep-alive from 500 ms on.
    if (m_waitForm && !m_waitForm->isVisible() && waitWindowAfterMs > 0 &&
        sinceStart.elapsed() >= waitWindowAfterMs)
      m_waitForm->show();
    QCoreApplication::processEvents();
    if (m_abortRequested || (m_waitForm && m_waitForm->Aborted)) m_command->requestAbort();
  };
  LongCommand command(std::move(hooks));
  m_command = &command;
  // Declared after `command` and so destroyed before it, on return or on a throw: m_command is
  // null again before the LongCommand it points to is gone.
  struct Ending {
    LongCommandRunner* runner;
    ~Ending() { runner->end(); }
  } ending{this};
  // Lets a wait window that was just shown paint itself before the work starts.
  QCoreApplication::processEvents();
  work(command);
  qCInfo(lcGui) << "long command" << name << (command.aborted() ? "stopped" : "ended") << "at"
                << command.progress();
  return true;
}

bool LongCommandRunner::run(const QString& name, const LongCommandDisplay& display,
                            const std::function<void(LongCommand&)>& work) {
  // Refused before anything is touched, since a nested call would otherwise change the display of
  // the command that still runs.
  if (m_running) {
    qCWarning(lcGui) << "long command" << name << "refused: another one runs";
    return false;
  }
  // Put back in every case, also when work throws.
  struct Restore {
    LongCommandRunner* runner = nullptr;
    TWaitForm* ownWait = nullptr;
    // Events run during the work, so the window may be deleted meanwhile; the QPointer is then
    // null and the destructor skips it.
    QPointer<TWaitForm> wait;
    QString waitText;
    Qt::WindowModality modality = Qt::NonModal;
    QPointer<QWidget> startedFrom;
    bool startedFromEnabled = true;
    std::function<void(const QString&)> statusPanel;
    bool showedProgress = false;
    ~Restore() {
      runner->m_waitForm = ownWait;
      if (wait) {
        wait->LabSprava->setText(waitText);
        wait->setWindowModality(modality);
      }
      if (startedFrom) startedFrom->setEnabled(startedFromEnabled);
      if (showedProgress && statusPanel) statusPanel(QString());
    }
  } restore;
  restore.runner = this;
  restore.ownWait = m_waitForm;
  // The private run() and end() act on m_waitForm only when it is set, so null keeps the window
  // out of this command; Restore brings the pointer back.
  if (!display.waitWindow) m_waitForm = nullptr;
  if (m_waitForm) {
    restore.wait = m_waitForm;
    restore.waitText = m_waitForm->LabSprava->text();
    restore.modality = m_waitForm->windowModality();
    if (!display.waitText.isEmpty()) m_waitForm->LabSprava->setText(display.waitText);
    if (display.startedFrom) m_waitForm->setWindowModality(Qt::ApplicationModal);
  }
  if (display.startedFrom) {
    restore.startedFrom = display.startedFrom;
    restore.startedFromEnabled = display.startedFrom->isEnabled();
    display.startedFrom->setEnabled(false);
  }
  m_waitWindowAfterMs = display.waitWindowAfterMs;
  restore.statusPanel = m_statusPanel;
  restore.showedProgress = bool(display.progressText) && bool(m_statusPanel);
  const bool showText = restore.showedProgress;
  std::function<void(int)> showProgress = [this, showText, display](int done) {
    if (showText && m_statusPanel) m_statusPanel(display.progressText(done));
    if (display.showProgress) display.showProgress(done);
  };
  return run(name, showProgress, work);
}

void LongCommandRunner::end() {
  // The state is cleared before commandEnded(), so a directly connected slot already sees
  // isRunning() as false.
  m_command = nullptr;
  m_running = false;
  if (m_waitForm) m_waitForm->hide();
  m_registry.setBusy(false);
  emit commandEnded();
  // The zero timer waits for an event loop, so the tasks run after this call chain and Restore
  // have finished.
  if (!m_waiting.isEmpty()) QTimer::singleShot(0, this, &LongCommandRunner::runWaiting);
}

// Without a running command this has no lasting effect, as the next run() resets the flag.
void LongCommandRunner::requestAbort() {
  m_abortRequested = true;
  if (m_command) m_command->requestAbort();
}

void LongCommandRunner::whenIdle(const QString& key, std::function<void()> task) {
  if (!m_running) {
    task();
    return;
  }
  // The first task queued under a key stays; a later one is dropped, not swapped in.
  for (const auto& waiting : std::as_const(m_waiting))
    if (waiting.first == key) return;
  qCInfo(lcGui) << key << "waits for the running long command";
  m_waiting.append({key, std::move(task)});
}

// takeFirst() removes a task before calling it, so the task may queue its own key again. The timer
// can also fire from processEvents() inside a newer command; m_running then leaves the queue to
// that command's end().
void LongCommandRunner::runWaiting() {
  // A task may start another long command; what it defers waits for that one.
  while (!m_waiting.isEmpty() && !m_running) m_waiting.takeFirst().second();
}
