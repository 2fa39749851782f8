#include "gui/settings/settings_form.h"

#include "gui/core/main_form.h"

TSettingsForm::TSettingsForm(TMainForm& mainForm) : QDialog(nullptr, Qt::Dialog), m_main(&mainForm) {
  setObjectName(QStringLiteral("SettingsForm"));
  setWindowTitle(QStringLiteral("Predvoľby"));
}
