#include "gui/core/command_boundary.h"

#include <exception>

#include "core/dialogs.h"
#include "gui/core/gui_log.h"
#include "settings/message_texts.h"

void ShowError(Dialogs& dialogs, const QString& text) {
  qCWarning(lcGui) << "shown error:" << text;
  dialogs.showMessage(text, InterfaceWords().msgError, Dialogs::Icon::Error);
}

void RunCommand(Dialogs& dialogs, const QString& command, const std::function<void()>& handler) {
  QString error;
  try {
    handler();
    return;
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  } catch (...) {
    error = QStringLiteral("Neznáma chyba.");
  }
  qCWarning(lcGui) << "command" << command << "failed:" << error;
  ShowError(dialogs, error);
}
