#include "gui/copy/ciel_adr_form.h"

#include "gui/core/main_form.h"

TcielAdrForm::TcielAdrForm(TMainForm& mainForm) : QDialog(nullptr, Qt::Dialog), m_main(&mainForm) {
  setObjectName(QStringLiteral("cielAdrForm"));
  setWindowTitle(QStringLiteral("Cieľový adresár"));
}
