/*
 * Tests how CommandRegistry decides whether a QAction is enabled and what happens when it runs.
 * Three things must meet: a connected handler, a rule set through setEnabled and, for commands
 * that change data, no busy state. Handlers run inside a wrapper that turns a thrown error into
 * one error dialog, which ScriptedDialogs records.
 */
#include "gui/core/command_registry.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QWidget>
#include <stdexcept>

#include "core/catalogue.h"
#include "playback/mpeg_player.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"

namespace {

class CommandRegistryTest : public ::testing::Test {
 protected:
  // The action belongs to owner, which is declared first and so is destroyed after commands.
  QAction* command(const char* name) {
    auto* action = new QAction(&owner);
    action->setObjectName(QLatin1String(name));
    return action;
  }

  QObject owner;
  ScriptedDialogs dialogs;
  Catalogue catalogue{dialogs};
  CommandRegistry commands{catalogue};
};

TEST_F(CommandRegistryTest, CommandWithoutHandlerStaysDisabledWhateverItsRule) {
  QAction* unbuilt = command("miAbout");
  QAction* built = command("miNovaDB");
  int runs = 0;
  commands.connect(built, CommandRegistry::Scope::ChangesData, [&runs] { ++runs; });
  commands.setEnabled(unbuilt, true);
  commands.setEnabled(built, true);
  EXPECT_FALSE(commands.isBuilt(unbuilt));
  EXPECT_FALSE(unbuilt->isEnabled());
  EXPECT_TRUE(built->isEnabled());
  built->trigger();
  EXPECT_EQ(runs, 1);
}

TEST_F(CommandRegistryTest, RunningCommandHoldsWhatChangesDataAndGivesItBackWithItsRule) {
  QAction* changes = command("miVyprDb");
  QAction* changesButOff = command("miNacSkl");
  QAction* reads = command("miTriedInt");
  QWidget tree;
  int runs = 0;
  commands.connect(changes, CommandRegistry::Scope::ChangesData, [&runs] { ++runs; });
  commands.connect(changesButOff, CommandRegistry::Scope::ChangesData, [] {});
  commands.connect(reads, CommandRegistry::Scope::ReadsOnly, [] {});
  commands.guard(&tree);
  for (QAction* action : {changes, reads}) commands.setEnabled(action, true);

  commands.setBusy(true);
  EXPECT_FALSE(changes->isEnabled());
  EXPECT_TRUE(reads->isEnabled());
  EXPECT_FALSE(tree.isEnabled());
  commands.setEnabled(changes, true);  // a rule met meanwhile does not free it
  EXPECT_FALSE(changes->isEnabled());
  // Emitting the signal directly skips QAction's own enabled check, so the registry must refuse
  // the call itself.
  emit changes->triggered();  // a trigger already on its way
  EXPECT_EQ(runs, 0);

  commands.setBusy(false);
  EXPECT_TRUE(changes->isEnabled());
  // No rule ever switched this one on, so the end of the busy state must not do it either.
  EXPECT_FALSE(changesButOff->isEnabled());
  EXPECT_TRUE(tree.isEnabled());
}

TEST_F(CommandRegistryTest, EveryThrownErrorIsShownAndStaysInTheCommand) {
  struct Case {
    const char* name;
    std::function<void()> handler;
    QString shown;
  };
  const Case cases[] = {
      {"runtime", [] { throw std::runtime_error("disk full"); }, QStringLiteral("disk full")},
      {"player", [] { throw TMPEGError(QStringLiteral("Can't load MPEG library"), 0); },
       QStringLiteral("Can't load MPEG library")},
      {"other", [] { throw 42; }, QStringLiteral("Neznáma chyba.")},
  };
  for (const Case& c : cases) {
    // Forgets the dialogs of the previous round, so that the size of 1 below counts this case
    // alone.
    dialogs.clear();
    QAction* action = command(c.name);
    commands.connect(action, CommandRegistry::Scope::ReadsOnly, c.handler);
    commands.setEnabled(action, true);
    // Qt does not support exceptions that pass through its signal delivery, so the error must end
    // before it leaves the slot.
    EXPECT_NO_THROW(action->trigger()) << c.name;
    ASSERT_EQ(dialogs.shown().size(), 1u) << c.name;
    EXPECT_EQ(dialogs.shown().front().text, c.shown) << c.name;
    EXPECT_EQ(dialogs.shown().front().caption, QStringLiteral("Chyba!"));
    EXPECT_EQ(dialogs.shown().front().icon, Dialogs::Icon::Error);
  }
}

}  // namespace
