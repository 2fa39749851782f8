#pragma once

#include <QString>
#include <functional>

class Catalogue;

// The general error display: the message box "Chyba!" with the text, and a line in the
// log of the windows.
void ShowError(Catalogue& catalogue, const QString& text);

// Runs one command's handler. Whatever it throws is logged and shown with ShowError, so
// no error escapes into Qt's event loop. `command` names the command in the log.
void RunCommand(Catalogue& catalogue, const QString& command, const std::function<void()>& handler);
