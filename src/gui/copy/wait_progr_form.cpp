#include "gui/copy/wait_progr_form.h"

#include "gui/core/main_form.h"

TWaitProgrForm::TWaitProgrForm(TMainForm& mainForm) : QDialog(nullptr, Qt::Dialog), m_main(&mainForm) {
  setObjectName(QStringLiteral("WaitProgrForm"));
  setWindowTitle(QStringLiteral("Kopírovanie súborov"));
}
