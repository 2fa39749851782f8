/*
 * Works out whether each action is enabled from three flags kept per action (rule, built,
 * changesData) and one shared busy flag. connect, setEnabled and setBusy change these inputs and
 * then call apply, which alone sets the action's state, so a rule may be given before or after the
 * command is connected. A trigger passes the busy check, then commandStarting, then RunCommand.
 */
#include "gui/core/command_registry.h"

#include <QAction>
#include <QWidget>

#include "gui/core/command_boundary.h"
#include "gui/core/gui_log.h"

CommandRegistry::CommandRegistry(Catalogue& catalogue, QObject* parent)
    : QObject(parent), m_catalogue(catalogue) {}

void CommandRegistry::connect(QAction* command, Scope scope, std::function<void()> handler) {
  // An entry that setEnabled made earlier is reused here and keeps its rule; otherwise a new one
  // starts with the rule false.
  Entry& entry = m_entries[command];
  entry.built = true;
  entry.changesData = scope == Scope::ChangesData;
  if (entry.changesData) m_guardedCommands << command;
  QObject::connect(command, &QAction::triggered, this, [this, command, scope, handler = std::move(handler)] {
    if (scope == Scope::ChangesData && m_busy) {
      qCInfo(lcGui) << "refused while a long command runs:" << command->objectName();
      return;
    }
    emit commandStarting();
    RunCommand(m_catalogue, command->objectName(), handler);
  });
  apply(command);
}

void CommandRegistry::run(const QString& name, const std::function<void()>& handler) {
  RunCommand(m_catalogue, name, handler);
}

void CommandRegistry::guard(QWidget* widget) {
  m_guardedWidgets << widget;
  if (m_busy) widget->setEnabled(false);
}

void CommandRegistry::setEnabled(QAction* command, bool rule) {
  if (!command) return;
  m_entries[command].rule = rule;
  apply(command);
}

bool CommandRegistry::isBuilt(const QAction* command) const {
  const auto found = m_entries.constFind(command);
  return found != m_entries.constEnd() && found->built;
}

void CommandRegistry::setBusy(bool busy) {
  if (busy == m_busy) return;
  m_busy = busy;
  for (const QPointer<QAction>& command : std::as_const(m_guardedCommands))
    if (command) apply(command);
  // Guarded widgets have no rule of their own: the end of the busy state enables them outright.
  for (const QPointer<QWidget>& widget : std::as_const(m_guardedWidgets))
    if (widget) widget->setEnabled(!busy);
}

void CommandRegistry::apply(QAction* command) {
  const Entry entry = m_entries.value(command);
  // With rule and built true, a ChangesData command is enabled while idle and disabled while busy;
  // a ReadsOnly one stays enabled in both.
  command->setEnabled(entry.rule && entry.built && !(entry.changesData && m_busy));
}
