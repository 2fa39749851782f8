/*
 * Turns whatever a command's handler throws into a log line and a message box, so the caller
 * carries on as if the handler had returned normally.
 */
#include "gui/core/command_boundary.h"

#include <exception>

#include "core/catalogue.h"
#include "core/dialogs.h"
#include "gui/core/gui_log.h"
#include "settings/message_texts.h"

void ShowError(Catalogue& catalogue, const QString& text) {
  qCWarning(lcGui) << "shown error:" << text;
  catalogue.dialogs().showMessage(text, catalogue.texts().InterfaceWords().msgError, Dialogs::Icon::Error);
}

void RunCommand(Catalogue& catalogue, const QString& command, const std::function<void()>& handler) {
  QString error;
  try {
    handler();
    return;
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  } catch (...) {
    // A thrown value that is not a std::exception has no text to read, so a fixed one stands in.
    error = catalogue.texts().OwnText("eUnknown");
  }
  qCWarning(lcGui) << "command" << command << "failed:" << error;
  ShowError(catalogue, error);
}
