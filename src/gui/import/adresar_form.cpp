#include "gui/import/adresar_form.h"

#include "gui/core/main_form.h"

TAdresarForm::TAdresarForm(TMainForm& mainForm) : QDialog(nullptr, Qt::Dialog), m_main(&mainForm) {
  setObjectName(QStringLiteral("AdresarForm"));
  setWindowTitle(QStringLiteral("Prehľadávaný adresár"));
}
