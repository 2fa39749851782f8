#include <QApplication>
#include <QIcon>

#include "core/program_paths.h"
#include "gui/core/main_form.h"
#include "gui/desktop/given_files.h"
#include "settings/qt_translations.h"

namespace {

QIcon programIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/icons/sonarch-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Sonarch 2.2"));
  QApplication::setApplicationVersion(QStringLiteral("2.2"));
  QApplication::setDesktopFileName(QStringLiteral("sonarch"));
  QApplication::setWindowIcon(programIcon());
  installQtTranslations(app,
                        QLocale(QLocale::Slovak));  // the interface language, until a language file names one

  TMainForm mainForm(ProgramPaths::forProgramFolder(QCoreApplication::applicationDirPath()));
  mainForm.CreateOtherWindows();
  mainForm.show();
  OpenGivenFilesAfterStart(mainForm, QCoreApplication::arguments().mid(1));
  return app.exec();
}
