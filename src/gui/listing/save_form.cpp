#include "gui/listing/save_form.h"

#include "gui/core/main_form.h"

TSaveForm::TSaveForm(TMainForm& mainForm) : QDialog(nullptr, Qt::Dialog), m_main(&mainForm) {
  setObjectName(QStringLiteral("SaveForm"));
  setWindowTitle(QStringLiteral("Nastavenia výpisu skladieb"));
}
