#include <QApplication>
#include <QDir>

#include "core/program_paths.h"
#include "gui/core/main_form.h"
#include "gui/core/quit_signals.h"
#include "settings/qt_translations.h"

namespace {

// `--settings FILE` (or `--settings=FILE`) names another settings file; every other
// argument is Qt's.
QString settingsFileArgument(const QStringList& arguments) {
  const QString option = QStringLiteral("--settings");
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == option && i + 1 < arguments.size()) return arguments[i + 1];
    if (argument.startsWith(option + QLatin1Char('='))) return argument.mid(option.size() + 1);
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Sonarch 2.2"));
  QApplication::setApplicationVersion(QStringLiteral("2.2"));
  installQtTranslations(app,
                        QLocale(QLocale::Slovak));  // the interface language, until a language file names one

  ProgramPaths paths = ProgramPaths::forProgramFolder(QCoreApplication::applicationDirPath());
  const QString settingsFile = settingsFileArgument(QCoreApplication::arguments());
  if (!settingsFile.isEmpty())
    paths.settingsFile = QDir::cleanPath(QDir::current().absoluteFilePath(settingsFile));

  TMainForm mainForm(paths);
  mainForm.CreateOtherWindows();
  // A logout, kill -TERM and Ctrl+C close the program as its close box does; a message
  // box or dialog that is open is cancelled first.
  bool closeWhenShown = false;  // the request came before the window was up
  const auto closeProgram = [&mainForm, &closeWhenShown] {
    for (int nested = 0; nested < 8; ++nested) {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->close()) break;
    }
    if (mainForm.isVisible())
      QMetaObject::invokeMethod(&mainForm, &QWidget::close, Qt::QueuedConnection);
    else
      closeWhenShown = true;
  };
  QuitSignals quitSignals;
  QObject::connect(&quitSignals, &QuitSignals::quitRequested, &mainForm, closeProgram);
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainForm, closeProgram);
  mainForm.LoadSettings();
  mainForm.show();
  if (closeWhenShown) QMetaObject::invokeMethod(&mainForm, &QWidget::close, Qt::QueuedConnection);
  return app.exec();
}
