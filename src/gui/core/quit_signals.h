#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT (a logout, `kill`, Ctrl+C in the terminal) reach the program as
// quitRequested() on the user-interface thread, so that it can close its main window as
// the close box does and keep its settings. From the first signal on the default
// actions are back: a second signal ends a program that does not close.
class QuitSignals : public QObject {
  Q_OBJECT

 public:
  explicit QuitSignals(QObject* parent = nullptr);
  ~QuitSignals() override;

 signals:
  void quitRequested(int signalNumber);

 private:
  void readSignal();

  QSocketNotifier* m_notifier = nullptr;
};
