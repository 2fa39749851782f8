/*
 * Creates the dialog without a Qt parent, so Qt does not delete it together with mainForm.
 */
#include "gui/import/wait_form.h"

#include "gui/core/main_form.h"

TWaitForm::TWaitForm(TMainForm& mainForm) : QDialog(nullptr, Qt::Dialog), m_main(&mainForm) {
  setObjectName(QStringLiteral("WaitForm"));
  setWindowTitle(QStringLiteral("Prosím čakaj"));
}
