#pragma once

#include <QObject>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

// Makes the shortcuts of a widget's pop-up menu work while that widget has the focus,
// ahead of the main menu's shortcuts with the same keys (F2, F8 and the like).
//
// The pop-up menu's actions are never added to a widget, so Qt's shortcut map never
// sees them and two actions never compete for one key (no ambiguous shortcut). Instead
// the owner's key events are watched: a key that matches an enabled item of the menu
// is claimed from the shortcut map (ShortcutOverride) and triggers that item; a key
// that matches a disabled item leaves the main menu its chance, and otherwise does
// nothing in the widget. Before the match the menu's aboutToShow runs, so the items
// have the states the menu would show.
class PopupMenuKeys : public QObject {
  Q_OBJECT

 public:
  // Owned by `owner`. `menu` must outlive `owner`'s key events.
  static PopupMenuKeys* attach(QWidget* owner, QMenu* menu);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PopupMenuKeys(QWidget* owner, QMenu* menu);
  QAction* match(const QKeyEvent* key) const;

  QMenu* m_menu;
};
