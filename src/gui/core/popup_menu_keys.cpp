/*
 * Filters the owner's key events in two stages: ShortcutOverride claims a key whose menu item is
 * enabled, and the KeyPress that follows triggers the item. Both stages look the key up afresh
 * through match.
 */
#include "gui/core/popup_menu_keys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace {

// Searches depth first and returns the first visible item, enabled or not; callers test the
// enabled state.
QAction* findShortcut(const QMenu* menu, const QKeySequence& key) {
  const QList<QAction*> actions = menu->actions();
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    if (QMenu* sub = action->menu()) {
      if (QAction* found = findShortcut(sub, key)) return found;
      continue;
    }
    if (action->isVisible() && action->shortcuts().contains(key)) return action;
  }
  return nullptr;
}

}  // namespace

PopupMenuKeys* PopupMenuKeys::attach(QWidget* owner, QMenu* menu) { return new PopupMenuKeys(owner, menu); }

PopupMenuKeys::PopupMenuKeys(QWidget* owner, QMenu* menu) : QObject(owner), m_menu(menu) {
  owner->installEventFilter(this);
}

QAction* PopupMenuKeys::match(const QKeyEvent* key) const {
  if (key->key() == 0 || key->key() == Qt::Key_unknown) return nullptr;
  // Numeric-pad keys carry KeypadModifier; with it dropped, Plus on the pad matches a plain Plus
  // shortcut.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  return findShortcut(m_menu, QKeySequence(QKeyCombination(modifiers, Qt::Key(key->key()))));
}

bool PopupMenuKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (!match(key)) return false;
    // Emitted only after a first match, so unrelated keys don't run the handlers. They may change
    // items, hence the second match.
    emit m_menu->aboutToShow();
    QAction* action = match(key);
    if (action && action->isEnabled()) {
      event->accept();
      return true;
    }
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    QAction* action = match(static_cast<QKeyEvent*>(event));
    if (!action) return false;
    if (action->isEnabled()) action->trigger();
    return true;
  }
  return QObject::eventFilter(watched, event);
}
