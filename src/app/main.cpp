#include <QApplication>

#include "core/program_paths.h"
#include "gui/core/main_form.h"
#include "gui/settings/language_controller.h"
#include "settings/qt_translations.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Sonarch 2.2"));
  QApplication::setApplicationVersion(QStringLiteral("2.2"));
  installQtTranslations(app,
                        QLocale(QLocale::Slovak));  // the interface language, until a language file names one

  TMainForm mainForm(ProgramPaths::forProgramFolder(QCoreApplication::applicationDirPath()));
  mainForm.CreateOtherWindows();
  mainForm.languages().LoadStartLanguage();
  mainForm.show();
  return app.exec();
}
