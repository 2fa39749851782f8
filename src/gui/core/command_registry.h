#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class Catalogue;
class QAction;
class QWidget;

// Who may run which command when. A controller connects each command it carries here:
// the handler runs through RunCommand, and the command counts as built. A command that
// no controller connected stays disabled whatever its rule says, so nothing looks
// available and then does nothing.
//
// While a long command runs (busy), every command marked ChangesData and every guarded
// widget is disabled, whatever its rule: they would change the open database, the
// current table or the tree under the running command.
class CommandRegistry : public QObject {
  Q_OBJECT

 public:
  enum class Scope { ReadsOnly, ChangesData };

  CommandRegistry(Catalogue& catalogue, QObject* parent = nullptr);

  // Runs `handler` when `command` is triggered. A trigger that arrives while busy on a
  // ChangesData command is refused.
  void connect(QAction* command, Scope scope, std::function<void()> handler);
  // Runs a handler of a signal that is not a command's trigger (a node chosen, a title
  // clicked) behind the same error boundary.
  void run(const QString& name, const std::function<void()>& handler);
  // A widget (the tree) whose use changes the current table: disabled while busy.
  void guard(QWidget* widget);

  // The command's own rule; the command is enabled when the rule allows it, it is
  // built, and it is not held by a running command.
  void setEnabled(QAction* command, bool rule);
  bool isBuilt(const QAction* command) const;
  // Whether a ChangesData command could start now.
  bool mayChangeData() const { return !m_busy; }

  bool busy() const { return m_busy; }
  void setBusy(bool busy);

 signals:
  // A command of a menu item or button is about to run.
  void commandStarting();

 private:
  struct Entry {
    bool built = false;
    bool changesData = false;
    bool rule = false;
  };
  void apply(QAction* command);

  Catalogue& m_catalogue;
  QHash<const QAction*, Entry> m_entries;
  QList<QPointer<QAction>> m_guardedCommands;
  QList<QPointer<QWidget>> m_guardedWidgets;
  bool m_busy = false;
};
