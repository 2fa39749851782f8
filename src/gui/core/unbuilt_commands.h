#pragma once

class QAction;

// Commands whose work this build does not carry yet (listing, editing, playback,
// copying, preferences, help). They stay disabled whatever the enabling rules say, so
// no command looks available and then does nothing.
bool isUnbuiltCommand(const QAction* command);

// Enables the command when the rule says so and the command is built.
void setCommandEnabled(QAction* command, bool enabled);
