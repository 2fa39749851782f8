/*
 * Holds the list of commands that must stay disabled and applies it whenever a command is enabled
 * through setCommandEnabled(). A direct setEnabled() on the action bypasses the list.
 */
#include "gui/core/unbuilt_commands.h"

#include <QAction>
#include <QSet>
#include <QString>

bool isUnbuiltCommand(const QAction* command) {
  // The entries are the actions' object names and must match them exactly, case included. A
  // command becomes available to the enabling rules once its name is taken out of this set, which
  // is built on the first call and then reused.
  static const QSet<QString> unbuilt = {
      // main menu
      QStringLiteral("miVypisSkl"),
      QStringLiteral("miPrekonvertujDB"),
      QStringLiteral("miEditSkl"),
      QStringLiteral("miPlaylist"),
      QStringLiteral("miOdoPlDoWamp"),
      QStringLiteral("miVymazPl"),
      QStringLiteral("miPrva"),
      QStringLiteral("miPredch"),
      QStringLiteral("miHraj"),
      QStringLiteral("miPauza"),
      QStringLiteral("miZastav"),
      QStringLiteral("miNasl"),
      QStringLiteral("miPosl"),
      QStringLiteral("miPredvolby"),
      QStringLiteral("miCasUbehnuty"),
      QStringLiteral("miCasZostvajuci"),
      QStringLiteral("miNeopPlist"),
      QStringLiteral("miOpakSkl"),
      QStringLiteral("miOpakPlist"),
      QStringLiteral("miCislaPlist"),
      QStringLiteral("miHrajWamp"),
      QStringLiteral("miNapoveda"),
      QStringLiteral("miAbout"),
      // the tree's pop-up menu
      QStringLiteral("tmiNovyInt"),
      QStringLiteral("tmiNovyAlb"),
      QStringLiteral("tmiFormText"),
      QStringLiteral("fmiFormTextu1"),
      QStringLiteral("fmiFormTextu2"),
      QStringLiteral("fmiFormTextu3"),
      QStringLiteral("fmiFormTextu4"),
      QStringLiteral("tmiPremenuj"),
      QStringLiteral("tmiVymaz"),
      QStringLiteral("tmiHrajSkl"),
      QStringLiteral("tmiPridDoPl"),
      QStringLiteral("tmiVymazPl"),
      QStringLiteral("tmnKopNaDisk"),
      // the grid's pop-up menu
      QStringLiteral("gmiHrajSkl"),
      QStringLiteral("gmiPridDoPl"),
      QStringLiteral("gmiVymazPl"),
      QStringLiteral("gmiEdit"),
  };
  // A null command counts as not listed.
  return command && unbuilt.contains(command->objectName());
}

void setCommandEnabled(QAction* command, bool enabled) {
  // A listed command is disabled even when the rule says enabled; null is ignored, so callers need
  // not test for it.
  if (command) command->setEnabled(enabled && !isUnbuiltCommand(command));
}
