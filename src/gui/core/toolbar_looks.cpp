/*
 * Keeps two switches for the toolbar's look and applies both to the panel's direct child buttons
 * on every change.
 */
#include "gui/core/toolbar_looks.h"

#include <QToolButton>

#include "gui/core/toolbar_pictures.h"

ToolbarLooks::ToolbarLooks(QWidget* panel) : m_panel(panel) {}

QList<QToolButton*> ToolbarLooks::buttons() const {
  return m_panel->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
}

void ToolbarLooks::SetFlatButtons(bool on) {
  m_flat = on;
  apply();
}

void ToolbarLooks::SetGrayedButtons(bool on) {
  m_grayed = on;
  apply();
}

void ToolbarLooks::apply() {
  // Grey pictures belong to flat buttons only.
  const bool grey = m_flat && m_grayed;
  for (QToolButton* button : buttons()) {
    button->setAutoRaise(m_flat);
    // Pictures are drawn again only when the effective grey state changes; switching grey on while
    // the buttons are not flat redraws nothing.
    if (grey != m_greyShown) {
      const QIcon picture = toolbarPicture(button->objectName(), button->iconSize().width(), grey);
      if (!picture.isNull()) button->setIcon(picture);
    }
  }
  m_greyShown = grey;
}
