#include "gui/browse/search_form.h"

#include "gui/core/main_form.h"

TSearchForm::TSearchForm(TMainForm& mainForm) : QWidget(nullptr, Qt::Window), m_main(&mainForm) {
  setObjectName(QStringLiteral("SearchForm"));
  setWindowTitle(QStringLiteral("Vyhľadávanie ( filter ) ..."));
}
