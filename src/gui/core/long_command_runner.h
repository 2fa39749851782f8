#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class CommandRegistry;
class LongCommand;
class QWidget;
class TWaitForm;

// What the runner shows while a command runs; it puts all of it back when the command ends.
struct LongCommandDisplay {
  // The wait window's line; empty keeps the line it has.
  QString waitText;
  // The status panel's text for a count of units done; none when empty.
  std::function<QString(int done)> progressText;
  // A progress display of the command's own (a progress bar), besides the text.
  std::function<void(int done)> showProgress;
  // A modal window that the command was started from: it is disabled while the command
  // runs, and the wait window is modal over it so that "Preruš" can still be pressed.
  QWidget* startedFrom = nullptr;
  // False for a command that shows its progress and its stop button in a window of its
  // own (the copy window): the wait window stays hidden.
  bool waitWindow = true;
  // The wait window comes up only when the command still runs after this long, so that
  // a command that is mostly quick (opening a song list) does not flash it.
  int waitWindowAfterMs = 0;
};

// Runs the long commands of the windows (import, listing, copy, conversion), one at a
// time. While one runs, the wait window is up, events get through (repaint, "Preruš"),
// the registry holds every command that changes data, and work that must not happen
// under the command (the activation refresh, closing the main window) waits for its end.
// This is the one place that lets events through inside a command.
class LongCommandRunner : public QObject {
  Q_OBJECT

 public:
  explicit LongCommandRunner(CommandRegistry& registry, QObject* parent = nullptr);

  // The wait window that run() shows; it belongs to the main window.
  void setWaitForm(TWaitForm* waitForm) { m_waitForm = waitForm; }

  // Where progress texts go (the main window's status panel); cleared when a command ends.
  void setStatusPanel(std::function<void(const QString&)> show) { m_statusPanel = std::move(show); }

  // Runs `work` with a LongCommand whose progress shows as the display says, and whose
  // keep-alive lets events through and reads "Preruš". False, without running, when
  // another command runs already. What `work` throws goes on to the caller, after the
  // runner has ended the command and put the window back.
  bool run(const QString& name, const LongCommandDisplay& display,
           const std::function<void(LongCommand&)>& work);

  bool isRunning() const { return m_running; }
  // Asks the running command to stop at its next step (as "Preruš" does).
  void requestAbort();

  // Runs `task` now when no command runs, else once the running command has ended and
  // its handler has returned. A task of the same key that is waiting already is not
  // queued twice.
  void whenIdle(const QString& key, std::function<void()> task);

 signals:
  void commandEnded();

 private:
  // The command itself, its progress going to `showProgress`.
  bool run(const QString& name, const std::function<void(int done)>& showProgress,
           const std::function<void(LongCommand&)>& work);
  void end();
  void runWaiting();

  CommandRegistry& m_registry;
  TWaitForm* m_waitForm = nullptr;
  std::function<void(const QString&)> m_statusPanel;
  LongCommand* m_command = nullptr;
  int m_waitWindowAfterMs = 0;
  bool m_running = false;
  bool m_abortRequested = false;
  QList<QPair<QString, std::function<void()>>> m_waiting;
};
