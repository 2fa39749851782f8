#include "gui/edit/edit_form.h"

#include "gui/core/main_form.h"

TEditForm::TEditForm(TMainForm& mainForm) : QWidget(nullptr, Qt::Window), m_main(&mainForm) {
  setObjectName(QStringLiteral("EditForm"));
  setWindowTitle(QStringLiteral("Editovanie"));
}
